/*
 * Receives UDP datagrams on a bound local address and feeds their bytes to the frame cutting and
 * reply handling of the I/O source base. Sources are grouped by URL in one registry. Attaching
 * binds a socket through bindSocket, and the setters and queue operations apply to every source in
 * the group. Both readyRead and a 100 ms watch timer lead to readData, which reads the waiting
 * datagrams a slice at a time through readSlice. A reply goes to the sender of the datagram whose
 * bytes were being fed when its frame ended.
 */
#include "MkUdpSource.h"

#include "MkDeviceRegistry.h"
#include "MkLogging.h"
#include "MkSystemError.h"
#include "MkTcpClientSource.h"
#include "MkTextEncoding.h"

#include <QDataStream>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

MK_LOGGING_CATEGORY(MkUdpSource)

namespace {
// Created on first use and never destroyed; the callback it is given calls initUdp on the source
// handed to it.
MkDeviceRegistry<QUrl> &s_udpSources()
{
    static auto *registry = new MkDeviceRegistry<QUrl>(
        [](MkIOSource *source) { static_cast<MkUdpSource *>(source)->initUdp(); });
    return *registry;
}
} // namespace

// A datagram's line ends are part of its text.
MkUdpSource::MkUdpSource()
{
    m_cutter = MkFrameCutter(MkFrameCutter::KeepLines);
}

MkUdpSource::MkUdpSource(const QUrl &url)
    : MkNetWorkSource(url)
{
    m_cutter = MkFrameCutter(MkFrameCutter::KeepLines);
}

// The copy keeps the used URLs and the last sender, then joins the registry under the same URL
// through initUdp.
MkUdpSource::MkUdpSource(const MkUdpSource &other)
    : MkNetWorkSource(other)
    , m_usedUrls(other.m_usedUrls)
    , m_lastSender(other.m_lastSender)
{
    initUdp();
}

MkUdpSource::~MkUdpSource()
{
    closeUdp();
}

MkAbstractDataSource *MkUdpSource::clone()
{
    return new MkUdpSource(*this);
}

void MkUdpSource::save(QDataStream &stream) const
{
    MkIOSource::save(stream);
    MkTcpClientSource::writeUrls(stream, m_url, m_usedUrls);
}

bool MkUdpSource::load(QDataStream &stream)
{
    // The base record and the URL list are both read before anything changes, so a stream that
    // fails partway leaves the source as it was.
    IoRecord record;
    QUrl url;
    QList<QUrl> used;
    if (!readIoRecord(stream, record) || !MkTcpClientSource::readUrls(stream, url, used))
        return false;
    applyIoRecord(record);
    // The current binding is closed only when the URL differs, so a load of the same URL keeps its
    // socket.
    if (url != m_url) {
        closeUdp();
        m_url = url;
    }
    m_usedUrls = used;
    attachLoaded();
    return true;
}

const QString &MkUdpSource::update()
{
    takeValue();
    return m_text;
}

const QString &MkUdpSource::getNext()
{
    return peekValue();
}

QString MkUdpSource::getType() const
{
    return QStringLiteral("Udp");
}

const QString &MkUdpSource::getRule()
{
    m_rule = addressName(m_url);
    return m_rule;
}

void MkUdpSource::setCacheNum(int cacheNum)
{
    // The qualified MkIOSource call sets each member's own value without re-entering this
    // override, which would walk the group again.
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setCacheNum(cacheNum);
}

void MkUdpSource::setSeparate(const QString &separate)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setSeparate(separate);
}

void MkUdpSource::setReplyCmd(const QString &replyCmd)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setReplyCmd(replyCmd);
}

void MkUdpSource::setClearCmd(const QString &clearCmd)
{
    for (MkIOSource *source : s_udpSources().group(this))
        source->MkIOSource::setClearCmd(clearCmd);
}

bool MkUdpSource::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

void MkUdpSource::removeSource()
{
    s_udpSources().detach(this);
}

bool MkUdpSource::attachDevice()
{
    return initUdp();
}

void MkUdpSource::detachDevice()
{
    closeUdp();
}

void MkUdpSource::insertData(QVector<QString> fields)
{
    queueFields(s_udpSources().group(this), fields);
}

QList<MkIOSource *> MkUdpSource::sharing()
{
    return s_udpSources().group(this);
}

void MkUdpSource::cleanUp()
{
    clearQueues(s_udpSources().group(this));
}

void MkUdpSource::setUrl(const QUrl &url)
{
    if (url != m_url)
        m_url = url;
}

bool MkUdpSource::initUdp()
{
    qDebug() << m_url;
    // Each URL the source is attached to is recorded once. The registry gets a callback that drops
    // a source's socket and one that binds it, and this returns what attaching reports.
    if (!m_usedUrls.contains(m_url))
        m_usedUrls.append(m_url);
    return s_udpSources().attach(
        this, m_url, [](MkUdpSource *source) { source->dropSocket(); },
        [](MkUdpSource *source) { return source->bindSocket(); });
}

void MkUdpSource::closeUdp()
{
    dropSocket();
    s_udpSources().detach(this);
}

