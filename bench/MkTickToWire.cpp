#include "MkTickToWire.h"

#include "MkDeviceZ540.h"
#include "MkDeviceZ540Mark.h"
#include "MkCmdMarkDone.h"
#include "MkFakeController.h"
#include "MkLinkState.h"
#include "MkMarkDeviceMap.h"
#include "MkRecvCmdManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

typedef std::chrono::steady_clock Clock;

// Counts only the calling thread's CPU time in milliseconds, so time spent blocked or on other
// threads is left out.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

// answers true sets a mark duration of 1 so marks are answered promptly. False turns the mark-done
// answer off, which suits measure because it stops each mark itself.
MkTickToWire::Controller::Controller(bool answers)
    : controller(new MkFakeController)
{
    if (answers)
        controller->setMarkDuration(1);
    else
        controller->setAnswerMarkDone(false);
    controller->moveToThread(&thread);
    thread.start();
    // Blocking on the controller's thread, so listening is set before the constructor goes on.
    QMetaObject::invokeMethod(controller, [this]() { listening = controller->listen(); }, Qt::BlockingQueuedConnection);
    // The direct connection runs the lambda on the controller thread as each payload arrives,
    // which is why the stamps are atomics. Each compare_exchange replaces only a zero, so after
    // forget only the first matching payload is stamped. Records are cleared on every payload, so
    // nothing builds up.
    QObject::connect(controller, &MkFakeController::payloadReceived, controller,
                     [this](const QByteArray &payload) {
                         const qint64 now = Clock::now().time_since_epoch().count();
                         lastPayload = now;
                         qint64 none = 0;
                         if (payload.startsWith(QByteArray::fromHex("801101")))
                             firstFrame.compare_exchange_strong(none, now);
                         none = 0;
                         if (payload.startsWith(QByteArray::fromHex("8001")))
                             firstPoints.compare_exchange_strong(none, now);
                         controller->clearRecords();
                     },
                     Qt::DirectConnection);
}

