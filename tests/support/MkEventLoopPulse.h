#ifndef MKEVENTLOOPPULSE_H
#define MKEVENTLOOPPULSE_H

#include "MkThreadCpuTimer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Beats on the event loop of the thread it is made in and keeps the longest
// time between two beats (or from start to the first): how long that loop
// stood still, e.g. while a document is built or a controller floods.
// longestBusyMs is the same gap in the thread's own CPU time: the work one
// turn of the loop did, which a loaded machine does not stretch. Tests
// judge the screen's answering by it; the wall-clock stall is for the
// benchmark and for the log.
//     MkEventLoopPulse pulse(20);
//     pulse.start();
//     ... work ...
//     pulse.stop();
//     QVERIFY(pulse.longestBusyMs() < 500);
class MkEventLoopPulse
{
public:
    explicit MkEventLoopPulse(int intervalMs, std::function<void()> onBeat = {})
    {
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this, onBeat] {
            longest = qMax(longest, sinceBeat.restart());
            longestBusy = qMax(longestBusy, busy.nsecsElapsed() / 1000000);
            busy.restart();
            ++beats;
            if (onBeat)
                onBeat();
        });
    }

    void start()
    {
        longest = 0;
        longestBusy = 0;
        beats = 0;
        sinceStart.start();
        sinceBeat.start();
        busy.restart();
        timer.start();
    }
    void stop() { timer.stop(); }

    qint64 longestStallMs() const { return longest; }
    qint64 longestBusyMs() const { return longestBusy; }
    // Beats so far: the loop turned at least this often.
    int beatCount() const { return beats; }
    qint64 elapsedMs() const { return sinceStart.elapsed(); }

private:
    QTimer timer;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceBeat;
    MkThreadCpuTimer busy;
    qint64 longest = 0;
    qint64 longestBusy = 0;
    int beats = 0;
};

#endif // MKEVENTLOOPPULSE_H
