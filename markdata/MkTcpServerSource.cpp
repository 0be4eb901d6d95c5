/*
 * Runs a TCP listener for a device source and cuts each connected host's bytes into frames.
 * Sources on the same port form one group in a process-wide registry keyed by port. Settings and
 * queued fields are applied to every member of the group, and the registry is handed listen and
 * dropListener as callbacks. Accepted sockets first wait in m_waitingSockets. admitWaiting then
 * gives them one of maxClients places, evicting the client silent longest once it has been silent
 * for the eviction time. Each client is read in slices through readSlice, and the replies it is
 * owed are paid once its buffered bytes are read.
 */
#include "MkTcpServerSource.h"

#include "MkDataStreamUtil.h"
#include "MkDeviceRegistry.h"
#include "MkLogging.h"
#include "MkSystemError.h"
#include "MkTextEncoding.h"

#include <QDataStream>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

MK_LOGGING_CATEGORY(MkTcpServerSource)

namespace {
// Created on first use and never destroyed. The callback it is built with casts a source back to
// MkTcpServerSource and runs initTcpServer on it, at times the registry decides.
MkDeviceRegistry<int> &s_tcpSources()
{
    static auto *registry = new MkDeviceRegistry<int>(
        [](MkIOSource *source) { static_cast<MkTcpServerSource *>(source)->initTcpServer(); });
    return *registry;
}

// Shared by every source in the process; setIdleTimeout writes it, and admit reads it only when it
// starts a client's idle timer.
int &idleTimeoutMs()
{
    static int ms = MkTcpServerSource::defaultIdleTimeoutMs;
    return ms;
}

// Shared by every source in the process; setEvictAfter writes it and evictable reads it on each
// call, so a change applies at once.
int &evictAfterMs()
{
    static int ms = MkTcpServerSource::defaultEvictAfterMs;
    return ms;
}

// Evictions are logged at most once in this many milliseconds.
const qint64 evictionLogIntervalMs = 60 * 1000;

// Names each accepted host for the replies held back for it.
quint64 s_clientCounter = 0;

// 0 replaces any value outside 1..65535, and listen then binds to a port the system picks: 70000
// or -1 gives 0, while 8080 stays 8080.
int validPort(int port)
{
    return port >= 1 && port <= 65535 ? port : 0;
}
} // namespace

MkTcpServerSource::MkTcpServerSource()
    : m_port(m_url.port())
{
}

MkTcpServerSource::MkTcpServerSource(const int &port)
    : m_port(validPort(port))
{
    // Starts from an empty URL so that it carries only the listening port, already passed through
    // validPort.
    m_url = QUrl();
    m_url.setPort(m_port);
}

MkTcpServerSource::MkTcpServerSource(const MkTcpServerSource &other)
    : MkNetWorkSource(other)
    , m_port(other.m_port)
    , m_usedPorts(other.m_usedPorts)
{
    // Attaches to the registry under the copied port, which puts the copy in the same group as the
    // source it copies.
    initTcpServer();
}

MkTcpServerSource::~MkTcpServerSource()
{
    closeTcpServer();
}

MkAbstractDataSource *MkTcpServerSource::clone()
{
    return new MkTcpServerSource(*this);
}

void MkTcpServerSource::save(QDataStream &stream) const
{
    MkIOSource::save(stream);
    // Layout: the base record, the port, the count of used ports, then each port as qint32; load
    // reads them back in this order.
    stream << qint32(m_port) << qint32(m_usedPorts.size());
    for (int port : m_usedPorts)
        stream << qint32(port);
}

bool MkTcpServerSource::load(QDataStream &stream)
{
    IoRecord record;
    qint32 port = 0;
    QVector<int> used;
    if (!readIoRecord(stream, record))
        return false;
    stream >> port;
    if (stream.status() != QDataStream::Ok || !MkDataStreamUtil::readIntVector(stream, used))
        return false;
    // Checked before applyIoRecord, so a bad port changes nothing on the source and leaves the
    // stream marked corrupt for the caller; 0 passes here.
    if (port < 0 || port > 65535) {
        qCWarning(lcMk) << "stored listening port" << port << "out of range";
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    applyIoRecord(record);
    if (port != m_port) {
        // A changed port first gives up the old port's listener and leaves that port's group.
        closeTcpServer();
        m_port = port;
    }
    // The URL is not stored: it names the listening port again, so that the
    // page shows it and applying the page keeps the listener where it is.
    m_url.setPort(m_port);
    m_usedPorts = used.toList();
    return true;
}

const QString &MkTcpServerSource::update()
{
    takeValue();
    return m_text;
}

const QString &MkTcpServerSource::getNext()
{
    return peekValue();
}

QString MkTcpServerSource::getType() const
{
    return QStringLiteral("TcpServer");
}

const QString &MkTcpServerSource::getRule()
{
    m_rule = QString::number(m_port);
    return m_rule;
}

void MkTcpServerSource::setCacheNum(int cacheNum)
{
    // The qualified call skips virtual dispatch, so each member of the group, this one included,
    // takes the value without looping back into this override.
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setCacheNum(cacheNum);
}

void MkTcpServerSource::setSeparate(const QString &separate)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setSeparate(separate);
}

