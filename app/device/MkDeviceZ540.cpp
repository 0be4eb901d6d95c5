#include "MkDeviceZ540.h"

#include "MkLinkState.h"
#include "MkLogging.h"
#include "MkRecvCmdManager.h"

#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <thread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

MK_LOGGING_CATEGORY(MkDeviceZ540)

namespace {
using Clock = std::chrono::steady_clock;
// The end of a pause is slept out, not waited for with the event loop's
// timers, which wake a millisecond or more late: the timer waits for all
// but this much of it.
constexpr Clock::duration sleptOut = std::chrono::milliseconds(2);
// Bounds of the part of a pause waited out awake.
constexpr Clock::duration minWakeMargin = std::chrono::microseconds(20);
constexpr Clock::duration maxWakeMargin = std::chrono::microseconds(400);
// How often malformed replies are counted into the log (ms).
constexpr int replySecondMs = 1000;
// Refused frames warned about one by one before they are only counted.
constexpr int refusalsWarnedSingly = 10;
// Frames written back to back (no pause configured) before other events of
// the link thread get their turn.
constexpr int framesPerBurst = 64;
// What the link still writes when it is destroyed (ms).
constexpr int finishBound = 300;

bool acceptablePayload(const QByteArray &payload)
{
    if (payload.isEmpty())
        return false;
    if (payload.size() > MkDeviceZ540::MaxPayloadSize) {
        qCWarning(lcMk) << "payload of" << payload.size() << "bytes is too long for one frame, refused";
        return false;
    }
    return true;
}
} // namespace

MkDeviceZ540::MkDeviceZ540(QObject *parent)
    : MkDataPresentation(parent)
    , workerThread(new QThread)
    , pumpScheduled(false)
    , drainMs(DefaultDrainTimeout)
    , pauseTimer(new QTimer(this))
    , paused(false)
    , replySecond(new QTimer(this))
    , drainTimer(new QTimer(this))
    , waitingForDrain(false)
    , handedBytes(0)
    , takenAtWatch(0)
    , burst(0)
    , refusedFrames(0)
{
    pauseTimer->setSingleShot(true);
    pauseTimer->setTimerType(Qt::PreciseTimer);
    connect(pauseTimer, &QTimer::timeout, this, &MkDeviceZ540::pump);
    drainTimer->setSingleShot(true);
    connect(drainTimer, &QTimer::timeout, this, &MkDeviceZ540::slotDrainTimeout);
    replySecond->setInterval(replySecondMs);
    connect(replySecond, &QTimer::timeout, this, &MkDeviceZ540::endReplySecond);
    // Made here, not first in the link's thread, where the replies are checked.
    MkRecvCmdManager::getInstance();

    workerThread->setObjectName(QStringLiteral("MkDeviceZ540"));
    moveToThread(workerThread);
    setTransportMode(TcpClient);
    connect(workerThread, &QThread::started, this, [this]() {
#ifdef Q_OS_LINUX
        // The end of each pause is slept out to the microsecond, not to the
        // system's default slack of 50 us (2.5 % of a 2 ms pause).
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
        initSocket();
        if (socket())
            connect(socket(), &QTcpSocket::bytesWritten, this, &MkDeviceZ540::slotBytesWritten);
    });
    // The link's timers end in its own thread, however late a reply came.
    connect(workerThread, &QThread::finished, this, [this]() {
        pauseTimer->stop();
        drainTimer->stop();
        replySecond->stop();
    });
    connect(workerThread, &QThread::finished, this, &MkSession::unInitSocket);
    connect(this, &MkSession::sigLinkStateChanged, this, &MkDeviceZ540::slotLinkStateChanged,
            Qt::DirectConnection);
    workerThread->start(QThread::InheritPriority);
    // Payloads join the queue in the sender's thread, in the order emitted.
    connect(this, &MkDeviceZ540::writeDatagram, this, [this](const QByteArray &payload) { queuePayload(payload); },
            Qt::DirectConnection);
    connect(this, &MkDeviceZ540::writeJobDatagram, this,
            [this](const QByteArray &payload) { queuePayload(payload, true); }, Qt::DirectConnection);
}

