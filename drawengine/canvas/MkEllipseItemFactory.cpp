/*
 * Builds ellipse items for the item-factory registry; each create call returns a newly allocated
 * item.
 */
#include "MkEllipseItemFactory.h"

#include "MkGraphicsEllipseItem.h"

MkEllipseItemFactory::MkEllipseItemFactory() = default;

MkEllipseItemFactory::~MkEllipseItemFactory() = default;

MkAbstractGraphicsItem *MkEllipseItemFactory::create()
{
    return new MkGraphicsEllipseItem();
}
