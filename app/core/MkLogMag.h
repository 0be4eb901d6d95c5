#ifndef MKLOGMAG_H
#define MKLOGMAG_H

#include "MkLogRepeats.h"
#include "MkSingletonTemplate.h"
#include "Msg.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>

class MkLog;

// The log manager: a thread that drains a queue of at most 100 records into
// the sinks, in the order the records arrived: the log file, the log
// WebSocket and, when one has registered, the log window. Any thread may push;
// a slow sink never holds up a thread that logs. A message repeated from one
// place is passed on once, with a count at most once a second (MkLogRepeats).
//
// Start-up creates it (its thread starts at once), installs messageHandler
// (MkMessageHandler) and, after the event loop, calls stop so the last lines
// reach the file.
class MkLogMag : public QThread, public MkSingletonTemplate<MkLogMag>
{
    friend class MkSingletonTemplate<MkLogMag>;

public:
    // Makes the sinks the manager owns, in its own thread, on its first run.
    using SinkFactory = std::function<QList<MkLog *>()>;

    explicit MkLogMag(QObject *parent = nullptr);
    // With sinks of the caller's choosing in place of the file and WebSocket sinks (tests).
    explicit MkLogMag(SinkFactory makeSinks, QObject *parent = nullptr);
    ~MkLogMag() override;

    // Queues a copy of the record, unless it repeats one passed on less than
    // a second ago (then it is counted). When the queue is full, the newest
    // queued record gives way to a notice "log lost msg N\r\n" made from this
    // one: N counts the records lost in a row.
    virtual void push(Msg &msg);

    // Queues a copy of the record after what is queued, never held back as a
    // repeat nor given way in a full queue, and waits until the sinks took it
    // and put it on the disk (MkLog::sync), at most timeoutMs: for a line
    // that must outlast a power cut coming next. False when that did not
    // happen (the manager stopping, a file that could not take it, the time
    // ran out). Not from the pipeline's own threads.
    bool pushOnDisk(const Msg &msg, int timeoutMs);

    // Hands what is queued and the counts of held repeats to the sinks, ends
    // the thread and waits for it; records pushed from now on are dropped.
    // The sinks put what they took on the disk and are closed.
    void stop();

    // Waits until every record queued so far has reached the sinks, at most
    // timeoutMs; false when that did not happen.
    bool waitForDelivery(int timeoutMs);

    // The manager that messageHandler feeds: the one made last, while it lives.
    static MkLogMag *current();

    // The log window registers itself as the last sink; nullptr or another
    // window clears it. The manager never creates a window itself.
    static void setWindowSink(MkLog *window);
    static void clearWindowSink(MkLog *window);

    // True in the threads of the log pipeline itself, whose own messages
    // must not feed it again.
    static bool isPipelineThread();
    static void markPipelineThread();

protected:
    void run() override;

private:
    void deliver(const Msg &msg);
    bool syncSinks();
    // Waits until a record is queued, a count of repeats is due or the
    // manager stops; due counts join the queue. Under the mutex.
    void waitForWork();

    const int queueLimit = 100;
    int lost = 1;
    bool stopping = false;
    QList<Msg> queue;
    QWaitCondition waitCondition;
    QMutex mutex;
    MkLogRepeats repeats;
    QElapsedTimer clock;

    // Records accepted into the queue that will reach the sinks, and those
    // that have; a record's number is accepted as it joins the queue.
    quint64 accepted = 0;
    quint64 delivered = 0;
    QWaitCondition deliveredCondition;
    // The numbers of the records to be put on the disk, oldest first; of
    // those whose caller waits, whether they got there once delivered.
    QList<quint64> onDisk;
    QHash<quint64, bool> onDiskOutcome;

    SinkFactory makeSinks;
    QList<MkLog *> sinks;
};

#endif // MKLOGMAG_H
