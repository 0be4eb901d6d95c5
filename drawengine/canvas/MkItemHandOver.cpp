#include "MkItemHandOver.h"

#include "MkAbstractGraphicsTextItem.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QHash>
#include <QSet>

#include <algorithm>

MkItemHandOver::MkItemHandOver(QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , target(scene)
{
    slices.setSingleShot(true);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &MkItemHandOver::slice);
}

MkItemHandOver::~MkItemHandOver()
{
    // Items still on their way stay where they are; each scene gets its
    // index back.
    items.clear();
    end();
}

void MkItemHandOver::start(const QList<MkAbstractGraphicsItem *> &list)
{
    finish();
    if (!target || list.isEmpty())
        return;
    items.reserve(list.size());
    for (MkAbstractGraphicsItem *item : list)
        items.append(item);
    stage = Order;
    next = 0;
    if (list.size() <= AtOnce) {
        finish();
        return;
    }
    emit progress(0);
    slices.start();
}

void MkItemHandOver::moveAtOnce(const QList<MkAbstractGraphicsItem *> &list, QGraphicsScene *scene)
{
    MkItemHandOver handOver(scene);
    handOver.start(list);
    handOver.finish();
}

bool MkItemHandOver::isRunning() const
{
    return !items.isEmpty();
}

int MkItemHandOver::remaining() const
{
    return items.size() - next;
}

void MkItemHandOver::finish()
{
    slices.stop();
    if (items.isEmpty())
        return;
    while (step(-1)) {
    }
    end();
}

void MkItemHandOver::slice()
{
    // Each stage in slices of its own: ordering and unindexing a large
    // scene take a slice each.
    if (step(SliceMs)) {
        slices.start();
        emit progress(int(qint64(next) * 100 / items.size()));
        return;
    }
    end();
}

bool MkItemHandOver::step(qint64 deadlineMs)
{
    switch (stage) {
    case Order:
        order();
        stage = Unindex;
        return true;
    case Unindex:
        // Every move out of a scene would search its index.
        for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(items)) {
            QGraphicsScene *scene = item ? item->scene() : nullptr;
            if (scene && scene != target && scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex) {
                scene->setItemIndexMethod(QGraphicsScene::NoIndex);
                unindexed.append(scene);
            }
        }
        stage = Move;
        return true;
    case Move:
        break;
    case Index:
        // Any look into the scene builds its index of the items taken in.
        if (target && target->itemIndexMethod() == QGraphicsScene::BspTreeIndex)
            target->items(QRectF(target->sceneRect().center(), QSizeF(1, 1)));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    int sinceLook = 0;
    while (next < items.size()) {
        MkAbstractGraphicsItem *item = items.at(next++).data();
        // An item deleted meanwhile is gone from the job.
        if (item && target) {
            if (auto *text = dynamic_cast<MkAbstractGraphicsTextItem *>(item))
                text->showNextValue();
            target->addItem(item);
        }
        if (deadlineMs >= 0 && ++sinceLook == 16) {
            sinceLook = 0;
            if (clock.elapsed() >= deadlineMs)
                return true;
        }
    }
    stage = Index;
    return true;
}

void MkItemHandOver::order()
{
    QGraphicsScene *source = nullptr;
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(items)) {
        if (!item)
            continue;
        if (!source)
            source = item->scene();
        // Items of several scenes, or of none, keep the order given.
        if (!source || item->scene() != source)
            return;
    }
    if (!source)
        return;
    const QList<QGraphicsItem *> stacked = source->items(Qt::AscendingOrder);
    QList<QPointer<MkAbstractGraphicsItem>> ordered;
    ordered.reserve(items.size());
    for (QGraphicsItem *item : stacked) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            ordered.append(graphicsItem);
    }
    // Every item of the scene, each once: they go as the scene stacks them.
    QSet<const MkAbstractGraphicsItem *> given;
    given.reserve(items.size());
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(items))
        given.insert(item.data());
    if (ordered.size() == items.size() && given.size() == items.size() && !given.contains(nullptr)) {
        items = ordered;
        return;
    }
    QHash<const QGraphicsItem *, int> rank;
    rank.reserve(stacked.size());
    for (int i = 0; i < stacked.size(); ++i)
        rank.insert(stacked.at(i), i);
    std::stable_sort(items.begin(), items.end(),
                     [&rank](const QPointer<MkAbstractGraphicsItem> &a, const QPointer<MkAbstractGraphicsItem> &b) {
                         return rank.value(a.data(), -1) < rank.value(b.data(), -1);
                     });
}

void MkItemHandOver::end()
{
    const bool moved = !items.isEmpty();
    items.clear();
    next = 0;
    for (const QPointer<QGraphicsScene> &scene : qAsConst(unindexed)) {
        if (scene)
            scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    }
    unindexed.clear();
    if (moved) {
        emit progress(100);
        emit done();
    }
}
