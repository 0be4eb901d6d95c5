/*
 * Runs the log WebSocket server in a thread of its own: the constructor moves the object there and
 * starts the server when the thread starts, and the destructor stops it there before quitting. A
 * QTcpServer accepts and counts raw connections and hands them to the QWebSocketServer for the
 * handshake. Finished clients move from handshaking to clients, and each record arrives as a
 * queued signal and is sent to every client as JSON.
 */
#include "MkSocketLog.h"

#include "MkFactoryDefaults.h"
#include "MkLogMag.h"
#include "MkLogging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

MK_LOGGING_CATEGORY(MkSocketLog)

MkSocketLog::MkSocketLog()
    : MkSocketLog(MkFactoryDefaults::logSocketPort())
{
}

MkSocketLog::MkSocketLog(quint16 port)
    : thread(new QThread)
    , port(port)
{
    // Msg must be registered for the queued connection that carries records from the emitting
    // threads to this object's thread.
    Msg::registerMetaType();
    moveToThread(thread);
    // A direct connection runs startServer in the new thread, where started is emitted.
    connect(thread, &QThread::started, this, &MkSocketLog::startServer, Qt::DirectConnection);
    connect(this, &MkSocketLog::myMessageOutput, this, &MkSocketLog::slotMessageOutput);
    thread->start(QThread::InheritPriority);
}

MkSocketLog::~MkSocketLog()
{
    // stopServer runs in the sink's thread, where the sockets live, and the call blocks until they
    // are gone.
    if (thread->isRunning() && QThread::currentThread() != thread)
        QMetaObject::invokeMethod(this, [this] { stopServer(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete thread;
}

quint16 MkSocketLog::serverPort() const
{
    return listeningPort;
}

int MkSocketLog::clientCount() const
{
    return connectedClients;
}

QByteArray MkSocketLog::json(const Msg &msg)
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), msg.version);
    object.insert(QStringLiteral("line"), msg.line);
    object.insert(QStringLiteral("file"), QString::fromUtf8(msg.file));
    object.insert(QStringLiteral("function"), QString::fromUtf8(msg.function));
    object.insert(QStringLiteral("category"), QString::fromUtf8(msg.category));
    object.insert(QStringLiteral("type"), QString::fromLatin1(levelName(msg.type)));
    object.insert(QStringLiteral("msg"), msg.msg);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void MkSocketLog::startServer()
{
    MkLogMag::markPipelineThread();
    // The WebSocket server only does the handshakes; the connections come
    // from a listener of our own, so that they are counted from the start.
    server = new QWebSocketServer(QStringLiteral("Chat Server"), QWebSocketServer::NonSecureMode);
    listener = new QTcpServer;
    // On failure nothing is connected and serverPort stays 0; with port 0 the system picks one and
    // serverPort reports it.
    if (!listener->listen(QHostAddress::Any, port)) {
        qCWarning(lcMk) << "web socket port" << port << "not available:" << listener->errorString();
        return;
    }
    listeningPort = listener->serverPort();
    qCDebug(lcMk) << "web socket port:" << listener->serverPort();
    connect(listener, &QTcpServer::newConnection, this, &MkSocketLog::acceptConnections, Qt::DirectConnection);
    connect(listener, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        qCWarning(lcMk) << "cannot accept a log client:" << listener->errorString();
        // Accepting pauses for a second after an error, so a repeating error does not spin the
        // loop.
        listener->pauseAccepting();
        QTimer::singleShot(1000, listener, [this] { listener->resumeAccepting(); });
    });
    connect(server, &QWebSocketServer::newConnection, this, &MkSocketLog::acceptClients, Qt::DirectConnection);
}

void MkSocketLog::stopServer()
{
    for (QWebSocket *client : qAsConst(clients)) {
        client->disconnect(this);
        client->close(QWebSocketProtocol::CloseCodeGoingAway);
        client->flush();
        delete client;
    }
    clients.clear();
    connectionOf.clear();
    connectedClients = 0;
    // Connections still in their handshake are its children.
    handshaking.clear();
    delete listener;
    listener = nullptr;
    delete server;
    server = nullptr;
    listeningPort = 0;
}

void MkSocketLog::acceptConnections()
{
    while (QTcpSocket *socket = listener->nextPendingConnection()) {
        // Counted from what is held, not from signals: the WebSocket classes
        // cut every connection of a socket they take over.
        handshaking.removeAll(nullptr);
        // Destroyed sockets turn null in their QPointer and are removed, so only live connections
        // count; with 15 clients and one open handshake, a new socket makes 16 and is refused.
        const int connections = handshaking.size() + clients.size();
        if (connections >= maxClients) {
            qCWarning(lcMk) << "log client refused, already" << connections << "connections";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A handshake is a few hundred bytes: whatever else arrives waits in
        // the system's buffer, not in ours.
        socket->setReadBufferSize(16 * 1024);
        handshaking.append(socket);
        // The timer is parented to the socket and dies with it; after a finished handshake,
        // acceptClients has removed the socket and the timeout does nothing.
        QTimer::singleShot(handshakeTimeoutMs, socket, [this, socket] {
            if (handshaking.removeAll(socket) > 0) {
                qCInfo(lcMk) << "log client" << socket->peerAddress().toString() << "sent no handshake; dropped";
                socket->abort();
            }
        });
        server->handleConnection(socket);
    }
}

void MkSocketLog::acceptClients()
{
    while (QWebSocket *client = server->nextPendingConnection()) {
        // Clients are only written to; what they send is cut off small.
        client->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
        client->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
        // Its connection has done its handshake.
        for (int i = 0; i < handshaking.size(); ++i) {
            QTcpSocket *socket = handshaking.at(i);
            // The raw socket is matched by peer address and port; if none matches, the client is
            // still added but has no connection entry.
            if (socket && socket->peerPort() == client->peerPort() && socket->peerAddress() == client->peerAddress()) {
                handshaking.removeAt(i);
                connectionOf.insert(client, socket);
                break;
            }
        }
        clients.append(client);
        connectedClients = clients.size();
        connect(client, &QWebSocket::disconnected, this, [this, client] { dropClient(client); },
                Qt::DirectConnection);
    }
}

void MkSocketLog::dropClient(QWebSocket *client)
{
    if (!clients.removeOne(client))
        return;
    connectedClients = clients.size();
    client->disconnect(this);
    // deleteLater, because dropClient runs from the client's own disconnected signal.
    client->deleteLater();
    // The connection goes after the client and gives its place back.
    if (QTcpSocket *connection = connectionOf.take(client))
        connection->deleteLater();
}

void MkSocketLog::slotMessageOutput(Msg msg)
{
    const QString text = QString::fromUtf8(json(msg));
    // A copy, because dropClient removes from clients during the loop.
    const QList<QWebSocket *> receivers = clients;
    for (QWebSocket *client : receivers) {
        client->sendTextMessage(text);
        // dropClient first cuts the client's signals and removes it, so the abort that follows
        // does not enter it again.
        if (client->bytesToWrite() > maxUnsentBytes) {
            qCWarning(lcMk) << "log client" << client->peerAddress().toString() << "fell behind; dropped";
            dropClient(client);
            client->abort();
        }
    }
}