void MkTcpServerSource::setReplyCmd(const QString &replyCmd)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setReplyCmd(replyCmd);
}

void MkTcpServerSource::setClearCmd(const QString &clearCmd)
{
    for (MkIOSource *source : s_tcpSources().group(this))
        source->MkIOSource::setClearCmd(clearCmd);
}

bool MkTcpServerSource::isOpen() const
{
    return m_server && m_server->isListening();
}

void MkTcpServerSource::removeSource()
{
    // Only leaves the registry group; unlike closeTcpServer, it does not drop this source's
    // listener.
    s_tcpSources().detach(this);
}

bool MkTcpServerSource::attachDevice()
{
    return initTcpServer();
}

void MkTcpServerSource::detachDevice()
{
    closeTcpServer();
}

void MkTcpServerSource::insertData(QVector<QString> fields)
{
    // Fields go to every source in the port's group.
    queueFields(s_tcpSources().group(this), fields);
}

QList<MkIOSource *> MkTcpServerSource::sharing()
{
    return s_tcpSources().group(this);
}

void MkTcpServerSource::cleanUp()
{
    clearQueues(s_tcpSources().group(this));
}

void MkTcpServerSource::setUrl(const QUrl &url)
{
    m_url = url;
    // setPort clamps the port and re-listens only when it differs from m_port; a URL without a
    // port gives -1, which becomes 0, a port the system picks.
    setPort(url.port());
}

bool MkTcpServerSource::init()
{
    return initTcpServer();
}

void MkTcpServerSource::close()
{
    closeTcpServer();
}

bool MkTcpServerSource::initTcpServer()
{
    // Each port this source has been set up on is kept once, in order of first use, for save.
    if (!m_usedPorts.contains(m_port))
        m_usedPorts.append(m_port);
    // The registry gets the port as key and both callbacks; its result is what init and
    // attachDevice return.
    return s_tcpSources().attach(
        this, m_port, [](MkTcpServerSource *source) { source->dropListener(); },
        [](MkTcpServerSource *source) { return source->listen(); });
}

void MkTcpServerSource::closeTcpServer()
{
    dropListener();
    s_tcpSources().detach(this);
}

void MkTcpServerSource::setPort(int port)
{
    // Compares the raw argument with the stored port, so repeating the same valid port keeps the
    // listener and its clients.
    if (port == m_port)
        return;
    closeTcpServer();
    m_port = validPort(port);
    initTcpServer();
}

int MkTcpServerSource::getPort() const
{
    return m_url.port();
}

int MkTcpServerSource::listeningPort() const
{
    // With m_port 0 this gives the port the system picked, not 0.
    return isOpen() ? int(m_server->serverPort()) : 0;
}

QList<int> MkTcpServerSource::getUsedPorts() const
{
    return m_usedPorts;
}

int MkTcpServerSource::clientCount() const
{
    // Counts admitted clients only; hosts still waiting for a place are not included.
    return m_clientList.size();
}

void MkTcpServerSource::setIdleTimeout(int ms)
{
    // Clients already admitted keep their interval, because readyRead restarts their timer with
    // start() and no new value.
    idleTimeoutMs() = ms;
}

void MkTcpServerSource::setEvictAfter(int ms)
{
    evictAfterMs() = ms;
}

bool MkTcpServerSource::listen()
{
    m_server = new QTcpServer;
    if (!m_server->listen(QHostAddress::Any, quint16(m_port))) {
        qCWarning(lcMk) << "init tcpServer fail:" << m_server->errorString();
        // m_server stays set but not listening, so isOpen reports false and the error text is kept
        // for the caller.
        m_errorString = MkSystemError::text(m_server->errorString());
        return false;
    }
    m_clientList.clear();
    // newClientConnect drains every pending connection, so few sit inside QTcpServer; the rest
    // stay in the system's backlog, more so while accepting is paused.
    m_server->setMaxPendingConnections(1);
    // A host waiting for a place is looked at again when one may be free.
    m_waitingHost = new QTimer(m_server);
    // Parented to the listener, so it is deleted along with it; dropListener also stops it and
    // clears the pointer.
    m_waitingHost->setSingleShot(true);
    QObject::connect(m_waitingHost, &QTimer::timeout, m_server, [this] { admitWaiting(); });
    QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { newClientConnect(); });
    // Out of descriptors the listener pauses; it tries again a second later
    // instead of waking the event loop at once.
    QObject::connect(m_server, &QTcpServer::acceptError, m_server, [server = m_server](QAbstractSocket::SocketError) {
        qCWarning(lcMk) << "cannot accept on port" << server->serverPort() << server->errorString();
        server->pauseAccepting();
        // The lambda captures the server rather than this, and the server is the timer's context,
        // so the resume is dropped if the listener is deleted first.
        QTimer::singleShot(1000, server, [server] { server->resumeAccepting(); });
    });
    qCInfo(lcMk) << "init tcpServer:" << m_server->serverPort();
    return true;
}

