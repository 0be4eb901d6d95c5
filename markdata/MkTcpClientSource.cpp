/*
 * Connects a device source to a TCP server and turns what the server sends into values. All
 * sources that name the same URL share one connection through a registry keyed by QUrl.
 * initTcpClient either joins or opens the URL's connection (connectToServer waits up to
 * connectTimeoutMs) or, when that fails, arms a single-shot retry timer on the URL's reader.
 * Incoming data flows from readyRead to readData and then receiveSlice, whose answer callback
 * counts replies that are paid once the slice has been read. A lost connection runs through
 * displayError or the disconnected signal into connectionLost, which reads the remaining bytes
 * first and then schedules reconnect.
 */
#include "MkTcpClientSource.h"

#include "MkDataStreamUtil.h"
#include "MkDeviceRegistry.h"
#include "MkLogging.h"
#include "MkSystemError.h"
#include "MkTextEncoding.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

MK_LOGGING_CATEGORY(MkTcpSource)

namespace {
// Built on first use and never destroyed; the callback runs initTcpClient on a source the registry
// holds, and the cast requires that only MkTcpClientSource objects are attached to this registry.
MkDeviceRegistry<QUrl> &s_tcpSources()
{
    static auto *registry = new MkDeviceRegistry<QUrl>(
        [](MkIOSource *source) { static_cast<MkTcpClientSource *>(source)->initTcpClient(); });
    return *registry;
}

// A stored URL costs at least its 32-bit length.
const int kMinUrlBytes = 4;
} // namespace

MkTcpClientSource::MkTcpClientSource() = default;

MkTcpClientSource::MkTcpClientSource(const QUrl &url)
    : MkNetWorkSource(url)
{
}

// m_socket, the counters and the timer are not copied; the copy starts unconnected and joins the
// URL's group through initTcpClient.
MkTcpClientSource::MkTcpClientSource(const MkTcpClientSource &other)
    : MkNetWorkSource(other)
    , m_usedUrls(other.m_usedUrls)
{
    initTcpClient();
}

// closeTcpClient stops the timer before it is deleted here.
MkTcpClientSource::~MkTcpClientSource()
{
    closeTcpClient();
    delete m_reconnectTimer;
}

MkAbstractDataSource *MkTcpClientSource::clone()
{
    return new MkTcpClientSource(*this);
}

void MkTcpClientSource::save(QDataStream &stream) const
{
    MkIOSource::save(stream);
    writeUrls(stream, m_url, m_usedUrls);
}

// Reads in writeUrls' order: the URL, a qint32 count, then each used URL; used is replaced only
// when every URL was read.
bool MkTcpClientSource::readUrls(QDataStream &stream, QUrl &url, QList<QUrl> &used)
{
    stream >> url;
    int count = 0;
    if (stream.status() != QDataStream::Ok || !MkDataStreamUtil::readCount(stream, kMinUrlBytes, count))
        return false;
    QList<QUrl> read;
    for (int i = 0; i < count; ++i) {
        QUrl item;
        stream >> item;
        if (stream.status() != QDataStream::Ok)
            return false;
        read.append(item);
    }
    used = read;
    return true;
}

void MkTcpClientSource::writeUrls(QDataStream &stream, const QUrl &url, const QList<QUrl> &used)
{
    stream << url << qint32(used.size());
    for (const QUrl &item : used)
        stream << item;
}

// Both records are read before anything is applied, so a failed read changes nothing.
bool MkTcpClientSource::load(QDataStream &stream)
{
    IoRecord record;
    QUrl url;
    QList<QUrl> used;
    if (!readIoRecord(stream, record) || !readUrls(stream, url, used))
        return false;
    applyIoRecord(record);
    // A different URL means a different connection: the old one is dropped and its group left
    // before m_url changes.
    if (url != m_url) {
        closeTcpClient();
        m_url = url;
    }
    m_usedUrls = used;
    attachLoaded();
    return true;
}

const QString &MkTcpClientSource::update()
{
    takeValue();
    return m_text;
}

const QString &MkTcpClientSource::getNext()
{
    return peekValue();
}

QString MkTcpClientSource::getType() const
{
    return QStringLiteral("TcpClient");
}

const QString &MkTcpClientSource::getRule()
{
    m_rule = addressName(m_url);
    return m_rule;
}

