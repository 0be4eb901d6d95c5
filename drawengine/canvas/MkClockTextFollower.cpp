/*
 * Watches a given set of text items for a change of the clock's minute. setTexts keeps the items
 * whose variable text in use holds a date, time or shift source, and runs a one-second timer only
 * while any are kept. On each tick, look compares the clock's minute with the one last shown and
 * emits the followed items that stale finds out of date. QPointer lets deleted items drop out.
 */
#include "MkClockTextFollower.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkClock.h"
#include "MkDateSource.h"
#include "MkShiftsSource.h"
#include "MkTextShapeBase.h"
#include "MkTimeSource.h"
#include "MkVariantText.h"

#include <QGraphicsScene>
#include <QTimer>

namespace {
// Zeroes seconds and milliseconds, so 10:41:59.900 and 10:41:00 give the same minute and compare
// equal.
QDateTime minuteOf(const QDateTime &moment)
{
    QDateTime minute = moment;
    const QTime time = moment.time();
    minute.setTime(QTime(time.hour(), time.minute()));
    return minute;
}
} // namespace

MkClockTextFollower::MkClockTextFollower(QGraphicsScene *scene, QObject *parent)
    : QObject(parent)
    , scene(scene)
    , timer(new QTimer(this))
{
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &MkClockTextFollower::look);
}

bool MkClockTextFollower::readsTheClock(const MkVariantText &text)
{
    for (int i = 0; i < text.count(); ++i) {
        const MkAbstractDataSource *source = text.getSource(i);
        if (dynamic_cast<const MkDateSource *>(source) || dynamic_cast<const MkTimeSource *>(source)
            || dynamic_cast<const MkShiftsSource *>(source))
            return true;
    }
    return false;
}

void MkClockTextFollower::setTexts(const QList<MkAbstractGraphicsTextItem *> &texts)
{
    followed.clear();
    for (MkAbstractGraphicsTextItem *item : texts) {
        auto *shape = item ? dynamic_cast<MkTextShapeBase *>(item->getShapeBase()) : nullptr;
        const MkVariantText *variantText = item ? item->getVariantText() : nullptr;
        if (shape && variantText && shape->isVariantTextInUse() && readsTheClock(*variantText))
            followed.append(item);
    }
    // The items are taken to show this minute already, so the first report comes only when the
    // minute next changes.
    shownMinute = minuteOf(MkClock::now());
    if (followed.isEmpty())
        timer->stop();
    else
        timer->start();
}

QList<MkAbstractGraphicsTextItem *> MkClockTextFollower::texts() const
{
    QList<MkAbstractGraphicsTextItem *> items;
    for (const QPointer<MkAbstractGraphicsTextItem> &item : followed) {
        if (item)
            items.append(item);
    }
    return items;
}

void MkClockTextFollower::setGate(std::function<bool()> value)
{
    gate = std::move(value);
}

QList<MkAbstractGraphicsTextItem *> MkClockTextFollower::stale() const
{
    QList<MkAbstractGraphicsTextItem *> items;
    for (const QPointer<MkAbstractGraphicsTextItem> &item : followed) {
        // Skips deleted items and items outside the follower's scene, and every item once the
        // scene itself is gone.
        if (!item || !scene || item->scene() != scene)
            continue;
        auto *shape = dynamic_cast<MkTextShapeBase *>(item->getShapeBase());
        MkVariantText *variantText = item->getVariantText();
        // Stale means the variable text's next value differs from the text the shape shows now.
        if (shape && variantText && variantText->getNext() != shape->text())
            items.append(item);
    }
    return items;
}

void MkClockTextFollower::look()
{
    const QDateTime minute = minuteOf(MkClock::now());
    // A gate that says no leaves shownMinute unchanged, so the next tick a second later tries the
    // same minute again.
    if (minute == shownMinute || (gate && !gate()))
        return;
    shownMinute = minute;
    const QList<MkAbstractGraphicsTextItem *> items = stale();
    if (!items.isEmpty())
        emit sigStale(items);
}
