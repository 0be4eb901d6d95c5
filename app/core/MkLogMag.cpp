/*
 * Runs the log pipeline. push and pushOnDisk put records into a bounded queue under one mutex,
 * after MkLogRepeats has decided whether each goes out or is only counted. The thread in run takes
 * the records one at a time and hands each to every owned sink, then to the window sink. Each
 * accepted record gets a number, and delivered follows it, so waitForDelivery and pushOnDisk wait
 * on deliveredCondition until delivered reaches theirs. stop sets stopping, lets the thread drain
 * the queue and the held counts, and joins it.
 */
#include "MkLogMag.h"

#include "MkFileLog.h"
#include "MkLog.h"
#include "MkSocketLog.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<MkLogMag *> s_current{nullptr};
// Each thread has its own flag: run sets it for the manager's thread, and markPipelineThread sets
// it for any other pipeline thread.
thread_local bool t_pipelineThread = false;

// Guards the window sink against being cleared while a record is handed to it.
QMutex &windowMutex()
{
    static QMutex mutex;
    return mutex;
}
// It is read and written only under windowMutex, which deliver also holds while calling the
// window, so clearWindowSink returns only after any call in progress has ended.
MkLog *s_window = nullptr;
} // namespace

MkLogMag::MkLogMag(QObject *parent)
    : MkLogMag(SinkFactory(), parent)
{
}

MkLogMag::MkLogMag(SinkFactory makeSinks, QObject *parent)
    : QThread(parent)
    , makeSinks(std::move(makeSinks))
{
    Msg::registerMetaType();
    clock.start();
    s_current = this;
    // The thread starts inside the constructor, so makeSinks and clock must already be set; run
    // calls makeSinks.
    start();
}

MkLogMag::~MkLogMag()
{
    MkLogMag *self = this;
    // The pointer is cleared only while it still points here, so a manager made later stays
    // current.
    s_current.compare_exchange_strong(self, nullptr);
    stop();
}

MkLogMag *MkLogMag::current()
{
    return s_current;
}

void MkLogMag::setWindowSink(MkLog *window)
{
    QMutexLocker lock(&windowMutex());
    s_window = window;
}

void MkLogMag::clearWindowSink(MkLog *window)
{
    QMutexLocker lock(&windowMutex());
    // A window can clear only itself, so a window closing late cannot remove one that registered
    // after it.
    if (s_window == window)
        s_window = nullptr;
}

bool MkLogMag::isPipelineThread()
{
    return t_pipelineThread;
}

void MkLogMag::markPipelineThread()
{
    t_pipelineThread = true;
}

void MkLogMag::push(Msg &msg)
{
    QMutexLocker lock(&mutex);
    if (stopping)
        return;
    // A counted record is not queued and takes no number. FirstCount wakes the thread so that
    // waitForWork works out a new wait to the count's due time.
    switch (repeats.admit(msg, clock.elapsed())) {
    case MkLogRepeats::Write:
        break;
    case MkLogRepeats::FirstCount:
        // The thread now has a count to write within a second.
        waitCondition.wakeAll();
        return;
    case MkLogRepeats::Count:
        return;
    }
    if (queue.size() < queueLimit) {
        queue.append(msg);
        ++accepted;
        // lost starts again at 1, so the first overflow after this reports 2: the record it
        // replaces and the incoming one.
        lost = 1;
        waitCondition.wakeAll();
        return;
    }
    // Example: with the queue full, the first overflow removes the newest record and queues the
    // notice "log lost msg 2". The next overflow replaces that notice with "log lost msg 3".
    ++lost;
    msg.msg = QString::asprintf("log lost msg %d\r\n", lost);
    // A record waited for on the disk stays: the notice goes after it.
    if (!onDisk.isEmpty() && onDisk.last() == accepted)
        ++accepted;
    else
        queue.removeLast();
    queue.append(msg);
    waitCondition.wakeAll();
}

