#ifndef MKWAITINGPEER_H
#define MKWAITINGPEER_H

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

// A device that waits for each reply: it sends the frames of value(0),
// value(1), ... each once the reply to the one before has come, on a plain
// descriptor (a connected socket or a pseudo-terminal's master) from a
// thread of its own, so that the event loop measured is the one of the code
// under test. After its last frame it goes on counting replies until it is
// stopped; it gives up when a reply does not come within a minute.
//     MkWaitingPeer peer(MkWaitingPeer::connectTo(SOCK_STREAM, port), 600,
//                        [](int i) { return "V" + QByteArray::number(i); });
class MkWaitingPeer
{
public:
    using Value = std::function<QByteArray(int)>;
    static constexpr int giveUpMs = 60000;

    // Closes fd when it ends if it owns it.
    MkWaitingPeer(int fd, int frames, Value value, bool ownsFd = true, const QByteArray &reply = "ok")
        : thread([=] { run(fd, frames, value, ownsFd, reply); })
    {
    }
    ~MkWaitingPeer() { stop(); }
    MkWaitingPeer(const MkWaitingPeer &) = delete;
    MkWaitingPeer &operator=(const MkWaitingPeer &) = delete;

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    // Every frame sent and answered.
    bool finished() const { return done; }
    // A reply did not come in time, or the other end closed.
    bool gaveUp() const { return failed; }
    // Replies received, those after the last frame included.
    int replies() const { return received; }

    // A loopback socket of the type (SOCK_STREAM, SOCK_DGRAM) connected to
    // port; -1 when it cannot connect.
    static int connectTo(int type, quint16 port)
    {
        const int fd = ::socket(AF_INET, type, 0);
        if (fd < 0)
            return -1;
        const sockaddr_in address = loopback(port);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // A TCP socket listening on a free loopback port, which goes to port.
    static int listenOn(quint16 &port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t size = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(fd, 1) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        port = ntohs(address.sin_port);
        return fd;
    }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Waits for events on fd for at most giveUpMs, waking now and then to
    // see whether to stop.
    bool await(int fd, short events)
    {
        for (int waited = 0; !stopping && waited < giveUpMs; waited += 100) {
            pollfd entry{fd, events, 0};
            const int ready = ::poll(&entry, 1, 100);
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
        }
        return false;
    }

    bool sendAll(int fd, const QByteArray &bytes)
    {
        int offset = 0;
        while (offset < bytes.size()) {
            ssize_t n = ::send(fd, bytes.constData() + offset, size_t(bytes.size() - offset), MSG_NOSIGNAL);
            if (n < 0 && errno == ENOTSOCK)
                n = ::write(fd, bytes.constData() + offset, size_t(bytes.size() - offset));
            if (n > 0)
                offset += int(n);
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                return false;
            if (offset < bytes.size() && !await(fd, POLLOUT))
                return false;
        }
        return true;
    }

    // Reads what came; false when nothing came in time or the end closed.
    bool readSome(int fd, QByteArray &buffer)
    {
        if (!await(fd, POLLIN))
            return false;
        char bytes[256];
        const ssize_t n = ::read(fd, bytes, sizeof bytes);
        if (n > 0)
            buffer.append(bytes, int(n));
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
    }

    void run(int fd, int frames, const Value &value, bool ownsFd, const QByteArray &reply)
    {
        QByteArray buffer;
        // Replies whole in the buffer are counted and taken out.
        const auto countReplies = [&] {
            while (buffer.startsWith(reply)) {
                buffer.remove(0, reply.size());
                ++received;
            }
        };
        bool ok = fd >= 0;
        for (int i = 0; ok && i < frames; ++i) {
            ok = sendAll(fd, "\x02" + value(i) + "\x03\n");
            while (ok && received <= i) {
                ok = readSome(fd, buffer);
                countReplies();
            }
        }
        failed = !ok;
        done = ok;
        while (ok && !stopping) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 100) > 0) {
                ok = readSome(fd, buffer);
                countReplies();
            }
        }
        if (ownsFd && fd >= 0)
            ::close(fd);
    }

    std::atomic<bool> stopping{false};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::atomic<int> received{0};
    std::thread thread;
};

#endif // MKWAITINGPEER_H
