/*
 * Each create call returns a newly allocated text item to the caller.
 */
#include "MkTextItemFactory.h"

#include "MkGraphicsTextItem.h"

MkTextItemFactory::MkTextItemFactory() = default;

MkTextItemFactory::~MkTextItemFactory() = default;

MkAbstractGraphicsItem *MkTextItemFactory::create()
{
    return new MkGraphicsTextItem();
}