QList<QUrl> MkUdpSource::getUsedUrls() const
{
    return m_usedUrls;
}

QUrl MkUdpSource::getLastSender() const
{
    return m_lastSender;
}

bool MkUdpSource::bindSocket()
{
    m_socket = new QUdpSocket;
    const QHostAddress address(m_url.host(QUrl::FullyDecoded));
    if (!m_socket->bind(address, quint16(m_url.port()))) {
        qCWarning(lcMk) << "init Udp fail:" << m_socket->errorString();
        m_errorString = MkSystemError::text(m_socket->errorString());
        return false;
    }
    // Clears what a previous socket left half read, so bytes from an old binding never join frames
    // of the new one.
    m_cutter.reset();
    m_sliceDue = false;
    m_datagram.clear();
    m_datagramRead = 0;
    m_readyUnanswered = false;
    QUdpSocket *socket = m_socket;
    // The watch is a child of the socket and is deleted with it. It is started only when a
    // readyRead found no datagram, and it stops itself before reading so readSlice can start it
    // again.
    m_watch = new QTimer(socket);
    m_watch->setInterval(100);
    QObject::connect(m_watch, &QTimer::timeout, socket, [this, socket] {
        if (socket->hasPendingDatagrams()) {
            m_watch->stop();
            readData();
        }
    });
    QObject::connect(m_socket, &QUdpSocket::readyRead, m_socket, [this] { readData(); });
    qCInfo(lcMk) << "init Udp...";
    return true;
}

void MkUdpSource::dropSocket()
{
    if (!m_socket)
        return;
    QUdpSocket *socket = m_socket;
    // m_socket is cleared first, so reply callbacks still held for this socket return false
    // instead of writing to it; disconnect ends its readyRead slot and the watch is stopped.
    m_socket = nullptr;
    m_sliceDue = false;
    m_datagram.clear();
    m_datagramRead = 0;
    if (m_watch)
        m_watch->stop();
    m_watch = nullptr;
    socket->disconnect();
    // Closing frees the address at once; the object goes later.
    socket->close();
    socket->deleteLater();
}

void MkUdpSource::readData()
{
    // Set on each readyRead and cleared by the next datagram received; readOwnConnection gets the
    // socket of this moment and a getter for the current one.
    m_readyUnanswered = true;
    QUdpSocket *socket = m_socket;
    readOwnConnection(socket, [this] { return m_socket; }, [this, socket] { return readSlice(socket); });
}

bool MkUdpSource::readSlice(QUdpSocket *socket)
{
    // The system holds the datagrams not read yet; a datagram is read a
    // slice a turn, like the bytes of a connection. Empty datagrams cost a
    // little of the slice too.
    int budget = sliceBytes;
    while (budget > 0) {
        // When the current datagram is used up the next is received. Each costs 64 of the budget,
        // and an empty one is skipped without touching the sender.
        if (m_datagramRead >= m_datagram.size()) {
            if (!socket->hasPendingDatagrams())
                break;
            const QNetworkDatagram datagram = socket->receiveDatagram();
            m_readyUnanswered = false;
            budget -= 64;
            m_datagram = datagram.data();
            m_datagramRead = 0;
            if (m_datagram.isEmpty())
                continue;
            const quint16 port = quint16(datagram.senderPort());
            // The sender's URL and its text form are rebuilt only when address or port differ from
            // the previous non-empty datagram.
            if (port != m_datagramPort || datagram.senderAddress() != m_datagramSender) {
                m_datagramSender = datagram.senderAddress();
                m_datagramPort = port;
                const QString address = m_datagramSender.toString();
                m_lastSender = QUrl();
                m_lastSender.setHost(address);
                m_lastSender.setPort(port);
                m_datagramHost = address + QLatin1Char(' ') + QString::number(port);
            }
        }
        // With 10 bytes of budget and 30 unread, 10 are taken and the loop ends with 20 still
        // unread. If a receive drove the budget from 20 to -44, one byte is still taken, so every
        // datagram received advances the read.
        const int take = qMin(qMax(budget, 1), m_datagram.size() - m_datagramRead); // at least a byte a slice
        const QByteArray bytes = m_datagram.mid(m_datagramRead, take);
        m_datagramRead += take;
        budget -= take;
        // A frame may go on in the next datagram, from whichever sender;
        // each is answered to the sender of the datagram that ended it.
        const QHostAddress address = m_datagramSender;
        const quint16 port = m_datagramPort;
        receive(m_cutter, bytes, m_datagramHost, [this, address, port](const QByteArray &reply) {
            if (!m_socket)
                return false;
            m_socket->writeDatagram(reply, address, port);
            return true;
        });
        // When m_socket is no longer the socket this slice began on, reading stops and nothing is
        // reported as left.
        if (m_socket != socket)
            return false;
    }
    // More is left while the datagram has unread bytes or the socket holds others. Otherwise, if a
    // readyRead came after the last receive, the watch starts, because the socket announces no
    // further datagram until one is read.
    if (m_datagramRead < m_datagram.size() || socket->hasPendingDatagrams())
        return true;
    if (m_readyUnanswered)
        m_watch->start();
    return false;
}