void MkTcpServerSource::dropListener()
{
    if (!m_server)
        return;
    qCInfo(lcMk) << "close tcp server:" << m_server->serverPort();
    QTcpServer *server = m_server;
    // Cleared first so that the loops and handlers that test m_server stop acting on this listener
    // during teardown.
    m_server = nullptr;
    if (m_waitingHost)
        m_waitingHost->stop();
    m_waitingHost = nullptr;
    m_clientList.clear();
    m_waitingSockets.clear();
    // Cut before closing so no newConnection or acceptError handler runs during teardown.
    server->disconnect();
    server->close();
    // Its connections are its children: closed now, deleted with it.
    const QList<QTcpSocket *> sockets = server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        // Disconnecting each socket keeps its destroyed, disconnected and readyRead handlers,
        // which reach this source, from running on lists already cleared.
        socket->disconnect();
        socket->abort();
    }
    server->deleteLater();
}

void MkTcpServerSource::newClientConnect()
{
    // Every connection is taken at once and bounded (a pending one would
    // buffer all its host sends); those beyond the places wait, a few at a
    // time (the listener pauses), the rest in the system's queue.
    while (m_server && m_server->hasPendingConnections()) {
        // The socket comes back as the listener's child, which is why dropListener finds it with
        // findChildren.
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Bounds what is buffered for a host before it is admitted and read.
        socket->setReadBufferSize(readBufferBytes);
        m_waitingSockets.append(socket);
    }
    admitWaiting();
}

void MkTcpServerSource::admitWaiting()
{
    while (m_server && !m_waitingSockets.isEmpty()) {
        QPointer<QTcpSocket> socket = m_waitingSockets.first();
        // A waiting socket deleted meanwhile leaves a null QPointer and is dropped from the queue.
        if (!socket) {
            m_waitingSockets.removeFirst();
            continue;
        }
        if (m_clientList.size() >= maxClients) {
            qint64 waitMs = 0;
            const std::shared_ptr<Client> silent = evictable(&waitMs);
            if (!silent) {
                // No client is silent long enough yet, so the check is retried when the one silent
                // longest may be evicted, and at least 50 ms ahead. With an eviction time of 5000
                // ms and a client last heard 3200 ms ago, the timer fires after 1800 ms.
                m_waitingHost->start(int(qMax<qint64>(waitMs, 50)));
                break;
            }
            evict(silent);
        }
        m_waitingSockets.removeFirst();
        admit(socket);
    }
    if (!m_server)
        return;
    // With maxWaitingHosts or more held, accepting pauses and newer hosts stay in the system
    // queue; with fewer, it resumes.
    if (m_waitingSockets.size() >= maxWaitingHosts)
        m_server->pauseAccepting();
    else
        m_server->resumeAccepting();
}

void MkTcpServerSource::admit(QTcpSocket *socket)
{
    auto client = std::make_shared<Client>();
    client->socket = socket;
    // The counter is shared by all listeners in the process and only grows, so each client gets
    // its own number.
    client->name = QStringLiteral("client %1 (%2 %3)")
                       .arg(++s_clientCounter)
                       .arg(socket->peerAddress().toString())
                       .arg(socket->peerPort());
    client->heard.start();
    m_clientList.append(client);
    // forget removes the client whatever deletes the socket; with the listener as context, the
    // link goes if the listener is deleted first.
    QObject::connect(socket, &QObject::destroyed, m_server, [this, client] { forget(client); });
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(idleTimeoutMs());
    QObject::connect(idle, &QTimer::timeout, socket, [socket] {
        qCInfo(lcMk) << "closing silent client" << socket->peerAddress().toString();
        socket->abort();
    });
    // Each client's bytes are cut on their own.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, idle, client] {
        // Any bytes, even part of a frame, restart the idle timer; only whole frames restart
        // heard, which eviction goes by.
        idle->start();
        socketReadData(client);
    });
    // readyRead and disconnected may have fired while the host waited, before these connections
    // existed, so both cases are checked once below.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, client] { clientGone(client); });
    // What it sent while it waited for its place.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        clientGone(client);
    else if (socket->bytesAvailable() > 0)
        socketReadData(client);
}

