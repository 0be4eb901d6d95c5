#ifndef MKTHREADCPUTIMER_H
#define MKTHREADCPUTIMER_H

#include <QtGlobal>

#include <time.h>

// Measures the CPU time the calling thread spends, for checks on how much
// work something takes (a damaged document read, a font's cycle cut short):
// other programs' turns on a loaded machine stretch the wall time of a piece
// of work, not its CPU time. Work done in other threads is not counted.
//     MkThreadCpuTimer work;
//     manager.load(stream);
//     QVERIFY(work.elapsedMs() < 1000);
class MkThreadCpuTimer
{
public:
    MkThreadCpuTimer() { restart(); }

    void restart() { started = now(); }
    qint64 nsecsElapsed() const { return now() - started; }
    qint64 elapsedMs() const { return nsecsElapsed() / 1000000; }

private:
    static qint64 now()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
    }

    qint64 started = 0;
};

#endif // MKTHREADCPUTIMER_H