MkTickToWire::Controller::~Controller()
{
    MkFakeController *gone = controller;
    // The controller is deleted on its own thread and waited for, and only then is the thread
    // stopped.
    QMetaObject::invokeMethod(gone, [gone]() { delete gone; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

bool MkTickToWire::Controller::isListening() const
{
    return listening;
}

quint16 MkTickToWire::Controller::port() const
{
    return controller->port();
}

void MkTickToWire::Controller::forget()
{
    // Zero means not yet seen; call this before each trigger, or the waits see the previous mark's
    // stamps.
    firstFrame = 0;
    firstPoints = 0;
}

double MkTickToWire::Controller::quietMs() const
{
    // With nothing received, lastPayload is 0 and the result is the time since the clock's epoch,
    // so a fresh controller already counts as quiet.
    return msBetween(Clock::time_point(Clock::duration(lastPayload.load())), Clock::now());
}

bool MkTickToWire::waitFor(const std::function<bool()> &condition, int ms)
{
    // A condition that already holds returns at once without running a loop. Otherwise it is
    // checked every millisecond until it holds or more than ms milliseconds have passed, and the
    // last check is returned.
    if (condition())
        return true;
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        met = condition();
        if (met || timer.elapsed() > ms)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return met;
}

bool MkTickToWire::writeLinkConfig(const QString &programFolder, quint16 port, int packSleep, QString *error)
{
    QFile config(programFolder + QStringLiteral("/ipConfig.ini"));
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ipConfig.ini");
        return false;
    }
    config.write(QStringLiteral("[ip]\r\nip=127.0.0.1\r\nport=%1\r\n[opt]\r\nmsleep=100\r\npackSleep=%2")
                     .arg(port)
                     .arg(packSleep)
                     .toLatin1());
    config.close();
    return true;
}

bool MkTickToWire::measure(MkShapeManager *document, const QString &programFolder, int runs, int packSleep,
                           QList<Result> *results, QString *error, const MkAbstractMarkDevice::BeforeSend &store)
{
    // No mark-done answers here: each mark is stopped once its first points arrive.
    Controller controller(false);
    bool ok = controller.isListening();
    if (!ok)
        *error = QStringLiteral("the fake controller does not listen");

    ok = ok && writeLinkConfig(programFolder, controller.port(), packSleep, error);
    // The link keeps the pause it read last; this file may set another.
    if (ok)
        MkLinkState::setCachedPause(0);

    // One device marks every run, as the repeat timer does; each mark is
    // stopped once its first point packet has arrived. The first mark is not
    // a repeat and is not counted.
    MkDeviceZ540Mark *device = ok ? new MkDeviceZ540Mark : nullptr;
    if (ok && !waitFor([device]() { return device->isLinkUp(); }, 5000)) {
        *error = QStringLiteral("the link did not connect");
        ok = false;
    }
    if (ok) {
        device->setShapeManager(document);
        device->setBeforeSend(store);
    }
    for (int run = -1; ok && run < runs; ++run) {
        // A repeat tick comes on a quiet link: the controller has taken
        // every frame before it (nothing arrived for 20 ms).
        const auto quiet = [&]() {
            return !device->isBusy() && device->link()->queuedFrames() == 0 && controller.quietMs() >= 20;
        };
        if (!waitFor(quiet, 10000)) {
            *error = QStringLiteral("the link did not quieten");
            ok = false;
            break;
        }
        controller.forget();

        // requestMs and requestCpuMs cover only the triggerMark call on this thread; the frame
        // times run from tick to the controller's stamps.
        const Clock::time_point tick = Clock::now();
        const double cpuBefore = threadCpuMs();
        device->triggerMark();
        const double requestCpu = threadCpuMs() - cpuBefore;
        const Clock::time_point requested = Clock::now();
        if (!waitFor([&]() { return controller.firstPoints.load() != 0; }, 60000)) {
            *error = QStringLiteral("no point packet arrived");
            ok = false;
            break;
        }
        device->stopMark();
        if (run < 0)
            continue;
        Result result;
        result.requestMs = msBetween(tick, requested);
        result.requestCpuMs = requestCpu;
        result.firstFrameMs = msBetween(tick, Clock::time_point(Clock::duration(controller.firstFrame.load())));
        result.firstPointsMs = msBetween(tick, Clock::time_point(Clock::duration(controller.firstPoints.load())));
        results->append(result);
    }
    // Dropping the device ends its link.
    delete device;
    return ok;
}

bool MkTickToWire::sendWhole(MkShapeManager *document, const QString &programFolder, int packSleep, int limitMs,
                             Sending *sending, QString *error)
{
    // A controller of its own instead of Controller, because this run counts every frame and point
    // and watches markDoneSent.
    QThread controllerThread;
    auto *controller = new MkFakeController;
    controller->setMarkDuration(1);
    controller->moveToThread(&controllerThread);
    controllerThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(controller, [&]() { listening = controller->listen(); }, Qt::BlockingQueuedConnection);
    const quint16 port = controller->port();

    std::atomic<qint64> firstPayload{0};
    std::atomic<qint64> lastPayload{0};
    std::atomic<bool> timing{false};
    std::atomic<int> frames{0};
    std::atomic<quint64> points{0};
    std::atomic<bool> done{false};
    QObject::connect(controller, &MkFakeController::payloadReceived, controller,
                     [&](const QByteArray &payload) {
                         // firstPayload is stamped only once timing is on, so frames sent while
                         // the link connects are not timed.
                         lastPayload = Clock::now().time_since_epoch().count();
                         if (timing && firstPayload == 0)
                             firstPayload = lastPayload.load();
                         ++frames;
                         // Each payload with this prefix adds (size − 2) / 4 points: a 10-byte
                         // payload adds 2.
                         if (payload.startsWith(QByteArray::fromHex("8001")))
                             points += quint64(payload.size() - 2) / 4;
                         // It keeps nothing of what it received.
                         if (frames % 256 == 0)
                             controller->clearRecords();
                     },
                     Qt::DirectConnection);
    QObject::connect(controller, &MkFakeController::markDoneSent, controller, [&](quint32) { done = true; },
                     Qt::DirectConnection);

    bool ok = listening;
    if (!ok)
        *error = QStringLiteral("the fake controller does not listen");
    ok = ok && writeLinkConfig(programFolder, port, packSleep, error);
    if (ok)
        MkLinkState::setCachedPause(0);
    MkDeviceZ540Mark *device = ok ? new MkDeviceZ540Mark : nullptr;
    if (ok && !waitFor([device]() { return device->isLinkUp(); }, 5000)) {
        *error = QStringLiteral("the link did not connect");
        ok = false;
    }
    if (ok) {
        device->setShapeManager(document);
        auto linkCpu = [device]() {
            double seconds = 0;
            // Runs clock_gettime on the link object's thread and blocks until it returns, so the
            // value is that thread's CPU seconds.
            QMetaObject::invokeMethod(device->link(), [&seconds]() {
                timespec t{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                seconds = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
            }, Qt::BlockingQueuedConnection);
            return seconds;
        };
        const double cpuBefore = linkCpu();
        const int framesBefore = frames;
        // points is reset just before the trigger; frames is compared against framesBefore
        // instead.
        points = 0;
        const Clock::time_point start = Clock::now();
        timing = true;
        device->triggerMark();
        // whole is false if no mark-done arrives within limitMs; that mark is then stopped.
        sending->whole = waitFor([&]() { return done.load(); }, limitMs);
        if (!sending->whole)
            device->stopMark();
        // seconds runs from the trigger to the last payload; framesSeconds from the first timed
        // payload to the last.
        sending->seconds = std::chrono::duration<double>(Clock::time_point(Clock::duration(lastPayload.load())) - start).count();
        sending->frames = frames - framesBefore;
        sending->framesSeconds = std::chrono::duration<double>(Clock::duration(lastPayload.load() - firstPayload.load())).count();
        sending->points = points;
        // The queue is drained before the link's CPU time is read again, so that time covers every
        // frame. 0.02 s over 1000 frames gives 20 µs per frame.
        waitFor([device]() { return device->link()->queuedFrames() == 0; }, 60000);
        if (sending->frames > 0)
            sending->linkCpuUs = (linkCpu() - cpuBefore) * 1e6 / sending->frames;
    }
    delete device;
    // Deleted on the controller thread before that thread is stopped.
    QMetaObject::invokeMethod(controller, [controller]() { delete controller; }, Qt::BlockingQueuedConnection);
    controllerThread.quit();
    controllerThread.wait();
    return ok;
}

// The controller is not created here; port must be one that is already listening.
bool MkTickToWire::markWhole(MkShapeManager *document, const QString &programFolder, quint16 port, quint64 *points,
                             QString *error)
{
    if (!writeLinkConfig(programFolder, port, 0, error))
        return false;

    // The mark-done reply reaches the device through the registry, as in the program.
    static MkCmdMarkDone markDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
    MkMarkDeviceMap::getInstance();
    auto *device = static_cast<MkDeviceZ540Mark *>(createMarkDevice("device_z540"));
    bool ok = true;
    if (!device || !waitFor([device]() { return device->isLinkUp(); }, 5000)) {
        *error = QStringLiteral("the link did not connect");
        ok = false;
    } else {
        device->setShapeManager(document);
        bool done = false;
        // The mark counts as done once sigMarkDurationTime has fired and the device is idle.
        // pointsBuilt is read even when the wait times out.
        QObject::connect(device, &MkAbstractMarkDevice::sigMarkDurationTime, [&done](int) { done = true; });
        device->triggerMark();
        if (!waitFor([&]() { return done && device->isIdle(); }, 120000)) {
            *error = QStringLiteral("the mark was not done");
            ok = false;
        }
        *points = device->pointsBuilt();
    }
    // The device is removed from the map under the name it was created with.
    if (device)
        removeMarkDevice("device_z540");
    return ok;
}
