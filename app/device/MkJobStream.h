#ifndef MKJOBSTREAM_H
#define MKJOBSTREAM_H

#include "MkMarkGraph.h"
#include "MkPathBuilder.h"
#include "MkPathRecord.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <memory>

class MkLensCorrection;
class MkRepeatCache;
class QThread;

// The paths of one job at a time, built in a worker thread from a snapshot
// of what they need; a job started cancels the one before. Everything it
// reports comes in the GUI thread.
//
// A job not streamed is reported whole once built (finished). A streamed
// job is reported as soon as it is counted (counted), then its records as
// they are built (arrived), then its end (finished). The records of a
// streamed real mark of more than buildAhead points are not kept: the
// caller lets them go once sent and tells how many points it has sent
// (pathsSent), and the worker waits while it is more than buildAhead points
// ahead. A job whose counts and first record the repeat cache knows is
// counted, and its first record handed on, within start.
//
// A handler may cancel the job or start another; jobNumber tells it apart.
class MkJobStream : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        MkPathBuilder builder;
        // A private copy of the lens table (the shared one is not
        // thread-safe); null: no correction.
        std::shared_ptr<MkLensCorrection> lens;
        bool hasGraph = false;
        MkMarkGraph graph;
        // Image points, marked after the graph's objects.
        bool hasImage = false;
        MkMarkGraph image;
        bool stream = false;
        bool realMark = false;
    };

    MkJobStream(MkRepeatCache *cache, quint64 pointCap, quint64 buildAhead, QObject *parent = nullptr);
    // Cancels the job and waits for its worker.
    ~MkJobStream() override;

    void start(Job job);
    // Ends the job in progress, unreported; with wait, once its worker has stopped.
    void cancel(bool wait);
    bool isRunning() const;
    // Moves with every job started.
    quint64 jobNumber() const;
    // From counted until the last record of the job has arrived.
    bool isStreaming() const;
    // What the job being streamed counts.
    const MkPathBuilder::Count &count() const;
    // Whether the records of the job are kept (always, but for a streamed
    // real mark of more than buildAhead points).
    bool keepsPaths() const;
    // The points of the job sent so far.
    void pathsSent(quint64 points);

signals:
    void counted(const MkPathBuilder::Count &count);
    void arrived(const QVector<MkPathRecord> &records, bool kept);
    // Built, or TooLarge (nothing built; points is the job's size); a
    // cancelled job is not reported. list holds a job that was not streamed.
    void finished(MkPathBuilder::Outcome outcome, quint64 points, const MkPathRecordList &list, bool streamed);

private:
    struct Task;

    // Hands the records built so far of a streamed job on.
    void takeArrivals(const std::shared_ptr<Task> &task);
    void taskFinished(const std::shared_ptr<Task> &task);
    void keepLead(const Task &task);

    MkRepeatCache *cache;
    const quint64 cap;
    const quint64 ahead;
    std::shared_ptr<Task> current;
    QPointer<QThread> thread;
    quint64 jobs = 0;
    bool streaming = false;
    MkPathBuilder::Count streamed;
};

#endif // MKJOBSTREAM_H