bool MkLogMag::pushOnDisk(const Msg &msg, int timeoutMs)
{
    // The deadline starts before the lock is taken, so time spent waiting for the mutex counts
    // towards timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mutex);
    // A thread that has already ended would never deliver the record.
    if (stopping || !isRunning())
        return false;
    queue.append(msg);
    // run delivers in queue order and counts each record, so this record has arrived when
    // delivered reaches this number.
    const quint64 number = ++accepted;
    onDisk.append(number);
    onDiskOutcome.insert(number, false);
    waitCondition.wakeAll();
    while (delivered < number) {
        // After a timed-out wait, delivered is checked again, since the thread may have delivered
        // the record just as the time ran out.
        if (!deliveredCondition.wait(&mutex, deadline) && delivered < number) {
            // Whenever it gets there, nobody asks any more.
            onDiskOutcome.remove(number);
            return false;
        }
    }
    // take removes the entry and returns what run stored in it: true only if every sink synced.
    return onDiskOutcome.take(number);
}

void MkLogMag::stop()
{
    {
        QMutexLocker lock(&mutex);
        // stopping is set under the mutex, so the thread sees it when it checks again after
        // waking; push drops records from now on.
        stopping = true;
        waitCondition.wakeAll();
    }
    // The destructor calls this too, so the thread never outlives the object.
    wait();
}

bool MkLogMag::waitForDelivery(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mutex);
    // Only the records accepted by now are waited for; records pushed later do not make the wait
    // longer.
    const quint64 target = accepted;
    while (delivered < target) {
        // A thread that has ended delivers nothing more, so the answer is whatever has arrived by
        // then.
        if (!isRunning() || !deliveredCondition.wait(&mutex, deadline))
            return delivered >= target;
    }
    return true;
}

void MkLogMag::run()
{
    markPipelineThread();
    // The sinks are made in the manager's own thread, on the first run only.
    if (sinks.isEmpty())
        sinks = makeSinks ? makeSinks() : QList<MkLog *>{new MkFileLog, new MkSocketLog};

    for (;;) {
        Msg msg;
        bool toDisk = false;
        {
            QMutexLocker lock(&mutex);
            waitForWork();
            // waitForWork returns with an empty queue only when stopping, after the held counts
            // have joined, so this ends the loop once everything is drained.
            if (queue.isEmpty())
                break;
            msg = queue.takeFirst();
            // The record at the front carries number delivered + 1. It is a disk record when that
            // number heads onDisk.
            toDisk = !onDisk.isEmpty() && onDisk.first() == delivered + 1;
            if (toDisk)
                onDisk.removeFirst();
        }
        // Delivery and sync run without the mutex, so a slow sink never holds up push.
        deliver(msg);
        const bool synced = toDisk && syncSinks();
        QMutexLocker lock(&mutex);
        ++delivered;
        // Only an entry whose caller still waits is set; a caller that gave up has removed its
        // entry.
        if (toDisk && onDiskOutcome.contains(delivered))
            onDiskOutcome[delivered] = synced;
        deliveredCondition.wakeAll();
    }

    // The last lines reach the disk before the sinks close.
    syncSinks();
    qDeleteAll(sinks);
    sinks.clear();
}

void MkLogMag::waitForWork()
{
    for (;;) {
        const qint64 now = clock.elapsed();
        // Counts go after what is queued; at the end every one held is due.
        for (const Msg &count : repeats.takeDue(now, stopping && queue.isEmpty())) {
            queue.append(count);
            ++accepted;
        }
        if (!queue.isEmpty() || stopping)
            return;
        // -1 means no count is held, so the wait lasts until a wake. Otherwise the wait ends when
        // the earliest count is due, e.g. in 300 ms.
        const qint64 due = repeats.nextDueIn(now);
        if (due < 0)
            waitCondition.wait(&mutex);
        else
            waitCondition.wait(&mutex, QDeadlineTimer(due));
    }
}

bool MkLogMag::syncSinks()
{
    bool synced = true;
    for (MkLog *sink : qAsConst(sinks))
        synced = sink->sync() && synced;
    return synced;
}

void MkLogMag::deliver(const Msg &msg)
{
    for (MkLog *sink : qAsConst(sinks))
        sink->myMessageOutput(msg);
    // The window is called last, and under windowMutex.
    QMutexLocker lock(&windowMutex());
    if (s_window)
        s_window->myMessageOutput(msg);
}
