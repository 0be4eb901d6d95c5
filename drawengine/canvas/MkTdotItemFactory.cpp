/*
 * Each create call returns a newly allocated test-pattern item to the caller.
 */
#include "MkTdotItemFactory.h"

#include "MkGraphicsTdotItem.h"

MkTdotItemFactory::MkTdotItemFactory() = default;

MkTdotItemFactory::~MkTdotItemFactory() = default;

MkAbstractGraphicsItem *MkTdotItemFactory::create()
{
    return new MkGraphicsTdotItem();
}
