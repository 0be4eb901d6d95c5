#ifndef MKLOG_H
#define MKLOG_H

#include "Msg.h"

#include <QByteArray>

// A log sink: something the log manager hands every record to, in its own
// thread. A sink that lives in another thread declares myMessageOutput as a
// Qt signal and takes the record in its own slot.
class MkLog
{
public:
    MkLog() = default;
    virtual ~MkLog() = default;

    virtual void myMessageOutput(Msg msg) = 0;
    // Puts what it took so far where a power cut leaves it (the disk), for a
    // line that must outlast one; false when some of it did not get there.
    // A sink that keeps nothing has nothing to put.
    virtual bool sync() { return true; }

    // The record as one line of UTF-8 text, after its time:
    // "2024-03-03 14:05:09.120 Warning: text\r\n"; a fatal record adds where
    // it came from: "... Fatal: text (file:line, function)\r\n".
    virtual QByteArray format(const Msg &msg) const;

    // "Debug", "Info", "Warning", "Critical" or "Fatal".
    static const char *levelName(int type);
    // The date and time that begins a log line: "2024-03-03 14:05:09.120".
    static QString timeText(const QDateTime &time);

private:
    MkLog(const MkLog &) = delete;
    MkLog &operator=(const MkLog &) = delete;
};

#endif // MKLOG_H
