/*
 * Declares the polygon item factory as a singleton: its constructor and destructor are private,
 * reachable only through the befriended singleton template.
 */
#ifndef MKPOLYGONITEMFACTORY_H
#define MKPOLYGONITEMFACTORY_H

#include "Factory.h"
#include "MkSingletonTemplate.h"

// Builds polygon items; one instance through getInstance.
class MKDRAWENGINELIB_EXPORT MkPolygonItemFactory : public Factory, public MkSingletonTemplate<MkPolygonItemFactory>
{
    friend class MkSingletonTemplate<MkPolygonItemFactory>;

public:
    MkAbstractGraphicsItem *create() override;

private:
    MkPolygonItemFactory();
    ~MkPolygonItemFactory() override;
};

#endif // MKPOLYGONITEMFACTORY_H
