/*
 * Wraps a QTimer whose timeout re-emits tick. start clamps the interval up to MinInterval, and
 * fitTo lengthens it after a slow mark.
 */
#include "MkRepeatTimer.h"

#include <QTimer>

MkRepeatTimer::MkRepeatTimer(QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &MkRepeatTimer::tick);
}

void MkRepeatTimer::start(int interval)
{
    // e.g. start(100) runs every 300 ms.
    ms = qMax(interval, MinInterval);
    timer->start(ms);
}

void MkRepeatTimer::stop()
{
    timer->stop();
}

bool MkRepeatTimer::isActive() const
{
    return timer->isActive();
}

int MkRepeatTimer::interval() const
{
    return ms;
}

void MkRepeatTimer::fitTo(int duration)
{
    // Only grows: at 300 ms, a 420 ms mark sets 570; a 250 ms mark leaves it. Restarting also
    // restarts the pending wait.
    if (!timer->isActive() || duration <= ms)
        return;
    ms = duration + Margin;
    timer->start(ms);
}
