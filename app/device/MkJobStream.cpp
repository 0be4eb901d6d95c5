#include "MkJobStream.h"

#include "MkLensCorrection.h"
#include "MkRepeatCache.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// One job: the worker touches only this, so a cancelled one may run out on
// its own; the GUI thread reads the result once the worker has finished.
struct MkJobStream::Task
{
    std::atomic<bool> cancel{false};
    MkJobStream::Job job;
    MkPathRecordList list;
    quint64 points = 0;
    MkPathBuilder::Outcome outcome = MkPathBuilder::Cancelled;
    // The figures of the job before, and this job's once it is counted.
    std::shared_ptr<const MkPathCounts> knownCounts;
    std::shared_ptr<MkPathCounts> counts = std::make_shared<MkPathCounts>();
    // The known figures held this job whole: they serve the next one too.
    bool countsReused = false;
    std::shared_ptr<const MkPathCounts> keptCounts() const
    {
        return countsReused ? knownCounts : counts;
    }
    // The first record of the job before, and this job's.
    std::shared_ptr<const MkPathBuilder::Lead> knownLead;
    std::shared_ptr<MkPathBuilder::Lead> lead = std::make_shared<MkPathBuilder::Lead>();

    // A streamed job: what the worker hands over, under the mutex.
    QMutex mutex;
    bool counted = false;
    MkPathBuilder::Count count;
    QVector<MkPathRecord> arrived;
    bool notified = false;
    // A real mark's records are not kept once it counts more than the
    // build-ahead points (decided by the worker before it hands any over);
    // the worker then waits on room while more than that many points
    // handed over are not sent yet.
    bool keepPaths = true;
    quint64 handed = 0;
    quint64 sent = 0;
    QWaitCondition room;
    // GUI thread: counted was reported.
    bool announced = false;
};

MkJobStream::MkJobStream(MkRepeatCache *repeatCache, quint64 pointCap, quint64 buildAhead, QObject *parent)
    : QObject(parent)
    , cache(repeatCache)
    , cap(pointCap)
    , ahead(buildAhead)
{
}

MkJobStream::~MkJobStream()
{
    cancel(true);
}

void MkJobStream::start(Job job)
{
    cancel(false);
    ++jobs;
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    Job &work = task->job;
    if (work.lens)
        work.builder.setLens(work.lens.get());
    work.builder.setCancelFlag(&task->cancel);
    task->knownCounts = cache->counts();
    work.builder.setCounts(task->knownCounts.get(), task->counts.get());
    task->knownLead = cache->leadFor(work.lens.get());
    work.builder.setLead(task->knownLead.get(), task->lead.get());
    // One object can be most of a job: a large one goes out in parts. Only a
    // job that is not kept has an object that large.
    if (work.realMark)
        work.builder.setPartPoints(ahead);

    // A job whose counts and first record are all known from the job before
    // is announced and its first record handed on here, without waiting for
    // the worker, which builds the rest.
    const MkMarkGraph *graph = work.hasGraph ? &work.graph : nullptr;
    const MkMarkGraph *image = work.hasImage ? &work.image : nullptr;
    MkPathRecord first;
    const bool atOnce = work.stream && work.builder.quickStart(graph, image, cap, &task->count, &first);
    if (atOnce) {
        task->countsReused = work.builder.countsReused();
        task->counted = true;
        task->keepPaths = !work.realMark || task->count.points <= ahead;
        task->notified = true;
        task->handed = first.pointCount(false);
        task->arrived.append(first);
    }

    // What the worker hands over reaches this object through the thread
    // object, which lives in the GUI thread until the worker has finished.
    QPointer<MkJobStream> self(this);
    const quint64 buildAhead = ahead;
    const quint64 pointCap = cap;
    QThread *worker = QThread::create([task, self, buildAhead, pointCap]() {
        Job &work = task->job;
        const MkMarkGraph *graph = work.hasGraph ? &work.graph : nullptr;
        const MkMarkGraph *image = work.hasImage ? &work.image : nullptr;
        if (!work.stream) {
            task->outcome = work.builder.build(graph, image, pointCap, task->list, &task->points);
            return;
        }
        QObject *gui = QThread::currentThread();
        auto notify = [task, self, gui]() {
            QMetaObject::invokeMethod(gui, [task, self]() {
                if (self)
                    self->takeArrivals(task);
            }, Qt::QueuedConnection);
        };
        task->outcome = work.builder.stream(
                graph, image, pointCap,
                [&](const MkPathBuilder::Count &count) {
                    {
                        QMutexLocker locker(&task->mutex);
                        task->counted = true;
                        task->count = count;
                        task->keepPaths = !work.realMark || count.points <= buildAhead;
                        task->notified = true;
                    }
                    notify();
                },
                [&](QVector<MkPathRecord> &records) {
                    bool wake = false;
                    {
                        QMutexLocker locker(&task->mutex);
                        for (const MkPathRecord &record : qAsConst(records))
                            task->handed += record.pointCount(false);
                        task->arrived += records;
                        wake = !task->notified;
                        task->notified = true;
                    }
                    if (wake)
                        notify();
                    if (task->keepPaths)
                        return;
                    QMutexLocker locker(&task->mutex);
                    while (!task->cancel && task->handed - task->sent > buildAhead)
                        task->room.wait(&task->mutex);
                },
                &task->points);
    });
    worker->setObjectName(QStringLiteral("MkPathBuilder"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, task]() { taskFinished(task); });
    current = task;
    thread = worker;
    // The first records go out before the worker is started.
    if (atOnce)
        takeArrivals(task);
    worker->start();
}