MkDeviceZ540::~MkDeviceZ540()
{
    if (workerThread->isRunning() && QThread::currentThread() != workerThread)
        QMetaObject::invokeMethod(this, [this]() { finishWriting(); }, Qt::BlockingQueuedConnection);
    workerThread->quit();
    workerThread->wait();
    delete workerThread;
}

QByteArray MkDeviceZ540::buildFrame(const QByteArray &payload, quint16 sequence)
{
    const int length = payload.size() + 2;
    QByteArray frame;
    frame.reserve(payload.size() + 9);
    frame.append(char(0x02));
    frame.append(char(0xAA));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    frame.append(char(sequence & 0xFF));
    frame.append(char((sequence >> 8) & 0xFF));
    frame.append(payload);
    quint8 sum = 0;
    for (int i = 2; i < frame.size(); ++i)
        sum += quint8(frame.at(i));
    frame.append(char(sum));
    frame.append(char(0x55));
    frame.append(char(0x03));
    return frame;
}

int MkDeviceZ540::queuedFrames() const
{
    QMutexLocker locker(&queueMutex);
    return queue.size();
}

int MkDeviceZ540::dropQueued()
{
    QMutexLocker locker(&queueMutex);
    const int dropped = queue.size();
    queue.clear();
    return dropped;
}

int MkDeviceZ540::dropJobFrames()
{
    QMutexLocker locker(&queueMutex);
    const int before = queue.size();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const QueuedFrame &frame) { return frame.ofJob; }),
                queue.end());
    return before - queue.size();
}

void MkDeviceZ540::resetLink()
{
    const int dropped = dropQueued();
    if (dropped > 0)
        qCInfo(lcMk) << dropped << "queued frames dropped with the connection";
    QMetaObject::invokeMethod(this, &MkSession::resetConnection, Qt::QueuedConnection);
}

int MkDeviceZ540::drainTimeout() const
{
    return drainMs.load();
}

void MkDeviceZ540::setDrainTimeout(int ms)
{
    drainMs.store(qMax(1, ms));
}

void MkDeviceZ540::queuePayload(const QByteArray &payload, bool ofJob)
{
    if (!acceptablePayload(payload))
        return;
    // A payload made while the link is down, or for a connection that has
    // gone since, never reaches a later connection.
    const quint32 connection = connectionNumber();
    QueuedFrame frame{payload, isConnected() ? connection : 0, ofJob};
    {
        QMutexLocker locker(&queueMutex);
        if (queue.size() >= MaxQueuedFrames) {
            qCWarning(lcMk) << "link queue full," << queue.size() << "frames waiting - command"
                            << payload.left(2).toHex(' ') << "refused";
            return;
        }
        queue.enqueue(frame);
    }
    schedulePump();
}

void MkDeviceZ540::schedulePump()
{
    if (!pumpScheduled.exchange(true))
        QMetaObject::invokeMethod(this, &MkDeviceZ540::pump, Qt::QueuedConnection);
}

void MkDeviceZ540::pump()
{
    pumpScheduled = false;
    while (!pauseTimer->isActive() && !waitingForDrain) {
        if (isConnected() && socket() && socket()->bytesToWrite() > MaxSocketBacklog) {
            // Written on when the socket drains (slotBytesWritten).
            waitingForDrain = true;
            return;
        }
        if (paused) {
            bool refused = false;
            {
                QMutexLocker locker(&queueMutex);
                if (queue.isEmpty())
                    return;
                refused = !isConnected() || queue.head().connection != connectionNumber();
            }
            // A frame that is refused takes no time on the wire.
            if (!refused && !pauseOver())
                return;
        }
        QueuedFrame frame;
        int left = 0;
        {
            QMutexLocker locker(&queueMutex);
            if (queue.isEmpty())
                return;
            frame = queue.dequeue();
            left = queue.size();
        }
        if (left == SendWindow / 2 || left == 0)
            emit sigQueueHasRoom();
        if (!isConnected() || frame.connection != connectionNumber()) {
            refuseFrame(frame.payload);
            continue;
        }
        slotWriteDatagram(frame.payload);
        const int pause = framePause();
        if (pause > 0) {
            pauseAfterFrame(pause);
            return;
        }
        paused = false;
        if (++burst >= framesPerBurst) {
            burst = 0;
            schedulePump();
            return;
        }
    }
}

