#ifndef MKGRAPHICSITEMFACTORY_H
#define MKGRAPHICSITEMFACTORY_H

#include "MkDrawEngineLibGlobal.h"

#include <map>
#include <string>

class Factory;
class MkAbstractGraphicsItem;

// Registry from shape-type name (ShapeType2String) to the factory that builds
// items of that type. A name registers once; the factories are not owned.
class MKDRAWENGINELIB_EXPORT MkGraphicsItemFactory
{
public:
    // False, and the first factory kept, when the name is already taken.
    static bool regist(std::string name, Factory *factory);
    // Null when nothing is registered under the name.
    static MkAbstractGraphicsItem *create(std::string name);

private:
    MkGraphicsItemFactory() = delete;

    static std::map<std::string, Factory *> f;
};

#endif // MKGRAPHICSITEMFACTORY_H
