#include "MkSceneRestack.h"

#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSignalBlocker>

#include <tuple>

void MkSceneRestack::unindex(QGraphicsScene *scene)
{
    if (!scene)
        return;
    // Items added are polished in a call queued for the next turn; until it
    // is made, taking an item out searches all those still waiting.
    QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);
    MkGraphicsScene::setItemIndex(scene, QGraphicsScene::NoIndex);
}

QList<QGraphicsItem *> MkSceneRestack::stack(QGraphicsScene *scene)
{
    QList<QGraphicsItem *> items;
    if (!scene)
        return items;
    // Through the rectangle query: it walks the scene's own stacking list
    // whatever the index. Without an index, items(order) lists the items
    // unsorted.
    const qreal far = 1e9;
    const QList<QGraphicsItem *> all =
        scene->items(QRectF(-far, -far, 2 * far, 2 * far), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    items.reserve(all.size());
    for (QGraphicsItem *item : all) {
        if (!item->parentItem() && item->type() != MkGraphicsResizeItem::Type)
            items.append(item);
    }
    return items;
}

void MkSceneRestack::set(QGraphicsScene *scene, const QList<QGraphicsItem *> &now, const QList<QGraphicsItem *> &stack)
{
    if (!scene)
        return;
    unindex(scene);
    // Which items are selected, before and after, without listing them.
    const auto selection = [](const QList<QGraphicsItem *> &items) {
        quint64 count = 0, sum = 0, mix = 0;
        for (const QGraphicsItem *item : items) {
            if (item && !item->parentItem() && item->isSelected()) {
                ++count;
                sum += quintptr(item);
                mix ^= quintptr(item) * 0x9e3779b97f4a7c15ull;
            }
        }
        return std::make_tuple(count, sum, mix);
    };
    const bool selectionChanges = selection(now) != selection(stack);
    {
        const QSignalBlocker quiet(scene);
        // Bottom first: each is then the first of the scene's list.
        for (QGraphicsItem *item : now)
            scene->removeItem(item);
        for (QGraphicsItem *item : stack) {
            if (item && !item->parentItem())
                scene->addItem(item);
        }
    }
    MkGraphicsScene::indexSoon(scene);
    if (selectionChanges)
        emit scene->selectionChanged();
}
