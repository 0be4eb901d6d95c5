/*
 * Hands out one shared factory, made on first request, whose create builds a new
 * MkGraphics2DCodeItem on every call.
 */
#include "Mk2DCodeItemFactory.h"

#include "MkGraphics2DCodeItem.h"

Mk2DCodeItemFactory *Mk2DCodeItemFactory::s_this = nullptr;

Mk2DCodeItemFactory::Mk2DCodeItemFactory() = default;

Mk2DCodeItemFactory *Mk2DCodeItemFactory::getInstance()
{
    if (!s_this)
        s_this = new Mk2DCodeItemFactory();
    return s_this;
}

MkAbstractGraphicsItem *Mk2DCodeItemFactory::create()
{
    return new MkGraphics2DCodeItem();
}