void MkDeviceZ540::slotWriteDatagram(QByteArray buf)
{
    if (!acceptablePayload(buf))
        return;
    if (!isConnected()) {
        refuseFrame(buf);
        return;
    }
    const int written = writeData(buildFrame(buf, MkLinkState::takeSequence()));
    // The pause runs from here: what follows the write (the trace, reading
    // the pause) is done within it.
    lastFrameAt = Clock::now();
    MkLinkState::traceFrame(written);
    handedBytes += written;
    if (!drainTimer->isActive())
        watchDrain();
}

void MkDeviceZ540::watchDrain()
{
    const qint64 pending = unacknowledgedBytes();
    if (pending == 0)
        return;
    takenAtWatch = handedBytes - pending;
    drainTimer->start(drainTimeout());
}

void MkDeviceZ540::pauseAfterFrame(int pause)
{
    // Counted from the end of the write (lastFrameAt): by then the frame is
    // on its way, so the next one cannot reach the controller sooner than a
    // pause after.
    pauseLength = std::chrono::milliseconds(pause);
    paused = true;
    // Back to the event loop between frames (replies, Stop); the pump then
    // waits for the rest of the pause.
    pauseTimer->start(0);
}

bool MkDeviceZ540::pauseOver()
{
    const Clock::time_point at = lastFrameAt + pauseLength;
    const Clock::duration left = at - Clock::now();
    if (left > sleptOut) {
        pauseTimer->start(int(std::chrono::duration_cast<std::chrono::milliseconds>(left - sleptOut).count()));
        return false;
    }
    waitUntil(at);
    return true;
}

void MkDeviceZ540::waitUntil(Clock::time_point at)
{
    if (Clock::now() >= at)
        return;
    // The system wakes a sleeper late (tens of microseconds on a quiet
    // machine, more in a virtual one), and every late wake would lengthen
    // the job: the sleep ends a margin early and the rest is waited out
    // awake, so the frame leaves as the pause ends, never before.
    const Clock::time_point wakeAt = at - wakeMargin;
    if (Clock::now() < wakeAt) {
        std::this_thread::sleep_until(wakeAt);
        adaptWakeMargin(Clock::now() - wakeAt);
    }
    while (Clock::now() < at)
        std::this_thread::yield();
}

void MkDeviceZ540::adaptWakeMargin(Clock::duration late)
{
    // Twice the running mean of how late the sleeps woke, within bounds: the
    // awake wait costs about the mean a frame. One wake that came very late
    // (the machine busy elsewhere) counts only as the longest margin.
    wakeLate += (std::min(late, maxWakeMargin) - wakeLate) / 8;
    wakeMargin = std::clamp<Clock::duration>(2 * wakeLate, minWakeMargin, maxWakeMargin);
}

int MkDeviceZ540::framePause()
{
    int pause = MkLinkState::cachedPause();
    if (pause == 0) {
        // Not read yet, or configured as 0: the file is read again each frame.
        pause = readPackSleep();
        MkLinkState::setCachedPause(pause);
    }
    return qMax(0, pause);
}

void MkDeviceZ540::refuseFrame(const QByteArray &payload)
{
    ++refusedFrames;
    if (refusedFrames <= refusalsWarnedSingly)
        qCWarning(lcMk) << "frame refused, controller not connected - command"
                        << payload.left(2).toHex(' ');
    if (refusedFrames == refusalsWarnedSingly)
        qCWarning(lcMk) << "further frames refused while not connected are counted";
    MkLinkState::traceFrame(0);
}