void MkJobStream::taskFinished(const std::shared_ptr<Task> &task)
{
    if (current != task)
        return;
    if (task->job.stream) {
        takeArrivals(task);
        if (current != task)
            return;
    }
    current.reset();
    thread = nullptr;
    if (task->outcome == MkPathBuilder::Cancelled)
        return;
    cache->keepCounts(task->keptCounts());
    if (task->outcome == MkPathBuilder::Built)
        keepLead(*task);
    if (task->announced)
        streaming = false;
    emit finished(task->outcome, task->points, task->list, task->announced);
}

void MkJobStream::takeArrivals(const std::shared_ptr<Task> &task)
{
    if (current != task)
        return;
    QVector<MkPathRecord> records;
    bool isCounted = false;
    bool keep = true;
    MkPathBuilder::Count count;
    {
        QMutexLocker locker(&task->mutex);
        records.swap(task->arrived);
        task->notified = false;
        isCounted = task->counted;
        count = task->count;
        keep = task->keepPaths;
    }
    if (!task->announced) {
        if (!isCounted)
            return;
        task->announced = true;
        cache->keepCounts(task->keptCounts());
        streamed = count;
        streaming = true;
        emit counted(count);
        if (current != task)
            return;
    }
    if (records.isEmpty())
        return;
    // The worker settles the first record before it hands it over.
    keepLead(*task);
    emit arrived(records, keep);
}

void MkJobStream::keepLead(const Task &task)
{
    cache->keepLead(task.lead, task.job.lens);
}

void MkJobStream::cancel(bool wait)
{
    streaming = false;
    if (!current)
        return;
    {
        QMutexLocker locker(&current->mutex);
        current->cancel = true;
        current->room.wakeAll();
    }
    current.reset();
    // The builder looks at the flag between segments.
    if (wait && thread)
        thread->wait();
    thread = nullptr;
}

bool MkJobStream::isRunning() const
{
    return current != nullptr;
}

quint64 MkJobStream::jobNumber() const
{
    return jobs;
}

bool MkJobStream::isStreaming() const
{
    return streaming;
}

const MkPathBuilder::Count &MkJobStream::count() const
{
    return streamed;
}

bool MkJobStream::keepsPaths() const
{
    if (!current)
        return true;
    QMutexLocker locker(&current->mutex);
    return current->keepPaths;
}

void MkJobStream::pathsSent(quint64 points)
{
    if (!current)
        return;
    QMutexLocker locker(&current->mutex);
    if (current->keepPaths)
        return;
    current->sent = points;
    if (current->handed - current->sent <= ahead)
        current->room.wakeAll();
}
