#ifndef MKLINKFLOODBENCH_H
#define MKLINKFLOODBENCH_H

#include <QString>

// The controller link against a peer on the loopback interface of its own
// (MkLoopbackPeer): the gaps between frames as the system received them,
// and what a flood of malformed replies costs the program.
class MkLinkFloodBench
{
public:
    struct Gaps
    {
        int frames = 0;
        double closestMs = -1;   // the two frames closest together
        // Pairs of frames with one receive time: the peer read them late and
        // the system had merged them; their gap is not measured.
        int merged = 0;
        double sendSeconds = -1; // from the first frame to the last
        double pausesSeconds = -1; // (frames - 1) x pause
    };
    // frames point packets through a bare link with the pause pauseMs.
    static bool gaps(const QString &programFolder, int frames, int pauseMs, Gaps *result, QString *error);

    struct Flood
    {
        double seconds = 0;
        double floodedMb = 0;      // replies the peer sent
        double memoryRiseMb = -1;  // peak resident memory during the flood above that before it
        qint64 logBytes = -1;      // the log's growth
        double longestBeatMs = -1; // the GUI thread's longest time between two 20 ms timer ticks
        int drops = 0;             // connections the link dropped for the flood
    };
    // Seconds of cut-short mark-done replies at the link's full rate,
    // against the mark device with the log manager and its file, as the
    // program has them.
    static bool flood(const QString &programFolder, int seconds, Flood *result, QString *error);
};

#endif // MKLINKFLOODBENCH_H
