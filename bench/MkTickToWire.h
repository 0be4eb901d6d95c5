#ifndef MKTICKTOWIRE_H
#define MKTICKTOWIRE_H

#include "MkAbstractMarkDevice.h"

#include <QString>
#include <QThread>

#include <atomic>

#include <functional>

class MkFakeController;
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
        double requestCpuMs = -1;  // the CPU time of the request on the calling thread
    };

    // The controller runs in a thread of its own so that its arrival times
    // are not held up by the marking thread. packSleep is the pause after
    // each frame (ms) written to ipConfig.ini. store, when given, stores
    // what each job takes before its first frame, as the program does.
    static bool measure(MkShapeManager *document, const QString &programFolder, int runs, int packSleep,
                        QList<Result> *results, QString *error,
                        const MkAbstractMarkDevice::BeforeSend &store = MkAbstractMarkDevice::BeforeSend());
    struct Sending
    {
        double seconds = -1;       // from the mark request to the last frame at the controller
        double framesSeconds = -1; // from the first frame of the mark to the last, at the controller
        quint64 points = 0;        // received by the controller
        int frames = 0;
        double linkCpuUs = -1;     // CPU time of the link's thread per frame
        bool whole = false;        // false: stopped at the time limit
    };
    // The link's real rate: one whole mark with the pause packSleep (ms)
    // after each frame, timed to the last frame the controller receives; a
    // mark still sending after limitMs is stopped and *sending tells how
    // far it came.
    static bool sendWhole(MkShapeManager *document, const QString &programFolder, int packSleep, int limitMs,
                          Sending *sending, QString *error);
    // One whole mark through the controller listening on port (in another
    // process, so that only the program's memory counts), to its mark done.
    // *points receives the points marked.
    static bool markWhole(MkShapeManager *document, const QString &programFolder, quint16 port, quint64 *points,
                          QString *error);

    // The fake controller on loopback in a thread of its own, so that its
    // arrival times are not held up by the marking thread: when the first
    // work-mode-1 frame, the first point packet and the last payload came
    // since forget (steady-clock ticks, 0: none yet). It keeps nothing else
    // of what it receives; with answers, it answers each mark done at once.
    class Controller
    {
    public:
        explicit Controller(bool answers);
        ~Controller();
        bool isListening() const;
        quint16 port() const;
        void forget();
        // Milliseconds since the last payload came.
        double quietMs() const;

        std::atomic<qint64> firstFrame{0};
        std::atomic<qint64> firstPoints{0};
        std::atomic<qint64> lastPayload{0};

    private:
        QThread thread;
        MkFakeController *controller;
        bool listening = false;
    };

    // ipConfig.ini of the program folder pointing the link at the fake
    // controller on port, with the pause packSleep (ms) after each frame.
    static bool writeLinkConfig(const QString &programFolder, quint16 port, int packSleep, QString *error);
    // Runs an event loop as the program does, so that calls queued from
    // other threads are served as they come, until condition holds (looked
    // at every millisecond) or ms have passed; whether it holds.
    static bool waitFor(const std::function<bool()> &condition, int ms);
};

#endif // MKTICKTOWIRE_H