// The setting is applied to every source in this source's group so that sharers agree; the
// qualified MkIOSource:: call bypasses the virtual override and so does not recurse back here.
void MkTcpClientSource::setCacheNum(int cacheNum)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setCacheNum(cacheNum);
}

void MkTcpClientSource::setSeparate(const QString &separate)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setSeparate(separate);
}

void MkTcpClientSource::setReplyCmd(const QString &replyCmd)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setReplyCmd(replyCmd);
}

void MkTcpClientSource::setClearCmd(const QString &clearCmd)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setClearCmd(clearCmd);
}

// A socket that is still connecting counts as not open.
bool MkTcpClientSource::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void MkTcpClientSource::removeSource()
{
    s_tcpSources().detach(this);
}

bool MkTcpClientSource::attachDevice()
{
    return initTcpClient();
}

void MkTcpClientSource::detachDevice()
{
    closeTcpClient();
}

void MkTcpClientSource::insertData(QVector<QString> fields)
{
    queueFields(s_tcpSources().group(this), fields);
}

QList<MkIOSource *> MkTcpClientSource::sharing()
{
    return s_tcpSources().group(this);
}

void MkTcpClientSource::cleanUp()
{
    clearQueues(s_tcpSources().group(this));
}

bool MkTcpClientSource::init()
{
    return initTcpClient();
}

void MkTcpClientSource::close()
{
    closeTcpClient();
}

bool MkTcpClientSource::initTcpClient()
{
    qCInfo(lcMk) << "init TcpClient...";
    // Each URL is recorded in the used list only once.
    if (!m_usedUrls.contains(m_url))
        m_usedUrls.append(m_url);
    // The registry is handed callbacks to drop and to open the connection; on success nothing more
    // is needed.
    if (s_tcpSources().attach(
            this, m_url, [](MkTcpClientSource *source) { source->dropConnection(); },
            [](MkTcpClientSource *source) { return source->connectToServer(); }))
        return true;
    // The server is away (the device off): the URL's reader, this source
    // when it has none, connects again by itself.
    auto *reader = static_cast<MkTcpClientSource *>(s_tcpSources().holdWithoutDevice(this, m_url));
    // A reader that already has a socket has a try in flight, so no second timer is started.
    if (!reader->m_socket) {
        if (!reader->m_lostLogged) {
            reader->m_lostLogged = true;
            // With reconnectIntervalMs at 2000, the message reads "every 2 s".
            qCWarning(lcMk).noquote() << QStringLiteral("%1 not reached; connecting again every %2 s")
                                             .arg(sourceName())
                                             .arg(reconnectIntervalMs / 1000);
        }
        reader->connectLater();
    }
    // False even though a retry is scheduled.
    return false;
}

void MkTcpClientSource::closeTcpClient()
{
    dropConnection();
    s_tcpSources().detach(this);
}

QList<QUrl> MkTcpClientSource::getUsedUrls() const
{
    return m_usedUrls;
}

QTcpSocket *MkTcpClientSource::newSocket()
{
    // A fresh connection starts with no partial line, no pending slice and no owed replies.
    m_cutter.reset();
    m_sliceDue = false;
    m_owed = 0;
    auto *socket = new QTcpSocket;
    // What the source has not read stays in the system, which holds the
    // server back.
    socket->setReadBufferSize(readBufferBytes);
    // The socket is the context of each connection, so the lambdas go with it when it is deleted.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { readData(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this] { displayError(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] { connectionLost(); });
    return socket;
}

bool MkTcpClientSource::connectToServer()
{
    // Cancels a pending retry while this connect runs.
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    m_socket = newSocket();

    // The wait ends on connection, on an error or after a second; the event
    // loop runs meanwhile, without user input.
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(m_socket, &QTcpSocket::connected, &wait, &QEventLoop::quit);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, &wait, &QEventLoop::quit);
    m_socket->connectToHost(m_url.host(QUrl::FullyDecoded), quint16(m_url.port()), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    // connectToHost can fail at once and leave the socket unconnected; then there is nothing to
    // wait for.
    if (m_socket->state() != QAbstractSocket::UnconnectedState && !isOpen()) {
        timer.start(connectTimeoutMs);
        // Example: a server that does not answer ends the wait after connectTimeoutMs, 1000 ms.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (isOpen()) {
        // Success re-enables the one-time loss message.
        m_lostLogged = false;
        return true;
    }
    m_errorString = QCoreApplication::translate("MkTcpClientSource", "connect fail");
    return false;
}

