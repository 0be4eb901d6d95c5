#ifndef MKTHREADTIMES_H
#define MKTHREADTIMES_H

#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

// The calling thread's time as the kernel's scheduler counts it: on a CPU,
// and runnable but waiting for one (the share a loaded machine takes).
// Whatever else of the wall time passed, the thread was blocked: in its
// event loop's poll, asleep or waiting for another thread. Read from
// /proc/thread-self/schedstat; known() is false where the kernel keeps no
// such count.
//     const MkThreadTimes before = MkThreadTimes::now();
//     ... work ...
//     const qint64 queuedNs = MkThreadTimes::now().queuedNs - before.queuedNs;
struct MkThreadTimes
{
    qint64 cpuNs = 0;
    qint64 queuedNs = 0;

    bool known() const { return cpuNs > 0; }

    static MkThreadTimes now()
    {
        MkThreadTimes times;
        const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return times;
        char text[128] = {};
        const ssize_t got = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (got <= 0)
            return times;
        char *end = nullptr;
        const long long cpu = std::strtoll(text, &end, 10);
        const long long queued = std::strtoll(end, nullptr, 10);
        times.cpuNs = cpu;
        times.queuedNs = queued;
        return times;
    }
};

#endif // MKTHREADTIMES_H
