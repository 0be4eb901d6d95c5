#ifndef MKVECGRAPHITEMFACTORY_H
#define MKVECGRAPHITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

#include <QString>

// Builds vector-drawing items; each takes the path set just before it.
class MKDRAWENGINELIB_EXPORT MkVecGraphItemFactory : public Factory, public MkSingletonTemplate<MkVecGraphItemFactory>
{
    friend class MkSingletonTemplate<MkVecGraphItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

    // The .plt file of the next item only.
    void setPath(const QString &path);

private:
    MkVecGraphItemFactory();
    ~MkVecGraphItemFactory() override;

    QString path;
};

#endif // MKVECGRAPHITEMFACTORY_H
