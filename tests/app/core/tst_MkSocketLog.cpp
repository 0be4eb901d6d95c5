#include "MkSocketLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <memory>

namespace {
Msg record(const QString &text, int type = QtInfoMsg)
{
    return Msg(QtMsgType(type), QMessageLogContext(nullptr, 0, nullptr, "Z540.LogTest"), text);
}

// Returns once the sink's thread has handled everything sent to it so far.
void settle(MkSocketLog &sink)
{
    QMetaObject::invokeMethod(&sink, [] {}, Qt::BlockingQueuedConnection);
}

// A viewer on loopback that keeps the messages it receives.
class Viewer
{
public:
    explicit Viewer(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString &message) { messages << message; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closeCode = socket.closeCode(); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }

    QWebSocket socket;
    QStringList messages;
    int closeCode = -1;
};

QStringList texts(const QStringList &messages)
{
    QStringList all;
    for (const QString &message : messages)
        all << QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("msg")).toString();
    return all;
}
} // namespace

// The log WebSocket with real clients on loopback.
class tst_MkSocketLog : public QObject
{
    Q_OBJECT

private slots:
    void everyClientGetsEveryRecordFromItsConnectionOn()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY(sink.serverPort() != 0);
        Viewer first(sink.serverPort());
        Viewer second(sink.serverPort());
        QTRY_COMPARE(sink.clientCount(), 2);

        sink.myMessageOutput(record(QStringLiteral("one")));
        sink.myMessageOutput(record(QStringLiteral("two")));
        QTRY_COMPARE(texts(second.messages), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
        QTRY_COMPARE(texts(first.messages), QStringList({QStringLiteral("one"), QStringLiteral("two")}));

        first.socket.close();
        QTRY_COMPARE(sink.clientCount(), 1);
        Viewer late(sink.serverPort());
        QTRY_COMPARE(sink.clientCount(), 2);
        sink.myMessageOutput(record(QStringLiteral("three")));
        QTRY_COMPARE(texts(second.messages),
                     QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
        QTRY_COMPARE(texts(late.messages), QStringList(QStringLiteral("three")));
        QCOMPARE(first.messages.size(), 2);
    }

    void aRecordIsIndentedJsonWithSortedKeys()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY(sink.serverPort() != 0);
        Viewer viewer(sink.serverPort());
        QTRY_COMPARE(sink.clientCount(), 1);

        Msg msg = record(QString::fromUtf8("打标 \"done\""), QtWarningMsg);
        msg.version = 2;
        msg.line = 42;
        sink.myMessageOutput(msg);
        QTRY_COMPARE(viewer.messages.size(), 1);
        QCOMPARE(viewer.messages.first(), QString::fromUtf8("{\n"
                                                            "    \"category\": \"Z540.LogTest\",\n"
                                                            "    \"file\": \"\",\n"
                                                            "    \"function\": \"\",\n"
                                                            "    \"line\": 42,\n"
                                                            "    \"msg\": \"打标 \\\"done\\\"\",\n"
                                                            "    \"type\": \"Warning\",\n"
                                                            "    \"version\": 2\n"
                                                            "}\n"));
    }

    void aTakenPortLeavesTheSinkRunningWithoutServer()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        MkSocketLog sink(holder.serverPort());
        settle(sink);
        QCOMPARE(sink.serverPort(), quint16(0));
        sink.myMessageOutput(record(QStringLiteral("to nobody")));
        settle(sink);
        QCOMPARE(sink.clientCount(), 0);
    }

    void aSeventeenthClientIsTurnedAway()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY(sink.serverPort() != 0);
        std::vector<std::unique_ptr<Viewer>> viewers;
        for (int i = 0; i < MkSocketLog::maxClients; ++i)
            viewers.push_back(std::make_unique<Viewer>(sink.serverPort()));
        QTRY_COMPARE(sink.clientCount(), MkSocketLog::maxClients);

        Viewer refused(sink.serverPort());
        QTRY_COMPARE(refused.closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
        sink.myMessageOutput(record(QStringLiteral("still served")));
        for (const auto &viewer : viewers)
            QTRY_COMPARE(viewer->messages.size(), 1);
        QCOMPARE(refused.messages.size(), 0);
        QCOMPARE(sink.clientCount(), MkSocketLog::maxClients);
    }

    void aClientThatStopsReadingIsDropped()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY(sink.serverPort() != 0);
        Viewer reader(sink.serverPort());
        QTRY_COMPARE(sink.clientCount(), 1);

        // Shakes hands, then reads no more than a kilobyte.
        QTcpSocket stalled;
        stalled.setReadBufferSize(1024);
        stalled.connectToHost(QHostAddress::LocalHost, sink.serverPort());
        QVERIFY(stalled.waitForConnected(5000));
        stalled.write(QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                                     "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                     "Sec-WebSocket-Version: 13\r\n\r\n")
                          .arg(sink.serverPort())
                          .toLatin1());
        QTRY_COMPARE(sink.clientCount(), 2);

        const QString bulk(256 * 1024, QLatin1Char('x'));
        int sent = 0;
        while (sink.clientCount() == 2 && sent < 400) {
            sink.myMessageOutput(record(bulk));
            ++sent;
            QTRY_COMPARE(reader.messages.size(), sent);
        }
        QCOMPARE(sink.clientCount(), 1);
        QVERIFY2(sent > 16, "the stalled client went before falling 4 MiB behind");
        sink.myMessageOutput(record(QStringLiteral("after")));
        QTRY_COMPARE(reader.messages.size(), sent + 1);
    }
};

QTEST_GUILESS_MAIN(tst_MkSocketLog)
#include "tst_MkSocketLog.moc"
