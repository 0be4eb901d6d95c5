#ifndef MKTICKTOWIRE_H
#define MKTICKTOWIRE_H

#include <QString>

class MkShapeManager;

// Times what one repeat-timer tick sets off for a job on a real link: from
// the mark request to the first frame (work mode 1) and to the first point
// packet arriving at the fake controller on the loopback interface.
class MkTickToWire
{
public:
    struct Result
    {
        double firstFrameMs = -1;
        double firstPointsMs = -1;
        double requestMs = -1;  // the mark request itself: graph, paths and queuing every packet
    };

    // The controller runs in a thread of its own so that its arrival times
    // are not held up by the marking thread. packSleep is the pause after
    // each frame (ms) written to ipConfig.ini.
    static bool measure(MkShapeManager *document, const QString &programFolder, int runs, int packSleep,
                        QList<Result> *results, QString *error);
    // One whole mark through the controller listening on port (in another
    // process, so that only the program's memory counts), to its mark done.
    // *points receives the points marked.
    static bool markWhole(MkShapeManager *document, const QString &programFolder, quint16 port, quint64 *points,
                          QString *error);
};

#endif // MKTICKTOWIRE_H
