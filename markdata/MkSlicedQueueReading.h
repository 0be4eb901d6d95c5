#ifndef MKSLICEDQUEUEREADING_H
#define MKSLICEDQUEUEREADING_H

#include "MkMarkDataManagerGlobal.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QPair>
#include <QStringList>

class QIODevice;

// Lets a reader that works in slices (the document reader) read the long
// queues that device sources store over several of its slices. While a Scope
// lives, the reading of a stored queue that passes the slice's deadline
// pauses: what it read so far is kept here by the queue's place in the
// stream, the stream is marked failed and isPausing() tells why, so that
// nothing calls it damage. The reader goes back to the start of its record
// and reads it again in its next slice: the queue goes on where it paused,
// and a queue read whole before is stepped over at once. Every slice moves a
// queue on by at least minValuesPerSlice values or minBytesPerSlice bytes.
// Without a Scope, or on a stream that cannot go back, a queue is read whole.
//     MkSlicedQueueReading queues;
//     {
//         const MkSlicedQueueReading::Scope slice(queues, QDeadlineTimer(40));
//         source.load(stream);
//     }
//     if (queues.paused()) ...          // back to the record's start, later
class MKMARKDATAMANAGER_EXPORT MkSlicedQueueReading
{
public:
    static constexpr int minValuesPerSlice = 4096;
    static constexpr qint64 minBytesPerSlice = 256 * 1024;

    // Installs a reading on this thread for one slice.
    class MKMARKDATAMANAGER_EXPORT Scope
    {
    public:
        Scope(MkSlicedQueueReading &reading, QDeadlineTimer deadline);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        MkSlicedQueueReading *previous;
    };

    // How far the reading of one stored queue has come.
    struct Progress
    {
        int values = 0;
        // Where the next value stands; -1 before the first.
        qint64 resumeAt = -1;
        QStringList kept;
        qint64 keptBytes = 0;
        // A value did not fit: the rest is stepped over.
        bool full = false;
    };

    MkSlicedQueueReading() = default;

    // Whether a queue paused since the last clearPause.
    bool paused() const;
    void clearPause();
    // Forgets every queue read (once their records are read for good).
    void clear();

    // The reading installed on this thread, or null.
    static MkSlicedQueueReading *current();
    // Whether the installed reading paused: a record that failed since was
    // not damaged, only paused.
    static bool isPausing();

    // The queue stored at position at of device, as far as it was read.
    Progress &progress(const QIODevice *device, qint64 at);
    // Whether a queue that moved on by values and bytes in this slice pauses now.
    bool mustPause(int values, qint64 bytes) const;
    void pause();

private:
    QHash<QPair<const QIODevice *, qint64>, Progress> queues;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    bool pausedNow = false;
};

#endif // MKSLICEDQUEUEREADING_H
