#include "MkKeptItem.h"

#include "MkAbstractGraphicsItem.h"

MkKeptItem::MkKeptItem(MkAbstractGraphicsItem *item)
    : item(item)
{
}

MkKeptItem::~MkKeptItem()
{
    release();
}

MkKeptItem::MkKeptItem(MkKeptItem &&other) noexcept
    : item(other.item)
{
    other.item = nullptr;
}

MkKeptItem &MkKeptItem::operator=(MkKeptItem &&other) noexcept
{
    if (this != &other) {
        release();
        item = other.item;
        other.item = nullptr;
    }
    return *this;
}

void MkKeptItem::release()
{
    if (item && !item->scene())
        delete item.data();
    item = nullptr;
}
