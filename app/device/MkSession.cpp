/*
 * Keeps the link to the controller, over TCP as a client that reconnects after a loss, or over
 * UDP, as transportMode chooses before initSocket. The address and port come from ipConfig.ini,
 * which is copied from the built-in resources beside the program on first use. initSocket and
 * unInitSocket bracket the sockets' lifetime; socket signals move the link state through
 * setConnected, which counts connections and emits sigLinkStateChanged. TCP bytes gather in
 * receiveBuffer, and cutReplies splits them into framed replies for receiveData while counting the
 * stray bytes between them. connected, connections and the reconnect interval are atomics that
 * other threads may read.
 */
#include "MkSession.h"

#include "MkClock.h"
#include "MkLinkConfig.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QSaveFile>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

MK_LOGGING_CATEGORY(MkSession)

namespace {
const char *const factoryConfig = ":/Resources/ipConfig.ini";
// TCP asks for a 10 MiB send buffer and UDP for 1 MiB.
constexpr int tcpSendBufferSize = 0xA00000;
constexpr int udpSendBufferSize = 0x100000;
}

MkSession::MkSession(QObject *parent)
    : QObject(parent)
    , tcpSocket(nullptr)
    , udpSocket(nullptr)
    , transportMode(NoTransport)
    , port(0)
    , reconnectTimer(nullptr)
    , reconnectMs(ReconnectInterval)
    , udpBindPort(UdpLocalPort)
    , connected(false)
    , connections(0)
    , closing(false)
    , lastLoggedError(-1)
{
    // Problems in the config are only logged; the address and port take whatever MkLinkConfig
    // read.
    const MkLinkConfig config = MkLinkConfig::read(configPath());
    for (const QString &problem : config.problems)
        qCWarning(lcMk).noquote() << "ipConfig.ini:" << problem;
    address = config.address;
    port = config.port;
    qCInfo(lcMk) << "m_address:" << address;
    qCInfo(lcMk) << "m_port:" << port;
}

MkSession::~MkSession()
{
    // Normally gone with unInitSocket when the worker thread ends.
    delete tcpSocket;
}

int MkSession::getTransportMode() const
{
    return transportMode;
}

void MkSession::setTransportMode(int mode)
{
    transportMode = mode;
}

QHostAddress MkSession::getAddress() const
{
    return address;
}

int MkSession::getPort() const
{
    return port;
}

bool MkSession::isConnected() const
{
    return connected.load();
}

bool MkSession::sendsAtOnce() const
{
    bool atOnce = false;
    // The socket options are read on the thread that owns the socket; from any other thread the
    // read is queued there and the caller blocks until it has run.
    const auto read = [this, &atOnce]() {
        // A LowDelayOption of 1 means Nagle's algorithm is off, which slotTcpStateChanged sets on
        // connecting.
        atOnce = tcpSocket && tcpSocket->state() == QAbstractSocket::ConnectedState
                 && tcpSocket->socketOption(QAbstractSocket::LowDelayOption).toInt() == 1;
    };
    if (QThread::currentThread() == thread())
        read();
    else
        QMetaObject::invokeMethod(const_cast<MkSession *>(this), read, Qt::BlockingQueuedConnection);
    return atOnce;
}

quint32 MkSession::connectionNumber() const
{
    return connections.load();
}

QString MkSession::getLinkStateText() const
{
    return isConnected() ? tr("connected") : tr("not connected");
}

QString MkSession::configPath()
{
    // The copy beside the program wins; otherwise the built-in copy is written there, and if that
    // write fails the resource itself is read.
    const QString path = MkProgramFolder::filePath(QStringLiteral("ipConfig.ini"));
    if (QFileInfo::exists(path))
        return path;

    QFile factory(QString::fromLatin1(factoryConfig));
    if (!factory.open(QIODevice::ReadOnly)) {
        qCWarning(lcMk) << "factory ipConfig.ini missing from the resources";
        return factory.fileName();
    }
    const QByteArray content = factory.readAll();
    if (MkSafeFile::write(path, content)) {
        qCInfo(lcMk) << "factory ipConfig.ini written to" << path;
        return path;
    }
    qCWarning(lcMk) << "reading the built-in ipConfig.ini";
    return factory.fileName();
}

