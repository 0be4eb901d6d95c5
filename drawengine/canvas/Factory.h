#ifndef FACTORY_H
#define FACTORY_H

#include "MkDrawEngineLibGlobal.h"

class MkAbstractGraphicsItem;

// Builds one empty item of its type. Each library that brings item types
// derives one per type and registers it with MkGraphicsItemFactory.
class MKDRAWENGINELIB_EXPORT Factory
{
public:
    Factory() = default;
    Factory(const Factory &) = default;
    Factory(Factory &&) = default;
    Factory &operator=(const Factory &) = default;
    Factory &operator=(Factory &&) = default;
    virtual ~Factory();

    // A new item; the caller owns it.
    virtual MkAbstractGraphicsItem *create() = 0;
};

#endif // FACTORY_H
