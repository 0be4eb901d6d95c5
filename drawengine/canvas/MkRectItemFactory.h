/*
 * Declares the rectangle item factory as a singleton: its constructor and destructor are private,
 * reachable only through the befriended singleton template.
 */
#ifndef MKRECTITEMFACTORY_H
#define MKRECTITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds rectangle items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkRectItemFactory : public Factory, public MkSingletonTemplate<MkRectItemFactory>
{
    friend class MkSingletonTemplate<MkRectItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkRectItemFactory();
    ~MkRectItemFactory() override;
};

#endif // MKRECTITEMFACTORY_H
