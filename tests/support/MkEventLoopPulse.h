#ifndef MKEVENTLOOPPULSE_H
#define MKEVENTLOOPPULSE_H

#include "MkThreadCpuTimer.h"
#include "MkThreadTimes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Beats on the event loop of the thread it is made in and keeps the longest
// time between two beats (or from start to the first): how long that loop
// stood still, e.g. while a document is built or a controller floods.
// longestBusyMs is how long the thread kept the loop from turning in one
// gap: its own CPU time, and any time it was blocked beyond the wait for
// the next beat (asleep, or waiting on another thread, a process or a
// disk). Time spent waiting for a CPU on a loaded machine is not counted,
// so the figure is the program's, not the machine's. Tests judge the
// screen's answering by it; the wall-clock stall is for the benchmark and
// for the log.
//     MkEventLoopPulse pulse(20);
//     pulse.start();
//     ... work ...
//     pulse.stop();
//     QVERIFY(pulse.longestBusyMs() < 500);
class MkEventLoopPulse
{
public:
    // Blocked time within a gap that is still the loop's own wait for the
    // beat: a timer fires a little late, and QTest's waits sleep 10 ms
    // between their turns.
    static constexpr qint64 BeatLatenessMs = 50;

    explicit MkEventLoopPulse(int intervalMs, std::function<void()> onBeat = {})
        : interval(intervalMs)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this, onBeat] {
            beat();
            if (onBeat)
                onBeat();
        });
    }

    void start()
    {
        longest = 0;
        longestBusy = 0;
        longestWait = 0;
        beats = 0;
        sinceStart.start();
        sinceBeat.start();
        cpu.restart();
        times = MkThreadTimes::now();
        timer.start();
    }
    void stop() { timer.stop(); }

    qint64 longestStallMs() const { return longest; }
    // The longest gap's CPU time and blocked wait, together.
    qint64 longestBusyMs() const { return longestBusy; }
    // The longest blocked wait beyond the beat alone.
    qint64 longestWaitMs() const { return longestWait; }
    // Beats so far: the loop turned at least this often.
    int beatCount() const { return beats; }
    qint64 elapsedMs() const { return sinceStart.elapsed(); }

private:
    void beat()
    {
        const qint64 wallNs = sinceBeat.nsecsElapsed();
        sinceBeat.restart();
        qint64 cpuNs = cpu.nsecsElapsed();
        cpu.restart();
        qint64 waitNs = 0;
        const MkThreadTimes now = MkThreadTimes::now();
        if (now.known() && times.known()) {
            cpuNs = now.cpuNs - times.cpuNs;
            const qint64 blockedNs = wallNs - cpuNs - (now.queuedNs - times.queuedNs);
            waitNs = qMax<qint64>(0, blockedNs - (interval + BeatLatenessMs) * 1000000);
        }
        times = now;
        longest = qMax(longest, wallNs / 1000000);
        longestWait = qMax(longestWait, waitNs / 1000000);
        longestBusy = qMax(longestBusy, (cpuNs + waitNs) / 1000000);
        ++beats;
    }

    qint64 interval;
    QTimer timer;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceBeat;
    MkThreadCpuTimer cpu;
    MkThreadTimes times;
    qint64 longest = 0;
    qint64 longestBusy = 0;
    qint64 longestWait = 0;
    int beats = 0;
};

#endif // MKEVENTLOOPPULSE_H
