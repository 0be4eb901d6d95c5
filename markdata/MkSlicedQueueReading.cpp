/*
 * Holds, for each thread, the reading a Scope installed, along with its pause flag and each stored
 * queue's progress, keyed by device and position.
 */
#include "MkSlicedQueueReading.h"

namespace {
thread_local MkSlicedQueueReading *t_slicedQueueReading = nullptr;
} // namespace

// The previous reading is saved and restored by the destructor, so nested Scopes unwind when
// destroyed in reverse order.
MkSlicedQueueReading::Scope::Scope(MkSlicedQueueReading &reading, QDeadlineTimer deadline)
    : previous(t_slicedQueueReading)
{
    reading.deadline = deadline;
    t_slicedQueueReading = &reading;
}

MkSlicedQueueReading::Scope::~Scope()
{
    t_slicedQueueReading = previous;
}

bool MkSlicedQueueReading::paused() const
{
    return pausedNow;
}

void MkSlicedQueueReading::clearPause()
{
    pausedNow = false;
}

void MkSlicedQueueReading::clear()
{
    queues.clear();
}

MkSlicedQueueReading *MkSlicedQueueReading::current()
{
    return t_slicedQueueReading;
}

bool MkSlicedQueueReading::isPausing()
{
    return t_slicedQueueReading && t_slicedQueueReading->pausedNow;
}

MkSlicedQueueReading::Progress &MkSlicedQueueReading::progress(const QIODevice *device, qint64 at)
{
    return queues[qMakePair(device, at)];
}

bool MkSlicedQueueReading::mustPause(int values, qint64 bytes) const
{
    // Pausing needs both a minimum of progress and an expired deadline; the default Forever
    // deadline never expires.
    return (values >= minValuesPerSlice || bytes >= minBytesPerSlice) && deadline.hasExpired();
}

void MkSlicedQueueReading::pause()
{
    pausedNow = true;
}
