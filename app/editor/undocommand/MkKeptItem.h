#ifndef MKKEPTITEM_H
#define MKKEPTITEM_H

#include <QPointer>

class MkAbstractGraphicsItem;

// An item an undo command keeps while it may be out of every scene (an
// undone creation or copy, a done removal). When the command goes, the item
// goes with it only if it is then in no scene at all and no other command
// keeps it: an item in the document's scene or in the mark page's belongs
// to that document, one that a later command took out again is that
// command's, and one deleted meanwhile is simply gone.
class MkKeptItem
{
public:
    explicit MkKeptItem(MkAbstractGraphicsItem *item = nullptr);
    ~MkKeptItem();
    MkKeptItem(MkKeptItem &&other) noexcept;
    MkKeptItem &operator=(MkKeptItem &&other) noexcept;

    MkAbstractGraphicsItem *get() const { return item; }
    operator MkAbstractGraphicsItem *() const { return item; }
    MkAbstractGraphicsItem *operator->() const { return item; }

    // Deletes the item when it is in no scene and kept by no other.
    void release();

private:
    Q_DISABLE_COPY(MkKeptItem)
    QPointer<MkAbstractGraphicsItem> item;
};

#endif // MKKEPTITEM_H