int MkSession::readPackSleep()
{
    // With a pause of 0 this runs after every frame: the file is parsed
    // again only when its path, size or time changed, which gives the pause
    // that parsing it would.
    struct Read
    {
        QString path;
        qint64 size = -1;
        qint64 modified = 0;
        bool known = false;
        int packSleep = 0;
    };
    // Both are shared by every caller on every thread, so the cache is guarded by the mutex.
    static QMutex mutex;
    static Read last;
    const QString path = configPath();
    qint64 size = -1;
    qint64 modified = 0;
    bool known = false;
#ifdef Q_OS_UNIX
    // The file's own time in nanoseconds; QFileInfo would convert it to
    // local time at every frame.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        size = qint64(info.st_size);
        // Nanoseconds since the epoch: 5 s and 20 ns give 5000000020.
        modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        known = true;
    }
#else
    const QFileInfo info(path);
    size = info.size();
    modified = info.lastModified().toMSecsSinceEpoch();
    known = info.exists();
#endif
    QMutexLocker lock(&mutex);
    // A file whose status cannot be read is parsed again on every call, since an unknown state
    // never matches the cache.
    if (!known || !last.known || path != last.path || size != last.size || modified != last.modified) {
        last.path = path;
        last.size = size;
        last.modified = modified;
        last.known = known;
        last.packSleep = MkLinkConfig::read(path).packSleep;
    }
    return last.packSleep;
}

namespace {

const uchar ReplyHeader[2] = {0x02, 0xAA};
const uchar ReplyTrailer[2] = {0x55, 0x03};
// Header, length, checksum and trailer around a reply's body.
constexpr int ReplyFraming = 7;

enum ReplyCheck { NoReply, PartialReply, WholeReply };

// What the bytes at data[0..size) hold: the start of a reply still arriving,
// a whole reply (length in *length), or no reply at all.
ReplyCheck checkReply(const uchar *data, int size, int *length)
{
    // Each test returns PartialReply only when the bytes so far agree with a reply but are too few
    // to decide.
    if (data[0] != ReplyHeader[0])
        return NoReply;
    if (size < 2)
        return PartialReply;
    if (data[1] != ReplyHeader[1])
        return NoReply;
    if (size < 4)
        return PartialReply;
    *length = data[2] | (data[3] << 8);
    if (*length < 1 || *length > MkSession::MaxReplyLength)
        return NoReply;
    const int total = *length + ReplyFraming;
    if (size < total)
        return PartialReply;
    if (data[total - 2] != ReplyTrailer[0] || data[total - 1] != ReplyTrailer[1])
        return NoReply;
    return WholeReply;
}

} // namespace

// Scans from the buffer's start: each whole reply is cut out, bytes that begin no reply are
// skipped one at a time, and a partial reply with nothing whole behind it stops the scan so it can
// wait for more data.
QList<QByteArray> MkSession::cutReplies(QByteArray &buffer, Skipped *skipped)
{
    QList<QByteArray> replies;
    const uchar *data = reinterpret_cast<const uchar *>(buffer.constData());
    const int size = buffer.size();
    int pos = 0;
    int stray = 0;
    int runs = 0;
    int firstRun = -1;
    int firstRunLength = 0;
    bool inRun = false;
    while (pos < size) {
        int length = 0;
        const ReplyCheck check = checkReply(data + pos, size - pos, &length);
        if (check == WholeReply) {
            // The reply handed on is its body plus the checksum byte, without header, length or
            // trailer.
            replies.append(buffer.mid(pos + 4, length + 1));
            pos += length + ReplyFraming;
            inRun = false;
            continue;
        }
        if (check == PartialReply) {
            // A genuine reply arrives whole within moments; a complete one
            // behind this start shows that the start was noise.
            bool completeLater = false;
            for (int later = pos + 1; later < size && !completeLater; ++later) {
                int laterLength = 0;
                completeLater = checkReply(data + later, size - later, &laterLength) == WholeReply;
            }
            // With no whole reply later, the partial start is kept for the next read; with one,
            // the start byte is skipped as stray.
            if (!completeLater)
                break;
        }
        // Consecutive stray bytes form one run; only the first run is kept as the example, cut to
        // ExampleBytes.
        if (!inRun) {
            inRun = true;
            ++runs;
            if (firstRun < 0)
                firstRun = pos;
        }
        if (runs == 1)
            ++firstRunLength;
        ++pos;
        ++stray;
    }
    if (skipped) {
        skipped->bytes = stray;
        skipped->runs = runs;
        skipped->example = firstRun < 0 ? QByteArray() : buffer.mid(firstRun, qMin(firstRunLength, ExampleBytes));
    }
    // Only consumed bytes are removed, so a partial reply at the end stays for the next call.
    buffer.remove(0, pos);
    return replies;
}

