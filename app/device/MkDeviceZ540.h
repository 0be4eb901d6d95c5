#ifndef MKDEVICEZ540_H
#define MKDEVICEZ540_H

#include "MkDataPresentation.h"
#include "MkReplyGate.h"

#include <QMutex>
#include <QQueue>

#include <atomic>
#include <chrono>

class QThread;
class QTimer;

// The controller link of the Z540 mark device. It runs in a worker thread of
// its own: payloads emitted with writeDatagram join a bounded queue and are
// framed and written there, each frame followed by the configured pause.
// The controller's replies are read and checked there too (MkReplyGate):
// at most one reply of each command waits for the GUI thread, which
// sigRepliesWaiting tells once until it takes them with takeReplies;
// malformed replies are counted and logged once a second, and a controller
// that keeps sending them is dropped and connected again.
//
// The pause is a floor: no frame is written less than a pause after the
// write of the one before ended, so the controller never gets two frames
// closer than that (the socket sends each write at once, see MkSession). A
// frame waiting when the pause ends is written at once, without going
// through the event loop, so a job of n frames takes n pauses and the time
// of n writes; a late frame is never made up for by shortening later pauses.
//
// Frames are written only while the socket drains: when the controller stops
// reading, writing waits. A controller that takes bytes, however few, is
// waited for; only when it has taken none of what was written for the
// whole drain timeout does the connection count as lost, is reset and
// connects again.
class MkDeviceZ540 : public MkDataPresentation
{
    Q_OBJECT

public:
    // The largest payload a frame can carry (its 16-bit length also counts
    // the 2 bytes of the sequence number).
    static constexpr int MaxPayloadSize = 0xFFFF - 2;
    // Frames a sender keeps queued at most; sigQueueHasRoom asks for more
    // when half of them are written.
    static constexpr int SendWindow = 256;
    // Frames the queue holds at most; a payload beyond is refused.
    static constexpr int MaxQueuedFrames = 4 * SendWindow;
    // Bytes the socket may hold unsent before writing waits for it to drain.
    static constexpr qint64 MaxSocketBacklog = 256 * 1024;
    // How long written bytes may wait without the controller taking any (ms).
    static constexpr int DefaultDrainTimeout = 5000;

    // The link moves itself into its worker thread; a link with a parent
    // cannot move, so the device passes none.
    explicit MkDeviceZ540(QObject *parent = nullptr);
    // Writes what is still queued, each frame after its pause, for at most
    // a short bound; the frames left are dropped and counted in the log.
    // Then ends the thread.
    ~MkDeviceZ540() override;

    // 02 AA, length, sequence, payload, checksum, 55 03 (little-endian).
    static QByteArray buildFrame(const QByteArray &payload, quint16 sequence);

    // Frames waiting to be written (any thread).
    int queuedFrames() const;
    // Forgets every frame not written yet and returns how many (any thread).
    int dropQueued();
    // Forgets the frames of a job (writeJobDatagram) not written yet, and
    // only those: what was queued beside them (the parameters, a work mode)
    // still goes out. Returns how many (any thread).
    int dropJobFrames();
    // Drops the queue and the connection (any thread); the link connects again.
    void resetLink();

    int drainTimeout() const;
    void setDrainTimeout(int ms);

    // The replies waiting for the GUI thread, each with the count of those
    // merged into it (any thread).
    QList<MkReplyGate::Reply> takeReplies();

signals:
    // A payload to be framed and sent to the controller.
    void writeDatagram(QByteArray buf);
    // The same for a frame of a job, which a stop may drop (dropJobFrames).
    void writeJobDatagram(QByteArray buf);
    // Replies wait to be taken (takeReplies); emitted in the link's thread,
    // once until they are taken.
    void sigRepliesWaiting();
    // The queue has room for half a send window again, or is empty.
    void sigQueueHasRoom();

public slots:
    // Frames and writes one payload now (link thread).
    void slotWriteDatagram(QByteArray buf);

protected:
    void receiveData(const QByteArray &chunk) override;
    void receiveStray(int runs, const QByteArray &example) override;

private:
    struct QueuedFrame
    {
        QByteArray payload;
        // The connection the payload was meant for; 0 while there was none.
        quint32 connection;
        bool ofJob;
    };

    void queuePayload(const QByteArray &payload, bool ofJob = false);
    void schedulePump();
    void pump();
    int framePause();
    // Starts the pause after the frame just written.
    void pauseAfterFrame(int pause);
    // Whether the pause after the last frame is over: false while the timer
    // waits for the most of it, true once it has passed (the rest slept out).
    bool pauseOver();
    // Returns at the time given, sleeping most of the way.
    void waitUntil(std::chrono::steady_clock::time_point at);
    void adaptWakeMargin(std::chrono::steady_clock::duration late);
    // Counts what arrived since the last call: logs malformed replies,
    // drops a connection that floods.
    void endReplySecond();
    void countingReplies();
    void refuseFrame(const QByteArray &payload);
    void slotLinkStateChanged(bool connected);
    void slotBytesWritten();
    // Watches what the controller takes of the bytes written.
    void watchDrain();
    void slotDrainTimeout();
    void finishWriting();

    QThread *workerThread;
    mutable QMutex queueMutex;
    QQueue<QueuedFrame> queue;
    std::atomic<bool> pumpScheduled;
    std::atomic<int> drainMs;
    // Link thread only.
    QTimer *pauseTimer;
    // Whether the last frame was followed by a pause, how long, and when
    // its writing ended.
    bool paused;
    std::chrono::steady_clock::duration pauseLength;
    std::chrono::steady_clock::time_point lastFrameAt;
    // How late the pause's sleeps woke, on average, and the part of a pause
    // waited out awake because of it.
    std::chrono::steady_clock::duration wakeLate = std::chrono::microseconds(50);
    std::chrono::steady_clock::duration wakeMargin = std::chrono::microseconds(100);
    MkReplyGate replies;
    QTimer *replySecond;
    QTimer *drainTimer;
    bool waitingForDrain;
    // Bytes written on the current connection, and how many of them the
    // controller had taken when the drain timer was last started.
    qint64 handedBytes;
    qint64 takenAtWatch;
    int burst;
    // Frames refused since the link went down.
    int refusedFrames;
};

#endif // MKDEVICEZ540_H