void MkDeviceZ540::slotLinkStateChanged(bool connected)
{
    if (connected) {
        replies.resetFlood();
        handedBytes = 0;
        takenAtWatch = 0;
        if (refusedFrames > 0) {
            qCWarning(lcMk) << refusedFrames << "frames were refused while not connected";
            refusedFrames = 0;
        }
        return;
    }
    // What waited for the lost connection is refused with it.
    drainTimer->stop();
    waitingForDrain = false;
    schedulePump();
}

void MkDeviceZ540::slotBytesWritten()
{
    const qint64 backlog = socket() ? socket()->bytesToWrite() : 0;
    if (waitingForDrain && backlog <= MaxSocketBacklog / 2) {
        waitingForDrain = false;
        pump();
    }
}

void MkDeviceZ540::slotDrainTimeout()
{
    const qint64 pending = unacknowledgedBytes();
    if (pending == 0)
        return;
    const qint64 taken = handedBytes - pending;
    if (taken > takenAtWatch) {
        // Taking bytes, however slowly: the controller is there.
        takenAtWatch = taken;
        drainTimer->start(drainTimeout());
        return;
    }
    qCWarning(lcMk) << "the controller stopped reading:" << pending << "bytes not taken within"
                    << drainTimeout() << "ms, link counted as lost";
    const int dropped = dropQueued();
    if (dropped > 0)
        qCInfo(lcMk) << dropped << "queued frames dropped with the connection";
    waitingForDrain = false;
    resetConnection();
}

void MkDeviceZ540::finishWriting()
{
    pauseTimer->stop();
    replySecond->stop();
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(finishBound);
    int dropped = 0;
    forever {
        QByteArray payload;
        {
            QMutexLocker locker(&queueMutex);
            if (queue.isEmpty())
                break;
            if (!isConnected() || queue.head().connection != connectionNumber()) {
                queue.dequeue();
                ++dropped;
                continue;
            }
            payload = queue.head().payload;
        }
        // The pause after each frame holds to the last one: a frame that
        // could only go out after the bound is not written.
        const Clock::time_point at = paused ? lastFrameAt + pauseLength : Clock::now();
        if (at > deadline)
            break;
        waitUntil(at);
        {
            QMutexLocker locker(&queueMutex);
            if (queue.isEmpty())
                break;
            queue.dequeue();
        }
        slotWriteDatagram(payload);
        const int pause = framePause();
        paused = pause > 0;
        pauseLength = std::chrono::milliseconds(pause);
    }
    const int left = dropped + dropQueued();
    if (left > 0)
        qCWarning(lcMk) << left << "queued frames not written, the link is closing";
    const qint64 spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (socket() && socket()->bytesToWrite() > 0)
        socket()->waitForBytesWritten(int(qMax<qint64>(1, finishBound - spent)));
    drainTimer->stop();
}

QList<MkReplyGate::Reply> MkDeviceZ540::takeReplies()
{
    return replies.takeWaiting();
}

void MkDeviceZ540::receiveData(const QByteArray &chunk)
{
    if (replies.take(chunk))
        emit sigRepliesWaiting();
    countingReplies();
}

void MkDeviceZ540::receiveStray(int runs, const QByteArray &example)
{
    replies.takeStray(runs, example);
    countingReplies();
}

void MkDeviceZ540::countingReplies()
{
    if (!replySecond->isActive())
        replySecond->start();
}

void MkDeviceZ540::endReplySecond()
{
    const MkReplyGate::Second second = replies.endSecond();
    if (second.isQuiet()) {
        replySecond->stop();
        return;
    }
    if (second.malformed == 1)
        qCWarning(lcMk).noquote() << "malformed reply from the controller:" << second.example;
    else if (second.malformed > 1)
        qCWarning(lcMk).noquote() << second.malformed << "malformed replies from the controller in the last second, e.g."
                                  << second.example;
    if (second.merged > 0)
        qCInfo(lcMk) << second.merged << "replies merged into one of their command still waiting in the last second";
    if (second.flood) {
        qCWarning(lcMk) << "the controller keeps sending malformed replies (more than" << MkReplyGate::FloodLimit
                        << "a second for" << MkReplyGate::FloodSeconds << "s): connection dropped";
        resetLink();
    }
}
