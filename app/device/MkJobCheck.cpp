/*
 * Gathers the items of one job and finds the first of them that cannot be built. items() adds the
 * handed-over image items to the document's items for a real mark of the whole document; problem()
 * runs each item through the cache or MkItemCheck, sorts the failures by their place in the object
 * list and words the first. number() and listPlace() map an item to what the user sees: the number
 * the list shows or its row, else the shape's id, else its stacking place in the scene. The item
 * lists are held by reference, so they must outlive the check.
 */
#include "MkJobCheck.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsScene.h"
#include "MkItemCheck.h"
#include "MkItemCheckCache.h"
#include "MkItemModel.h"
#include "MkPixmap.h"
#include "MkShapeBase.h"

#include <algorithm>

MkJobCheck::MkJobCheck(const QList<MkAbstractGraphicsItem *> &listed, bool wholeDocument,
                       const QList<QPointer<MkAbstractGraphicsItem>> &items, bool real, QAbstractItemModel *list,
                       MkItemCheckCache *checked)
    : documentItems(listed)
    , whole(wholeDocument)
    , handedOver(items)
    , realMark(real)
    , objectList(list)
    , cache(checked)
{
}

QList<MkAbstractGraphicsItem *> MkJobCheck::items() const
{
    QList<MkAbstractGraphicsItem *> job = documentItems;
    // A mark of the whole document marks every image item handed over; a
    // selection marks those it holds.
    if (realMark && whole) {
        for (const QPointer<MkAbstractGraphicsItem> &item : handedOver) {
            // A deleted handed-over item gives a null pointer, which the cast turns into no match,
            // so it is skipped.
            if (dynamic_cast<MkPixmap *>(item.data()) && !job.contains(item.data()))
                job.append(item.data());
        }
    }
    return job;
}

QList<int> MkJobCheck::pens() const
{
    QList<int> numbers;
    // Pens are kept in the order their first item appears.
    for (MkAbstractGraphicsItem *item : items()) {
        if (!numbers.contains(item->getPenId()))
            numbers.append(item->getPenId());
    }
    return numbers;
}

QString MkJobCheck::problem(bool paintedOnly) const
{
    struct Found
    {
        int place;
        MkAbstractGraphicsItem *item;
        QString reason;
    };
    QList<Found> found;
    // Items skipped because of paintedOnly are not looked up, so endPass() drops their cache
    // entries.
    if (cache)
        cache->beginPass();
    for (MkAbstractGraphicsItem *item : items()) {
        const MkShapeBase *shape = item->getShapeBase();
        if (paintedOnly && shape && shape->isUpdate())
            continue;
        const QString reason = cache ? cache->problem(item) : MkItemCheck::problem(item);
        if (!reason.isEmpty())
            found.append({listPlace(item), item, reason});
    }
    if (cache)
        cache->endPass();
    if (found.isEmpty())
        return QString();
    // The stable sort keeps job order among items that share a place.
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.place < b.place; });
    const Found &first = found.first();
    if (found.size() == 1)
        return tr("%1: %2").arg(itemName(first.item), first.reason);
    // With three failures this reads, for example, "3 items cannot be built, the first item 5 of
    // the object list (Text): ...".
    return tr("%1 items cannot be built, the first %2: %3").arg(found.size()).arg(itemName(first.item), first.reason);
}

QString MkJobCheck::itemName(MkAbstractGraphicsItem *item) const
{
    return tr("item %1 of the object list (%2)").arg(number(item)).arg(MkItemCheck::typeName(item));
}

int MkJobCheck::number(MkAbstractGraphicsItem *item) const
{
    // The shown number is the display text of the item's first column read as an integer.
    if (auto *list = qobject_cast<MkItemModel *>(objectList)) {
        const int row = list->rowOf(item);
        if (row >= 0)
            return list->index(row, 0).data(Qt::DisplayRole).toInt();
    }
    if (const MkShapeBase *shape = item->getShapeBase())
        return shape->getId();
    return listPlace(item);
}

int MkJobCheck::listPlace(MkAbstractGraphicsItem *item) const
{
    int listed = 0;
    if (auto *list = qobject_cast<MkItemModel *>(objectList)) {
        const int row = list->rowOf(item);
        if (row >= 0)
            return row;
        // An unlisted item is placed after the list's rows, counting every graphics item below it
        // in the scene's stacking order, listed or not: with 10 rows and two such items below it,
        // its place is 12.
        listed = list->rowCount();
    }
    int place = listed;
    // An item outside any scene gets the row count as its place.
    const QList<QGraphicsItem *> stacked = item->scene() ? item->scene()->items(Qt::AscendingOrder)
                                                         : QList<QGraphicsItem *>();
    for (QGraphicsItem *other : stacked) {
        if (dynamic_cast<MkAbstractGraphicsItem *>(other)) {
            if (other == item)
                return place;
            ++place;
        }
    }
    // An item not found among its scene's items comes after all of them.
    return place;
}
