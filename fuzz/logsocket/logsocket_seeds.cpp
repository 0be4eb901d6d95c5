// Writes what Qt's WebSocket client sends after its handshake, as seeds for
// fuzz_logsocket, into the folder given as argument: a text and a binary
// message, a text cut into continuation frames, a ping, and a close, each
// caught on a raw loopback server that answers the handshake by hand.
#include "MkWebSocketPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

#include <functional>

namespace {
constexpr int patience = 10000;

// Connects a client, lets send act on it, closes it and returns every byte
// it wrote after the handshake.
QByteArray capture(const std::function<void(QWebSocket &)> &send, bool *ok)
{
    QTcpServer server;
    QWebSocket client;
    client.setProxy(QNetworkProxy::NoProxy);
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        *ok = false;
        return QByteArray();
    }
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
    QTcpSocket *peer = nullptr;
    QByteArray bytes;
    // The client works in this thread's event loop: wait while it runs.
    const auto handshakeRead = [&] {
        bytes += peer->readAll();
        return bytes.contains("\r\n\r\n");
    };
    if (!QTest::qWaitFor([&] { return (peer = server.nextPendingConnection()) != nullptr; }, patience)
        || !QTest::qWaitFor(handshakeRead, patience)) {
        *ok = false;
        return QByteArray();
    }
    peer->write(MkWebSocketPeer::serverHandshake(bytes));
    bytes.remove(0, bytes.indexOf("\r\n\r\n") + 4);
    if (!QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, patience)) {
        *ok = false;
        return QByteArray();
    }
    send(client);
    client.flush();
    QTest::qWait(100);
    bytes += peer->readAll();
    return bytes;
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString longText = QString(3000, QLatin1Char('x'));
    const QList<QPair<QString, std::function<void(QWebSocket &)>>> seeds{
        {QStringLiteral("seed-text"), [](QWebSocket &c) { c.sendTextMessage(QStringLiteral("hello, log")); }},
        {QStringLiteral("seed-binary"), [](QWebSocket &c) { c.sendBinaryMessage(QByteArray(2000, '\x5A')); }},
        {QStringLiteral("seed-fragments"),
         [&longText](QWebSocket &c) {
             c.setOutgoingFrameSize(512);
             c.sendTextMessage(longText);
         }},
        {QStringLiteral("seed-ping"), [](QWebSocket &c) { c.ping("are you there"); }},
        {QStringLiteral("seed-close"),
         [](QWebSocket &c) { c.close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("bye")); }},
        {QStringLiteral("seed-mixed"),
         [](QWebSocket &c) {
             c.ping();
             c.sendTextMessage(QStringLiteral("日志"));
             c.sendBinaryMessage(QByteArray("\x00\x01", 2));
             c.close();
         }},
    };
    bool ok = true;
    for (const auto &seed : seeds) {
        const QByteArray bytes = capture(seed.second, &ok);
        QFile file(out.filePath(seed.first));
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ok = false;
    }
    return ok ? 0 : 1;
}
