#include "MkKeptItem.h"

#include "MkAbstractGraphicsItem.h"

MkKeptItem::MkKeptItem(MkAbstractGraphicsItem *item)
    : item(item)
{
    // Commands that keep the same item (a deletion undone and the next one
    // of the same items) free it only with the last of them.
    if (item)
        ++item->keepers();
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
    if (item && --item->keepers() <= 0 && !item->scene())
        delete item.data();
    item = nullptr;
}
