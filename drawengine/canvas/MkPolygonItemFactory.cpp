/*
 * Returns a new polygon item on each call to create.
 */
#include "MkPolygonItemFactory.h"

#include "MkGraphicsPolygonItem.h"

MkPolygonItemFactory::MkPolygonItemFactory() = default;

MkPolygonItemFactory::~MkPolygonItemFactory() = default;

MkAbstractGraphicsItem *MkPolygonItemFactory::create()
{
    return new MkGraphicsPolygonItem();
}
