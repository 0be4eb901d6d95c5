#ifndef MKEVENTLOOPPULSE_H
#define MKEVENTLOOPPULSE_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Beats on the event loop of the thread it is made in and keeps the longest
// time between two beats (or from start to the first): how long that loop
// stood still, e.g. while a document is built or a controller floods.
//     MkEventLoopPulse pulse(20);
//     pulse.start();
//     ... work ...
//     pulse.stop();
//     QVERIFY(pulse.longestStallMs() < 500);
class MkEventLoopPulse
{
public:
    explicit MkEventLoopPulse(int intervalMs, std::function<void()> onBeat = {})
    {
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this, onBeat] {
            longest = qMax(longest, sinceBeat.restart());
            if (onBeat)
                onBeat();
        });
    }

    void start()
    {
        longest = 0;
        sinceStart.start();
        sinceBeat.start();
        timer.start();
    }
    void stop() { timer.stop(); }

    qint64 longestStallMs() const { return longest; }
    qint64 elapsedMs() const { return sinceStart.elapsed(); }

private:
    QTimer timer;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceBeat;
    qint64 longest = 0;
};

#endif // MKEVENTLOOPPULSE_H
