#ifndef MKFAKEFRAMEPARSER_H
#define MKFAKEFRAMEPARSER_H

#include <QByteArray>
#include <QList>
#include <QStringList>

// One frame as the controller receives it.
struct MkFakeFrame
{
    quint16 sequence = 0;
    QByteArray payload;
};

// Reads the program's frames out of a TCP stream the way the controller does:
// 02 AA, length L (little-endian, counts the sequence number and the
// payload), sequence, payload, checksum (sum of the length, sequence and
// payload bytes), 55 03. A frame with a bad header, length, checksum or
// trailer is rejected, the reason is kept, and reading resumes at the next
// 02 AA.
class MkFakeFrameParser
{
public:
    // Adds bytes from the stream; returns the frames they complete.
    QList<MkFakeFrame> feed(const QByteArray &bytes);
    // The reasons of the frames rejected since the last call.
    QStringList takeErrors();
    // Bytes kept for a frame that has not arrived whole yet.
    int pendingBytes() const;
    void clear();

private:
    // Where the next 02 AA at or after from starts, else the end (keeping a
    // last 02).
    int nextHeader(int from) const;

    QByteArray buffer;
    QStringList errors;
};

#endif // MKFAKEFRAMEPARSER_H
