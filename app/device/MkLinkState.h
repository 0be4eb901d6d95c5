#ifndef MKLINKSTATE_H
#define MKLINKSTATE_H

#include <QtGlobal>

// What the controller link keeps for the whole process: the frame sequence
// counter, the pause read from ipConfig.ini and the frame trace. Only the
// link's worker thread uses them while a link runs; the setters are for tests.
class MkLinkState
{
public:
    // The sequence number of the next frame; the counter then moves on,
    // wrapping from 65535 to 0.
    static quint16 takeSequence();
    static quint16 sequence();
    static void setSequence(quint16 sequence);

    // The pause after each frame in milliseconds; 0 means not read yet.
    static int cachedPause();
    static void setCachedPause(int milliseconds);

    // Appends the trace line of one written frame to "log/write_record.txt"
    // in the program folder, when the program runs with the debug option.
    static void traceFrame(qint64 written);

private:
    MkLinkState() = delete;
};

#endif // MKLINKSTATE_H
