#ifndef MKLOGREPEATS_H
#define MKLOGREPEATS_H

#include "Msg.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// Holds back a message repeated from one place, so that a misbehaving peer
// cannot fill the log: the first goes out, the ones after it within a second
// are counted, and at most once a second one record says how many there were,
// with the text of the last:
//     Warning: the controller stopped reading (412 more like it in 1.0 s)
// A record at Info level or above repeats only an identical one: same
// category, level, line of code and text, so every serial number marked and
// every code refused keeps its own line. A Debug record also repeats one
// whose text differs only in its numbers. (Qt's own messages carry no line:
// category, level and text.) Fatal messages always go out. Code that may
// log a flood of different texts bounds it where it logs (counts, once a
// second). Times are in milliseconds of one steady clock; not thread-safe.
class MkLogRepeats
{
public:
    static constexpr qint64 windowMs = 1000;

    enum Admission {
        Write,      // goes out now
        Count,      // counted
        FirstCount  // counted, the first held back since its place last wrote
    };
    Admission admit(const Msg &msg, qint64 nowMs);

    // The count records due at nowMs, or every one held when flushing.
    QList<Msg> takeDue(qint64 nowMs, bool flush = false);
    // Milliseconds until the next count record is due; -1 when none is held.
    qint64 nextDueIn(qint64 nowMs) const;

private:
    struct Place
    {
        qint64 since = 0; // when it last wrote
        int held = 0;
        Msg last;
    };

    static QByteArray placeOf(const Msg &msg);
    void forgetQuietPlaces(qint64 nowMs);

    QHash<QByteArray, Place> places;
};

#endif // MKLOGREPEATS_H
