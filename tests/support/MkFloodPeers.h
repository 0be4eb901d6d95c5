#ifndef MKFLOODPEERS_H
#define MKFLOODPEERS_H

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

// Peers on loopback that send a pattern over and over, as fast as the
// system takes it, each on a thread and a plain socket of its own (so the
// event loop measured is the one of the code under test): TCP peers connect
// to a listening port, UDP peers send datagrams of the pattern to a bound
// one. They read nothing, replies included. A TCP peer ends with a reset,
// so that the other end drops what it has not read yet.
//     MkFloodPeers peers(MkFloodPeers::Tcp, port, 8, MkFloodPeers::frames(64 * 1024));
//     ... peers.stop();
// Paced peers send only the bytes allowed them (allow), a datagram once
// its bytes are: a flood that the reader's own pace keeps within what the
// system holds for it. Unpaced UDP peers send faster than any reader, and
// the system then drops the datagrams of every sender to that port.
class MkFloodPeers
{
public:
    enum Kind { Tcp, Udp };

    enum Pace { Unpaced, Paced };

    MkFloodPeers(Kind kind, quint16 port, int count, const QByteArray &pattern, Pace pace = Unpaced)
        : paced(pace == Paced)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this, kind, port, pattern] { run(kind, port, pattern); });
    }
    ~MkFloodPeers() { stop(); }
    MkFloodPeers(const MkFloodPeers &) = delete;
    MkFloodPeers &operator=(const MkFloodPeers &) = delete;

    // Stops sending and closes every socket.
    void stop()
    {
        stopping = true;
        for (std::thread &thread : threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    qint64 sentBytes() const { return sent; }
    // Paced peers may send bytes more, shared among them.
    void allow(qint64 bytes) { allowed += bytes; }
    // TCP peers that connected.
    int connected() const { return connections; }

    // About size bytes of frames "\x02NNNNNN\x03\n", numbered from 0; values
    // longer than six characters go on with 'f'.
    static QByteArray frames(int size, int valueChars = 6)
    {
        QByteArray bytes;
        for (int n = 0; bytes.size() < size; ++n)
            bytes += "\x02" + QByteArray::number(n % 1000000).rightJustified(6, '0').leftJustified(valueChars, 'f')
                     + "\x03\n";
        return bytes;
    }

private:
    void run(Kind kind, quint16 port, const QByteArray &pattern)
    {
        const int fd = ::socket(AF_INET, kind == Tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
        if (fd < 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A send that blocks wakes now and then to see whether to stop.
        timeval wake{0, 100 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wake, sizeof wake);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
        if (kind == Tcp)
            ++connections;
        // A datagram holds at most the pattern's first 8 KiB.
        const int piece = kind == Tcp ? pattern.size() : qMin(pattern.size(), 8 * 1024);
        int offset = 0;
        while (!stopping) {
            if (paced && !takeAllowance(piece - offset))
                continue;
            const ssize_t n = ::send(fd, pattern.constData() + offset, size_t(piece - offset), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                offset = kind == Tcp ? int((offset + n) % piece) : 0;
            } else if (kind == Tcp && (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))) {
                break; // closed by the other end
            }
        }
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }

    // Takes bytes from what is allowed, or waits a little for it.
    bool takeAllowance(qint64 bytes)
    {
        qint64 left = allowed;
        while (left >= bytes) {
            if (allowed.compare_exchange_weak(left, left - bytes))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return false;
    }

    const bool paced;
    std::atomic<qint64> allowed{0};
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    std::atomic<qint64> sent{0};
    std::atomic<int> connections{0};
};

#endif // MKFLOODPEERS_H
