#ifndef MKREPLYGATE_H
#define MKREPLYGATE_H

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

// Stands between the controller's replies, read and checked in the link's
// thread, and the GUI thread that acts on them, so that no controller can
// make the program queue work or memory without bound:
// - a whole reply of a command that has a handler waits for the GUI thread;
//   one that comes while a reply of its command still waits takes that one's
//   place and adds to its count, so at most one reply of each command waits;
// - a reply of a command without a handler is dropped;
// - a malformed reply (too short for its command) and each run of bytes that
//   start no reply are counted; endSecond gives the count and the first of
//   them once a second, for one log line;
// - more than FloodLimit of them a second, FloodSeconds seconds running,
//   and endSecond says the connection is to be dropped.
// take, takeStray, endSecond and resetFlood belong to the link's thread;
// takeWaiting may be called from any thread.
class MkReplyGate
{
public:
    // Malformed replies a second that count as a flood.
    static constexpr int FloodLimit = 100;
    // Seconds of flood in a row after which the connection is dropped.
    static constexpr int FloodSeconds = 3;

    struct Reply
    {
        // The command byte, then its data and the checksum byte.
        QByteArray data;
        // The replies it stands for: itself and those merged into it.
        int count = 1;
    };

    // What one second brought.
    struct Second
    {
        int malformed = 0;
        // The first malformed reply of the second, for the log.
        QString example;
        // Replies merged into one that still waited.
        int merged = 0;
        // The last of FloodSeconds seconds in a row with more than FloodLimit
        // malformed replies: the connection is to be dropped.
        bool flood = false;

        bool isQuiet() const { return malformed == 0 && merged == 0; }
    };

    // Takes one reply cut out of the stream. True when the GUI thread must
    // be told that replies wait: none waited since it last took them.
    bool take(const QByteArray &reply);
    // Runs of bytes that start no reply; example holds the first bytes of
    // the first run.
    void takeStray(int runs, const QByteArray &example);
    // The counts since the last call, which start again from nothing.
    Second endSecond();
    // Seconds of flood are counted afresh (a new connection).
    void resetFlood();

    // The replies waiting, in the order their commands first came.
    QList<Reply> takeWaiting();
    int waitingCount() const;

    // "02 aa 05 ..." for the log: the first bytes in hex, "..." when there are more.
    static QString hexExample(const QByteArray &bytes);

private:
    mutable QMutex mutex;
    QList<Reply> waiting;
    bool told = false;

    // The link's thread only.
    Second current;
    int floodRun = 0;
};

#endif // MKREPLYGATE_H
