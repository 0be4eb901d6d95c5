/*
 * Hands out a new barcode item on each create and keeps a guarded pointer to the newest one, which
 * item returns, or null once that item is gone.
 */
#include "MkBarCodeItemFactory.h"

#include "MkGraphicsBarCodeItem.h"

MkBarCodeItemFactory::MkBarCodeItemFactory() = default;

MkBarCodeItemFactory *MkBarCodeItemFactory::getInstance()
{
    static MkBarCodeItemFactory *factory = new MkBarCodeItemFactory();
    return factory;
}

MkAbstractGraphicsItem *MkBarCodeItemFactory::create()
{
    auto *item = new MkGraphicsBarCodeItem();
    lastItem = item;
    return item;
}

MkAbstractGraphicsItem *MkBarCodeItemFactory::item() const
{
    return lastItem.data();
}
