/*
 * Keeps device-fed scene texts showing the value their next mark would take, updating them after
 * the device queues change. Each queue-head change calls due(), which starts a single-shot timer
 * only when it is idle, so every change within one interval ends in a single update. When the
 * timer fires, the optional gate is asked first and the timer is started again while the gate
 * refuses. showNow measures every drawing item before any text changes, then rewrites only the
 * texts whose next value differs, and reports the old extent so the caller can repaint what the
 * old texts covered.
 */
#include "MkDeviceTextFollower.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkDeviceQueues.h"
#include "MkIOSource.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QGraphicsScene>
#include <QTimer>

namespace {
// True as soon as any source of the text is a device source; a text with no sources gives false.
bool takesFromDevice(const MkVariantText &text)
{
    for (int i = 0; i < text.count(); ++i) {
        if (dynamic_cast<const MkIOSource *>(text.getSource(i)))
            return true;
    }
    return false;
}
} // namespace

MkDeviceTextFollower::MkDeviceTextFollower(QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , scene(scene)
    , timer(new QTimer(this))
{
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, [this] {
        // A refusing gate only postpones the update by one more interval, and it is asked again
        // then, so nothing is dropped.
        if (gate && !gate()) {
            timer->start();
            return;
        }
        showNow();
    });
    // Queue-head changes feed due() for the whole lifetime of the follower, not only while a scene
    // is shown.
    connect(MkDeviceQueues::instance(), &MkDeviceQueues::sigHeadChanged, this, &MkDeviceTextFollower::due);
}

void MkDeviceTextFollower::setGate(std::function<bool()> value)
{
    gate = std::move(value);
}

void MkDeviceTextFollower::due()
{
    // The first change waits the interval; the ones within it go with it.
    if (!timer->isActive())
        timer->start();
}

bool MkDeviceTextFollower::showNow()
{
    // Stopped so that a direct call is not followed by a second, redundant update from a pending
    // timeout.
    timer->stop();
    // The scene is held weakly and is null once the scene is gone.
    if (!scene)
        return false;
    QRectF before;
    QList<MkAbstractGraphicsTextItem *> changed;
    const QList<QGraphicsItem *> all = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *each : all) {
        auto *item = dynamic_cast<MkAbstractGraphicsItem *>(each);
        if (!item)
            continue;
        // The union covers every drawing item, not only those whose text changes, and is taken
        // before any text is set.
        before |= item->sceneBoundingRect();
        auto *textItem = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
        auto *shape = textItem ? dynamic_cast<MkTextShapeBase *>(item->getShapeBase()) : nullptr;
        MkVariantText *variantText = textItem ? textItem->getVariantText() : nullptr;
        // Fixed texts, texts with variable text switched off, and variable texts fed by no device
        // source are left alone.
        if (!shape || !variantText || !shape->isVariantTextInUse() || !takesFromDevice(*variantText))
            continue;
        // The comparison is what makes a repeated value cost nothing: an item already showing its
        // next value is not rewritten.
        if (variantText->getNext() != shape->text())
            changed.append(textItem);
    }
    // Texts are set only after the whole walk, so before holds every item's extent as it was.
    for (MkAbstractGraphicsTextItem *item : qAsConst(changed))
        item->fromVariantTextSetText();
    if (changed.isEmpty())
        return false;
    // Emitted only when at least one text changed.
    emit sigTextsShown(before);
    return true;
}
