#ifndef MKRESIDENTMEMORY_H
#define MKRESIDENTMEMORY_H

#include <QByteArray>
#include <QFile>
#include <QString>

// The resident memory of a process in KiB (this one by default), -1 when it
// is gone or the system does not say.
inline qint64 mkResidentKb(qint64 pid = -1)
{
    QFile status(pid < 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

#endif // MKRESIDENTMEMORY_H
