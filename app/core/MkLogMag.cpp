#include "MkLogMag.h"

#include "MkFileLog.h"
#include "MkLog.h"
#include "MkSocketLog.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <atomic>

namespace {
std::atomic<MkLogMag *> s_current{nullptr};
thread_local bool t_pipelineThread = false;

// Guards the window sink against being cleared while a record is handed to it.
QMutex &windowMutex()
{
    static QMutex mutex;
    return mutex;
}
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
    s_current = this;
    start();
}

MkLogMag::~MkLogMag()
{
    MkLogMag *self = this;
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
    if (queue.size() < queueLimit) {
        queue.append(msg);
        ++accepted;
        lost = 1;
        waitCondition.wakeAll();
        return;
    }
    ++lost;
    msg.msg = QString::asprintf("log lost msg %d\r\n", lost);
    queue.removeLast();
    queue.append(msg);
    waitCondition.wakeAll();
}

void MkLogMag::stop()
{
    {
        QMutexLocker lock(&mutex);
        stopping = true;
        waitCondition.wakeAll();
    }
    wait();
}

bool MkLogMag::waitForDelivery(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mutex);
    const quint64 target = accepted;
    while (delivered < target) {
        if (!isRunning() || !deliveredCondition.wait(&mutex, deadline))
            return delivered >= target;
    }
    return true;
}

void MkLogMag::run()
{
    markPipelineThread();
    if (sinks.isEmpty())
        sinks = makeSinks ? makeSinks() : QList<MkLog *>{new MkFileLog, new MkSocketLog};

    for (;;) {
        Msg msg;
        {
            QMutexLocker lock(&mutex);
            while (queue.isEmpty() && !stopping)
                waitCondition.wait(&mutex);
            if (queue.isEmpty())
                break;
            msg = queue.takeFirst();
        }
        deliver(msg);
        QMutexLocker lock(&mutex);
        ++delivered;
        deliveredCondition.wakeAll();
    }

    qDeleteAll(sinks);
    sinks.clear();
}

void MkLogMag::deliver(const Msg &msg)
{
    for (MkLog *sink : qAsConst(sinks))
        sink->myMessageOutput(msg);
    QMutexLocker lock(&windowMutex());
    if (s_window)
        s_window->myMessageOutput(msg);
}
