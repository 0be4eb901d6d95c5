/*
 * Runs a TCP peer on the loopback interface for tests. listen binds an ephemeral port and starts
 * an acceptor thread. Each accepted connection replaces the previous one and gets two threads: a
 * reader that parses frames and records each frame's kernel receive time, and a writer that sends
 * the flood pattern repeatedly while flooding is set. Frame times are guarded by framesMutex, the
 * pattern by patternMutex, and the current connection by connectionMutex.
 */
#include "MkLoopbackPeer.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

// Owns the socket and both of its threads; closing tells the writer to leave its loop.
struct MkLoopbackPeer::Connection
{
    int fd = -1;
    std::atomic<bool> closing{false};
    std::thread reader;
    std::thread writer;
};

MkLoopbackPeer::MkLoopbackPeer() = default;

MkLoopbackPeer::~MkLoopbackPeer()
{
    // Setting stopping before the join lets the acceptor's 50 ms poll notice it, and closing only
    // afterwards ensures no new connection is installed behind closeConnection.
    stopping = true;
    if (acceptor.joinable())
        acceptor.join();
    closeConnection();
    if (listenFd >= 0)
        ::close(listenFd);
}

bool MkLoopbackPeer::listen()
{
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listenFd, 4) != 0
        || ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    listenPort = ntohs(address.sin_port);
    acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

quint16 MkLoopbackPeer::port() const
{
    return listenPort;
}

int MkLoopbackPeer::connections() const
{
    return accepted;
}

bool MkLoopbackPeer::isConnected() const
{
    return open;
}

QVector<qint64> MkLoopbackPeer::frameTimes() const
{
    std::lock_guard<std::mutex> lock(framesMutex);
    return times;
}

// Checks that frames with distinct times are at least one pause apart per index step, with times
// in nanoseconds. Example: times [0, 5000, 5000] and pause 3000 skip frame 1, then compare 5000
// with 2 × 3000, giving "frames 0 to 2 came 5 us apart, less than 2 pauses". An empty result means
// no break.
QString MkLoopbackPeer::pauseFloorBroken(const QVector<qint64> &times, qint64 pause)
{
    int last = -1;
    for (int i = 0; i < times.size(); ++i) {
        // Of frames with one time only the last arrived then.
        if (i + 1 < times.size() && times.at(i + 1) == times.at(i))
            continue;
        if (last >= 0 && times.at(i) - times.at(last) < (i - last) * pause) {
            return QStringLiteral("frames %1 to %2 came %3 us apart, less than %4 pauses")
                .arg(last)
                .arg(i)
                .arg((times.at(i) - times.at(last)) / 1000)
                .arg(i - last);
        }
        last = i;
    }
    return QString();
}

int MkLoopbackPeer::frames() const
{
    std::lock_guard<std::mutex> lock(framesMutex);
    return times.size();
}

bool MkLoopbackPeer::sawGarbage() const
{
    return garbage;
}

void MkLoopbackPeer::startFlood(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> lock(patternMutex);
        pattern = bytes;
    }
    // An empty pattern leaves flooding off.
    flooding = !bytes.isEmpty();
}

void MkLoopbackPeer::stopFlood()
{
    flooding = false;
}

qint64 MkLoopbackPeer::floodedBytes() const
{
    return flooded;
}

// Builds whole replies until at least size bytes exist, so the result may be longer than size.
// Each reply is 02 AA, a length of 2 to 4 stored low byte first, the payload 0x02 followed by
// random bytes, a checksum, and 55 03. The checksum is the byte sum from index 2 modulo 256, so it
// covers the length bytes and the payload. The same seed gives the same bytes.
QByteArray MkLoopbackPeer::cutShortReplies(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes;
    while (bytes.size() < size) {
        const int length = 2 + int(random.bounded(3));
        QByteArray reply = QByteArray::fromHex("02AA") + char(length) + char(0) + char(0x02);
        for (int i = 1; i < length; ++i)
            reply += char(random.bounded(256));
        quint8 sum = 0;
        for (int i = 2; i < reply.size(); ++i)
            sum += quint8(reply.at(i));
        bytes += reply + char(sum) + QByteArray::fromHex("5503");
    }
    return bytes;
}