int MkSession::writeData(const QByteArray &bytes)
{
    // Returns the bytes written, or 0 when the write fails or no socket is ready; UDP sends the
    // whole frame as one datagram.
    if (transportMode == Udp && udpSocket) {
        const qint64 written = udpSocket->writeDatagram(bytes, address, quint16(port));
        if (written < 0) {
            qCWarning(lcMk) << "udp write failed:" << udpSocket->errorString();
            return 0;
        }
        return int(written);
    }
    if (transportMode == TcpClient && tcpSocket
            && tcpSocket->state() == QAbstractSocket::ConnectedState) {
        const qint64 written = tcpSocket->write(bytes);
        // flush hands the bytes to the system now instead of at a later event-loop turn.
        tcpSocket->flush();
        if (written < 0) {
            qCWarning(lcMk) << "tcp write failed:" << tcpSocket->errorString();
            return 0;
        }
        return int(written);
    }
    return 0;
}

qint64 MkSession::unacknowledgedBytes() const
{
    if (!tcpSocket || tcpSocket->state() != QAbstractSocket::ConnectedState)
        return 0;
    // bytesToWrite counts what Qt still holds; on Linux SIOCOUTQ adds what the kernel holds
    // unacknowledged.
    qint64 pending = tcpSocket->bytesToWrite();
#ifdef Q_OS_LINUX
    // Sent or not, what the controller's side has not acknowledged.
    int queued = 0;
    const qintptr descriptor = tcpSocket->socketDescriptor();
    if (descriptor != -1 && ::ioctl(int(descriptor), SIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
#endif
    return pending;
}

void MkSession::setUdpBindPort(quint16 bindPort)
{
    udpBindPort = bindPort;
}

quint16 MkSession::getUdpLocalPort() const
{
    return udpSocket ? udpSocket->localPort() : 0;
}

void MkSession::initSocket()
{
    // Reset so that a session closed before can connect again.
    closing = false;
    if (transportMode == TcpClient) {
        qCInfo(lcMk) << "initTcp";
        // This socket has no parent; unInitSocket or the destructor deletes it.
        tcpSocket = new QTcpSocket;
        tcpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, tcpSendBufferSize);
        tcpSocket->setProxy(QNetworkProxy::NoProxy);
        // What the link has not read stays in the system, which holds the
        // controller back, not in the program's memory.
        tcpSocket->setReadBufferSize(ReadBufferSize);
        // Direct connections run the state and error handling inside the socket's own signal
        // emission.
        connect(tcpSocket, &QTcpSocket::stateChanged, this, &MkSession::slotTcpStateChanged,
                Qt::DirectConnection);
        connect(tcpSocket, &QTcpSocket::errorOccurred, this, &MkSession::slotTcpError,
                Qt::DirectConnection);
        connect(tcpSocket, &QTcpSocket::readyRead, this, &MkSession::readTcp);

        reconnectTimer = new QTimer(this);
        reconnectTimer->setSingleShot(true);
        connect(reconnectTimer, &QTimer::timeout, this, &MkSession::connectToController);

        connectToController();
    } else if (transportMode == Udp) {
        udpSocket = new QUdpSocket(this);
        // A bind failure is only logged; the socket still sends, and the link counts as connected.
        if (!udpSocket->bind(QHostAddress::Any, udpBindPort))
            qCDebug(lcMk) << "initSocket:error:" << udpSocket->errorString();
        udpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, udpSendBufferSize);
        connect(udpSocket, &QUdpSocket::readyRead, this, &MkSession::readPendingDatagrams);
        setConnected(true);
    }
}

