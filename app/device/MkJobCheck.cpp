#include "MkJobCheck.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsScene.h"
#include "MkItemCheck.h"
#include "MkItemCheckCache.h"
#include "MkItemModel.h"
#include "MkPixmap.h"
#include "MkShapeBase.h"

#include <algorithm>

MkJobCheck::MkJobCheck(const QList<MkAbstractGraphicsItem *> &listed,
                       const QList<QPointer<MkAbstractGraphicsItem>> &items, bool real, QAbstractItemModel *list,
                       MkItemCheckCache *checked)
    : documentItems(listed)
    , handedOver(items)
    , realMark(real)
    , objectList(list)
    , cache(checked)
{
}

QList<MkAbstractGraphicsItem *> MkJobCheck::items() const
{
    QList<MkAbstractGraphicsItem *> job = documentItems;
    // Every image item handed over is marked, selected or not.
    if (realMark) {
        for (const QPointer<MkAbstractGraphicsItem> &item : handedOver) {
            if (dynamic_cast<MkPixmap *>(item.data()) && !job.contains(item.data()))
                job.append(item.data());
        }
    }
    return job;
}

QList<int> MkJobCheck::pens() const
{
    QList<int> numbers;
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
        int row;
        QString type;
        QString reason;
    };
    QList<Found> found;
    if (cache)
        cache->beginPass();
    for (MkAbstractGraphicsItem *item : items()) {
        const MkShapeBase *shape = item->getShapeBase();
        if (paintedOnly && shape && shape->isUpdate())
            continue;
        const QString reason = cache ? cache->problem(item) : MkItemCheck::problem(item);
        if (!reason.isEmpty())
            found.append({row(item), MkItemCheck::typeName(item), reason});
    }
    if (cache)
        cache->endPass();
    if (found.isEmpty())
        return QString();
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.row < b.row; });
    const Found &first = found.first();
    if (found.size() == 1)
        return tr("item %1 of the object list (%2): %3").arg(first.row).arg(first.type, first.reason);
    return tr("%1 items cannot be built, the first item %2 of the object list (%3): %4")
            .arg(found.size()).arg(first.row).arg(first.type, first.reason);
}

int MkJobCheck::row(MkAbstractGraphicsItem *item) const
{
    if (auto *list = qobject_cast<MkItemModel *>(objectList)) {
        const int listed = list->rowOf(item);
        if (listed >= 0)
            return listed + 1;
    }
    int place = 0;
    const QList<QGraphicsItem *> stacked = item->scene() ? item->scene()->items(Qt::AscendingOrder)
                                                         : QList<QGraphicsItem *>();
    for (QGraphicsItem *other : stacked) {
        if (dynamic_cast<MkAbstractGraphicsItem *>(other)) {
            ++place;
            if (other == item)
                return place;
        }
    }
    return 0;
}
