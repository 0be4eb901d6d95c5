/*
 * Declares the ellipse item factory: a Factory whose one instance comes from getInstance, and only
 * the befriended singleton template can construct or destroy it, since both are private.
 */
#ifndef MKELLIPSEITEMFACTORY_H
#define MKELLIPSEITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds ellipse items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkEllipseItemFactory : public Factory, public MkSingletonTemplate<MkEllipseItemFactory>
{
    friend class MkSingletonTemplate<MkEllipseItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkEllipseItemFactory();
    ~MkEllipseItemFactory() override;
};

#endif // MKELLIPSEITEMFACTORY_H
