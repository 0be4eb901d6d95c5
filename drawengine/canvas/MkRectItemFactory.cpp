/*
 * Returns a new rectangle item on each call to create.
 */
#include "MkRectItemFactory.h"

#include "MkGraphicsRectItem.h"

MkRectItemFactory::MkRectItemFactory() = default;

MkRectItemFactory::~MkRectItemFactory() = default;

MkAbstractGraphicsItem *MkRectItemFactory::create()
{
    return new MkGraphicsRectItem();
}
