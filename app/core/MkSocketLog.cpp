#include "MkSocketLog.h"

#include "MkFactoryDefaults.h"
#include "MkLogMag.h"
#include "MkLogging.h"

#include <QJsonDocument>
#include <QJsonObject>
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
    Msg::registerMetaType();
    moveToThread(thread);
    connect(thread, &QThread::started, this, &MkSocketLog::startServer, Qt::DirectConnection);
    connect(this, &MkSocketLog::myMessageOutput, this, &MkSocketLog::slotMessageOutput);
    thread->start(QThread::InheritPriority);
}

MkSocketLog::~MkSocketLog()
{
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
    server = new QWebSocketServer(QStringLiteral("Chat Server"), QWebSocketServer::NonSecureMode);
    if (!server->listen(QHostAddress::Any, port)) {
        qCWarning(lcMk) << "web socket port" << port << "not available:" << server->errorString();
        return;
    }
    listeningPort = server->serverPort();
    qCDebug(lcMk) << "web socket port:" << server->serverPort();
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
    connectedClients = 0;
    delete server;
    server = nullptr;
    listeningPort = 0;
}

void MkSocketLog::acceptClients()
{
    while (QWebSocket *client = server->nextPendingConnection()) {
        if (clients.size() >= maxClients) {
            qCWarning(lcMk) << "log client refused, already" << clients.size() << "clients";
            connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
            QTimer::singleShot(5000, client, &QWebSocket::abort);
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many clients"));
            continue;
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
    client->deleteLater();
}

void MkSocketLog::slotMessageOutput(Msg msg)
{
    const QString text = QString::fromUtf8(json(msg));
    const QList<QWebSocket *> receivers = clients;
    for (QWebSocket *client : receivers) {
        client->sendTextMessage(text);
        if (client->bytesToWrite() > maxUnsentBytes) {
            qCWarning(lcMk) << "log client" << client->peerAddress().toString() << "fell behind; dropped";
            dropClient(client);
            client->abort();
        }
    }
}
