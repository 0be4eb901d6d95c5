#ifndef MKVALUEJOURNALBENCH_H
#define MKVALUEJOURNALBENCH_H

#include <QString>

// What keeping device values on the disk before their "ok" costs: how many
// values a second a device that waits for each "ok" is answered (a
// datagram source on loopback), with the journal and without it; and what
// the journal's marker adds to a store of the job (a job file replaced
// with and without it), in a folder of the disk the program folder is on.
class MkValueJournalBench
{
public:
    struct Result
    {
        double answeredPerSecond = 0;
        double answeredPerSecondWithout = 0;
        double storeMs = 0;        // median of the job file's replacement alone
        double storeMarkedMs = 0;  // with the journal's marker before its rename
    };
    static bool run(const QString &folder, double seconds, Result *result, QString *error);
};

#endif // MKVALUEJOURNALBENCH_H
