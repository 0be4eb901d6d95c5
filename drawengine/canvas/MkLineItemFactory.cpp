/*
 * Returns a new line item on each call to create.
 */
#include "MkLineItemFactory.h"

#include "MkGraphicsLineItem.h"

MkLineItemFactory::MkLineItemFactory() = default;

MkLineItemFactory::~MkLineItemFactory() = default;

MkAbstractGraphicsItem *MkLineItemFactory::create()
{
    return new MkGraphicsLineItem();
}
