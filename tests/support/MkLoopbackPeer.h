#ifndef MKLOOPBACKPEER_H
#define MKLOOPBACKPEER_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A controller stand-in on the loopback interface, on plain sockets and
// threads of its own, for timing and flood tests of the controller link:
// - for each frame received (02 AA, length, sequence and payload, checksum,
//   55 03) it notes when the system received the frame's last byte (the
//   kernel's receive time stamp), so the gaps between frames are those on
//   the wire, not those of its own reading; its reader runs with real-time
//   priority where it may, since frames left unread are merged by the
//   system and then carry the time of the last;
// - on request it sends a pattern of bytes over and over, as fast as the
//   connection takes them, on this connection and every later one.
// It answers nothing else. One connection at a time: a new one replaces the
// one before. Linux only.
class MkLoopbackPeer
{
public:
    MkLoopbackPeer();
    // Stops its threads and closes every socket.
    ~MkLoopbackPeer();

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const;

    // Connections accepted so far, and whether one is open now.
    int connections() const;
    bool isConnected() const;

    // The system's receive times of the frames, in nanoseconds, in order.
    QVector<qint64> frameTimes() const;
    // Where frames with those receive times came closer than pause
    // nanoseconds apart, in words; empty where each came at least a pause
    // after the one before. Frames the peer read late are merged by the
    // system and all carry the time the last of them arrived: they then
    // came after the last frame with a time of its own, each a pause after
    // the one before, so the span between the two times holds that many
    // pauses. However late the reader, this holds for frames sent as the
    // floor asks, and frames sent in a bunch break it.
    static QString pauseFloorBroken(const QVector<qint64> &times, qint64 pause);
    int frames() const;
    // Bytes that began no frame (the reading then stops on that connection).
    bool sawGarbage() const;

    // About size bytes of mark-done replies cut short, as a faulty
    // controller sends them: each framed whole, its body the command 0x02
    // and 1 to 3 random bytes where the duration takes 4.
    static QByteArray cutShortReplies(int size, quint32 seed);

    // Sends pattern over and over until stopFlood.
    void startFlood(const QByteArray &pattern);
    void stopFlood();
    qint64 floodedBytes() const;

private:
    struct Connection;

    void acceptLoop();
    void readLoop(int fd);
    void closeConnection();

    int listenFd = -1;
    quint16 listenPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;

    std::mutex connectionMutex;
    std::unique_ptr<Connection> connection;
    std::atomic<int> accepted{0};
    std::atomic<bool> open{false};

    mutable std::mutex framesMutex;
    QVector<qint64> times;
    std::atomic<bool> garbage{false};

    std::mutex patternMutex;
    QByteArray pattern;
    std::atomic<bool> flooding{false};
    std::atomic<qint64> flooded{0};
};

#endif // MKLOOPBACKPEER_H