void MkLoopbackPeer::acceptLoop()
{
    while (!stopping) {
        pollfd wait{listenFd, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Only one connection is kept; the old one's threads are joined first.
        closeConnection();
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        std::lock_guard<std::mutex> lock(connectionMutex);
        connection.reset(new Connection);
        connection->fd = fd;
        // The threads hold a raw pointer, which stays valid because closeConnection joins both
        // threads before freeing the Connection.
        Connection *current = connection.get();
        current->reader = std::thread([this, current] { readLoop(current->fd); });
        current->writer = std::thread([this, current] {
            while (!current->closing && !stopping) {
                if (!flooding) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                QByteArray bytes;
                {
                    std::lock_guard<std::mutex> lock(patternMutex);
                    bytes = pattern;
                }
                // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; flooded
                // counts only bytes actually sent.
                const ssize_t sent = ::send(current->fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
                if (sent <= 0) {
                    if (sent < 0 && errno == EINTR)
                        continue;
                    return;
                }
                flooded += sent;
            }
        });
        ++accepted;
        open = true;
    }
}

void MkLoopbackPeer::readLoop(int fd)
{
    // Read each frame as it comes, even on a busy machine: frames the
    // system holds unread are merged and then carry the time of the last.
    // Where real-time scheduling is not allowed, the reader runs as it is.
    sched_param realTime{};
    realTime.sched_priority = 10;
    // The return value is ignored, so without permission the thread keeps its normal scheduling.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);

    // Reads exactly size bytes; *stamp receives the receive time of the
    // last of them.
    const auto readExactly = [fd](char *into, size_t size, qint64 *stamp) {
        size_t got = 0;
        while (got < size) {
            iovec part{into + got, size - got};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t read = ::recvmsg(fd, &message, 0);
            if (read <= 0) {
                if (read < 0 && errno == EINTR)
                    continue;
                return false;
            }
            got += size_t(read);
            // Every chunk overwrites *stamp, so a frame split over several reads gets the time of
            // its last chunk.
            for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
                if (stamp && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec time{};
                    std::memcpy(&time, CMSG_DATA(header), sizeof time);
                    *stamp = qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
                }
            }
        }
        return true;
    };

    // Large enough for the biggest frame: a 4-byte header, a 16-bit payload length and 3 trailing
    // bytes.
    QByteArray frame(4 + 0xFFFF + 3, Qt::Uninitialized);
    for (;;) {
        uchar *bytes = reinterpret_cast<uchar *>(frame.data());
        if (!readExactly(frame.data(), 4, nullptr))
            break;
        // After a bad header the stream cannot be resynchronised, so the rest is drained until the
        // connection ends.
        if (bytes[0] != 0x02 || bytes[1] != 0xAA) {
            garbage = true;
            while (readExactly(frame.data(), 1, nullptr)) {
            }
            break;
        }
        // Little-endian length; for example 03 00 gives 3, so 6 more bytes are read.
        const int length = bytes[2] | (bytes[3] << 8);
        qint64 stamp = 0;
        if (!readExactly(frame.data() + 4, size_t(length + 3), &stamp))
            break;
        std::lock_guard<std::mutex> lock(framesMutex);
        times.append(stamp);
    }
    open = false;
}

void MkLoopbackPeer::closeConnection()
{
    std::unique_ptr<Connection> old;
    {
        std::lock_guard<std::mutex> lock(connectionMutex);
        // Taking the connection under the lock lets only one caller close it; the joins then run
        // outside the lock.
        old.swap(connection);
    }
    if (!old)
        return;
    old->closing = true;
    ::shutdown(old->fd, SHUT_RDWR);
    if (old->reader.joinable())
        old->reader.join();
    if (old->writer.joinable())
        old->writer.join();
    ::close(old->fd);
    open = false;
}