std::shared_ptr<MkTcpServerSource::Client> MkTcpServerSource::evictable(qint64 *waitMs) const
{
    std::shared_ptr<Client> silent;
    for (const std::shared_ptr<Client> &client : m_clientList) {
        // The largest elapsed time wins; on a tie the client earlier in the list is kept.
        if (!silent || client->heard.elapsed() > silent->heard.elapsed())
            silent = client;
    }
    if (!silent)
        return nullptr;
    // Time still to go before the client silent longest may be evicted; zero or less means it may
    // be evicted now.
    const qint64 left = evictAfterMs() - silent->heard.elapsed();
    if (left > 0) {
        *waitMs = left;
        return nullptr;
    }
    return silent;
}

void MkTcpServerSource::evict(const std::shared_ptr<Client> &client)
{
    // An invalid timer means nothing has been logged yet; after that, at most one line per minute,
    // however many evictions happen.
    if (!m_evictionLogged.isValid() || m_evictionLogged.elapsed() >= evictionLogIntervalMs) {
        m_evictionLogged.start();
        qCWarning(lcMk).noquote() << QStringLiteral("port %1 serves %2 clients: closed %3, silent for %4 s, "
                                                    "to let a new host in")
                                         .arg(m_server->serverPort())
                                         .arg(maxClients)
                                         .arg(client->socket ? client->socket->peerAddress().toString() : QString())
                                         .arg(client->heard.elapsed() / 1000);
    }
    // Forgotten first so that its place is free for the host being admitted; the socket is then
    // disconnected, so destroyed and disconnected do not reach forget and clientGone again.
    forget(client);
    if (QTcpSocket *socket = client->socket) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

void MkTcpServerSource::forget(const std::shared_ptr<Client> &client)
{
    // removeOne fails for a client already forgotten, such as an evicted one whose socket is
    // deleted later, so a second call does nothing.
    if (!m_clientList.removeOne(client))
        return;
    // With owed at zero, nothing counted for this client is paid later. A waiting host's admission
    // is deferred through atNextTurn rather than run inside the path that called forget.
    client->owed = 0;
    // A host waiting for a place takes this one.
    if (m_server && !m_waitingSockets.isEmpty())
        atNextTurn(m_server, [this] { admitWaiting(); });
}

// The slice already scheduled reads these bytes too, so nothing is read here while one is due.
void MkTcpServerSource::socketReadData(const std::shared_ptr<Client> &client)
{
    // A slice already waits for its turn.
    if (!client->sliceDue)
        readSlice(client);
}

bool MkTcpServerSource::answer(const std::shared_ptr<Client> &client)
{
    QTcpSocket *socket = client->socket;
    // A host that is gone or not connected is owed nothing, and false is returned.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    ++client->owed;
    // Inside a slice the count only grows and readSlice pays it at the end; called outside a
    // slice, it pays at once.
    if (!client->receiving)
        payOwedReplies(socket, client->owed);
    return true;
}

void MkTcpServerSource::readSlice(const std::shared_ptr<Client> &client)
{
    QTcpSocket *socket = client->socket;
    client->sliceDue = false;
    if (!socket)
        return;
    int frames = 0;
    // While this is set, answer only counts, so no reply goes out before the host's bytes are
    // read.
    client->receiving = true;
    const bool more = receiveSlice(socket, client->cutter, client->name,
                                   [this, client](const QByteArray &) { return answer(client); }, &frames);
    client->receiving = false;
    // Only whole frames count as hearing from the host; a slice of partial bytes leaves the client
    // as silent as before.
    if (frames > 0)
        client->heard.start();
    if (more) {
        client->sliceDue = true;
        // The rest is read on a later turn, with the socket as context, instead of in one pass.
        atNextTurn(socket, [this, client] { readSlice(client); });
        return;
    }
    // Everything read: what the host is owed goes now.
    payOwedReplies(socket, client->owed);
    // A host that hung up is deleted only after its bytes are read, and destroyed then leads to
    // forget.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void MkTcpServerSource::clientGone(const std::shared_ptr<Client> &client)
{
    // Nobody is left to answer; what it sent before it left is still
    // read, a slice a turn.
    client->owed = 0;
    // A due slice reads the rest and deletes the socket at its end; a null socket is already
    // deleted.
    if (client->sliceDue || !client->socket)
        return;
    if (client->socket->bytesAvailable() > 0)
        readSlice(client);
    else
        client->socket->deleteLater();
}
