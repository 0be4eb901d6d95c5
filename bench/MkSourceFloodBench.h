#ifndef MKSOURCEFLOODBENCH_H
#define MKSOURCEFLOODBENCH_H

#include <QString>

class QApplication;

// The program as it starts, in a child process (this benchmark again),
// marking a named job whose text is fed by a TCP-server source, while eight
// peers on loopback flood that source with frames as fast as the system
// takes them: what the flood costs the program and whether it still marks
// and ends on SIGTERM.
class MkSourceFloodBench
{
public:
    struct Result
    {
        double seconds = 0;
        double floodedMb = 0;       // frames the peers sent
        double memoryRiseMb = -1;   // the program's peak resident memory during the flood above that before it
        qint64 logBytes = -1;       // the log's growth during the flood
        double longestStallMs = -1; // the GUI thread's longest time between two ticks of a 20 ms timer
        double markQuietMs = -1;    // one Mark of the one-item job, to rest again, before the flood
        double markFloodMs = -1;    // the same during the flood
        double sigtermMs = -1;      // from SIGTERM, the flood still running, to the program's end
        qint64 jobBytes = -1;       // the job file before the flood
        qint64 jobBytesAfter = -1;  // and as SIGTERM saved it
        bool ended = false;         // ended normally, exit code 0
    };
    static bool run(int seconds, Result *result, QString *error);

    // The child's side: the program in folder, its source listening on port;
    // it answers the lines "mark", "start" (the stall measure) and "report"
    // on its standard input.
    static int child(QApplication &app, const QString &folder, quint16 port);
};

#endif // MKSOURCEFLOODBENCH_H