void MkSession::unInitSocket()
{
    // closing is set first so that the UnconnectedState change raised by the disconnect below
    // starts no reconnect.
    closing = true;
    delete reconnectTimer;
    reconnectTimer = nullptr;

    if (udpSocket) {
        delete udpSocket;
        udpSocket = nullptr;
        setConnected(false);
    }
    if (tcpSocket) {
        tcpSocket->flush();
        tcpSocket->disconnectFromHost();
        delete tcpSocket;
        tcpSocket = nullptr;
        setConnected(false);
    }
    receiveBuffer.clear();
}

int MkSession::reconnectInterval() const
{
    return reconnectMs.load();
}

void MkSession::setReconnectInterval(int ms)
{
    // Negative intervals become 0, which retries as soon as the event loop runs the single-shot
    // timer.
    reconnectMs.store(qMax(0, ms));
}

QTcpSocket *MkSession::socket() const
{
    return tcpSocket;
}

void MkSession::resetConnection()
{
    if (!tcpSocket || tcpSocket->state() == QAbstractSocket::UnconnectedState)
        return;
    qCWarning(lcMk) << "controller connection reset";
    // A zero linger makes the close a reset: the kernel drops what it still
    // holds for the controller instead of delivering it later.
    const qintptr descriptor = tcpSocket->socketDescriptor();
    if (descriptor != -1) {
        struct linger reset;
        reset.l_onoff = 1;
        reset.l_linger = 0;
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&reset),
                     sizeof reset);
    }
    // abort closes at once and discards Qt's unwritten bytes; the UnconnectedState change then
    // schedules a reconnect.
    tcpSocket->abort();
}

void MkSession::readPendingDatagrams()
{
    // Every pending datagram is taken in one call, and each one's bytes go to receiveData as they
    // are, without cutReplies.
    while (udpSocket && udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        if (datagram.isValid())
            receiveData(datagram.data());
    }
}

void MkSession::readTcp()
{
    if (!tcpSocket)
        return;
    receiveBuffer.append(tcpSocket->readAll());
    Skipped skipped;
    const QList<QByteArray> replies = cutReplies(receiveBuffer, &skipped);
    // Stray bytes are reported once per read, with their run count and the first run as an
    // example.
    if (skipped.runs > 0)
        receiveStray(skipped.runs, skipped.example);
    for (const QByteArray &reply : replies)
        receiveData(reply);
}

// Stray reports are dropped here.
void MkSession::receiveStray(int, const QByteArray &)
{
}

void MkSession::slotTcpStateChanged(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::ConnectedState) {
        tcpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, tcpSendBufferSize);
        // Each frame leaves as it is written: with Nagle's algorithm a
        // controller that delays its acknowledgements would get the frames
        // in bunches, not one a pause.
        tcpSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        setConnected(true);
    } else if (state == QAbstractSocket::UnconnectedState) {
        // A reply cut short by the loss means nothing on the next connection.
        receiveBuffer.clear();
        setConnected(false);
        // A loss that unInitSocket did not cause retries after reconnectInterval milliseconds.
        if (!closing && reconnectTimer)
            reconnectTimer->start(reconnectInterval());
    }
}

void MkSession::slotTcpError(QAbstractSocket::SocketError error)
{
    // Only a change of error is logged, so a connection refused again at every retry logs once;
    // setConnected(true) resets this.
    if (error == lastLoggedError)
        return;
    lastLoggedError = error;
    qCInfo(lcMk) << "tcp error:" << error << (tcpSocket ? tcpSocket->errorString() : QString());
}

void MkSession::connectToController()
{
    if (closing || !tcpSocket || tcpSocket->state() != QAbstractSocket::UnconnectedState)
        return;
    // The connection is tried over IPv4 only, to the configured address and port.
    tcpSocket->connectToHost(address.toString(), quint16(port), QIODevice::ReadWrite,
                             QAbstractSocket::IPv4Protocol);
}

void MkSession::setConnected(bool on)
{
    // exchange makes a repeated call with the same state do nothing: no count, no log and no
    // signal.
    if (connected.exchange(on) == on)
        return;
    if (on) {
        ++connections;
        lastLoggedError = -1;
    }
    qCInfo(lcMk) << "tcp state:" << MkClock::now().toString(Qt::ISODateWithMs)
                 << (on ? "connected" : "not connected");
    emit sigLinkStateChanged(on);
}