void MkTcpClientSource::dropConnection()
{
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    if (!m_socket)
        return;
    // m_socket is cleared first, so handlers that run meanwhile find no socket and return.
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    m_sliceDue = false;
    m_owed = 0;
    // The socket's connections are removed before abort so nothing abort emits reaches this
    // source; deleteLater is used because this may run inside one of the socket's own signals.
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
    qCInfo(lcMk) << "close TcpClient...";
}

void MkTcpClientSource::displayError()
{
    if (!m_socket)
        return;
    // Once the loss is logged, the failed tries to connect again are not.
    if (!m_lostLogged)
        qCWarning(lcMk) << "tcpSocket error:" << m_socket->errorString();
    // The error text is stored in the program's wording, translated when the table knows it.
    m_errorString = MkSystemError::text(m_socket->errorString());
    // A socket that is already unconnected goes on to connectionLost.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        connectionLost();
}

void MkTcpClientSource::connectionLost()
{
    // Only a reader whose connection ended connects again; what the
    // connection still holds is read first (readData comes back here).
    if (!m_socket || !m_isReadData || m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // Replies owed to the ended connection can no longer be sent.
    m_owed = 0;
    // Bytes still buffered, or a slice still due, are read before the socket is released.
    if (m_sliceDue || m_socket->bytesAvailable() > 0) {
        readData();
        return;
    }
    if (!m_lostLogged) {
        m_lostLogged = true;
        qCWarning(lcMk).noquote() << QStringLiteral("%1 gone; connecting again every %2 s")
                                         .arg(sourceName())
                                         .arg(reconnectIntervalMs / 1000);
    }
    // The socket's connections are removed before it is released, so its later signals do not
    // reach this source.
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect();
    socket->deleteLater();
    connectLater();
}

void MkTcpClientSource::connectLater()
{
    // The timer is made on first need; using the timer as context ties the lambda to its lifetime,
    // and the destructor deletes it.
    if (!m_reconnectTimer) {
        m_reconnectTimer = new QTimer;
        m_reconnectTimer->setSingleShot(true);
        QObject::connect(m_reconnectTimer, &QTimer::timeout, m_reconnectTimer, [this] { reconnect(); });
    }
    // Starting a running timer restarts it, so at most one try is pending.
    m_reconnectTimer->start(reconnectIntervalMs);
}

void MkTcpClientSource::reconnect()
{
    // The source left its URL meanwhile, or has a connection again.
    if (!m_isReadData || m_socket)
        return;
    // Unlike connectToServer this does not wait; the outcome arrives through the socket's signals.
    m_socket = newSocket();
    QTcpSocket *socket = m_socket;
    QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
        qCInfo(lcMk).noquote() << QStringLiteral("%1 back").arg(sourceName());
        m_lostLogged = false;
        m_errorString.clear();
    });
    // A failed try: the socket goes and the next try comes in 2 s
    // (connectionLost, through displayError).
    socket->connectToHost(m_url.host(QUrl::FullyDecoded), quint16(m_url.port()), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
}

bool MkTcpClientSource::answer()
{
    if (!isOpen())
        return false;
    // Each received item owes one reply; during a slice the reply is only counted.
    ++m_owed;
    if (!m_receiving)
        payOwedReplies(m_socket, m_owed);
    return true;
}

void MkTcpClientSource::readData()
{
    QTcpSocket *socket = m_socket;
    // socket is captured on entry, so this slice works on the socket it started with even if
    // m_socket changes meanwhile.
    readOwnConnection(socket, [this] { return m_socket; }, [this, socket] {
        // m_receiving makes answer only count replies while receiveSlice runs.
        m_receiving = true;
        const bool more = receiveSlice(socket, m_cutter, m_url.toString(), [this](const QByteArray &) { return answer(); });
        m_receiving = false;
        if (!more) {
            // Everything read: what the server is owed goes now, or, when
            // it has gone, the connection is made again.
            payOwedReplies(socket, m_owed);
            // connectionLost is deferred through atNextTurn rather than called while the read is
            // still on the stack.
            if (socket->state() == QAbstractSocket::UnconnectedState)
                atNextTurn(socket, [this] { connectionLost(); });
        }
        return more;
    });
}
