#include "MkItemHandOver.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkGraphicsScene.h"
#include "MkSceneRestack.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {
// Qt polishes the items added to a scene in a call queued for the next
// turn; until it is made, taking an item out of the scene searches all
// those still waiting. It is made now, before items leave scene.
void polishWaiting(QGraphicsScene *scene)
{
    QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);
}

QList<MkAbstractGraphicsItem *> alive(const QVector<QPointer<MkAbstractGraphicsItem>> &items)
{
    QList<MkAbstractGraphicsItem *> list;
    list.reserve(items.size());
    for (const QPointer<MkAbstractGraphicsItem> &item : items) {
        if (item)
            list.append(item.data());
    }
    return list;
}
}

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
    stop();
}

void MkItemHandOver::start(const QList<MkAbstractGraphicsItem *> &list, Order order)
{
    finish();
    last.clear();
    if (!target || list.isEmpty())
        return;
    items.reserve(list.size());
    for (MkAbstractGraphicsItem *item : list)
        items.append(item);
    orderOfItems = order;
    stage = order == Order::OfTheList ? Unindexing : Ordering;
    next = 0;
    if (list.size() <= AtOnce) {
        finish();
        return;
    }
    emit progress(0);
    slices.start();
}

void MkItemHandOver::moveAtOnce(const QList<MkAbstractGraphicsItem *> &list, QGraphicsScene *scene, Order order)
{
    MkItemHandOver handOver(scene);
    handOver.start(list, order);
    handOver.finish();
}

void MkItemHandOver::liftOut(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene)
{
    if (!scene)
        return;
    polishWaiting(scene);
    for (MkAbstractGraphicsItem *item : items) {
        if (item && item->scene() == scene)
            scene->removeItem(item);
    }
}

bool MkItemHandOver::isRunning() const
{
    return !items.isEmpty();
}

int MkItemHandOver::remaining() const
{
    return items.size() - next;
}

QList<MkAbstractGraphicsItem *> MkItemHandOver::job()
{
    if (items.isEmpty())
        return alive(last);
    if (stage == Ordering) {
        order();
        stage = Unindexing;
    }
    return alive(items);
}

void MkItemHandOver::finish()
{
    slices.stop();
    if (items.isEmpty())
        return;
    // What is left goes at once, out of unindexed scenes.
    if (stage == Lifting || stage == Moving)
        unindexSources(true);
    while (step(-1)) {
    }
    end(true);
}

void MkItemHandOver::stop()
{
    slices.stop();
    if (!items.isEmpty() && stage == Ordering)
        order();
    end(false);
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
    end(true);
}

bool MkItemHandOver::step(qint64 deadlineMs)
{
    switch (stage) {
    case Ordering:
        order();
        stage = Unindexing;
        return true;
    case Unindexing:
        unindexSources(deadlineMs < 0);
        stage = orderOfItems == Order::OfTheList ? Lifting : Moving;
        return true;
    case Lifting:
        // Items of the target that take their place again leave it first,
        // all of them: a scene's list of items mends itself after a removal
        // at the cost of all its items when one was added since.
        liftOut(alive(items), target);
        stage = Moving;
        return true;
    case Moving:
        break;
    case Indexing:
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
            // An item already in the target keeps its place.
            if (item->scene() != target)
                target->addItem(item);
        }
        if (deadlineMs >= 0 && ++sinceLook == 16) {
            sinceLook = 0;
            if (clock.elapsed() >= deadlineMs)
                return true;
        }
    }
    // Each scene gets its index back before the target builds its own: in
    // a slice of its own after slices, else when first asked for.
    reindex();
    if (deadlineMs < 0)
        return false;
    stage = Indexing;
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
    // The scene's own stacking list, walked: sorting its items costs
    // several times as much.
    const QList<QGraphicsItem *> stacked = MkSceneRestack::stack(source);
    QVector<QPointer<MkAbstractGraphicsItem>> ordered;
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

void MkItemHandOver::unindexSources(bool atOnce)
{
    QSet<QGraphicsScene *> left;
    for (int i = next; i < items.size(); ++i) {
        MkAbstractGraphicsItem *item = items.at(i).data();
        QGraphicsScene *scene = item ? item->scene() : nullptr;
        if (!scene || (scene == target && orderOfItems == Order::OfTheirScene) || left.contains(scene))
            continue;
        left.insert(scene);
        polishWaiting(scene);
        // Stacking an item of the target again searches its index for it,
        // and so does every move out of a scene at once. Taking the index
        // off sorts all its items in one go; in slices the items leave it
        // indexed, a little dearer each and no turn long.
        if ((atOnce || scene == target) && scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex) {
            MkGraphicsScene::setItemIndex(scene, QGraphicsScene::NoIndex);
            unindexed.append(scene);
        }
    }
}

void MkItemHandOver::reindex()
{
    for (const QPointer<QGraphicsScene> &scene : qAsConst(unindexed))
        MkGraphicsScene::setItemIndex(scene, QGraphicsScene::BspTreeIndex);
    unindexed.clear();
}

void MkItemHandOver::end(bool moved)
{
    const bool any = !items.isEmpty();
    if (any)
        last = items;
    items.clear();
    next = 0;
    reindex();
    if (any && moved) {
        emit progress(100);
        emit done();
    }
}
