/*
 * Runs the log WebSocket against real clients on loopback. Each test starts an MkSocketLog on port
 * 0 and waits until serverPort is nonzero, then connects Viewer peers or raw QTcpSocket peers. It
 * feeds records through myMessageOutput and polls with QTRY macros until the expected messages,
 * client counts or socket states appear. Helpers build records with a fixed category, block until
 * the sink's thread has caught up, and read descriptor counts and resident memory from /proc, so
 * that leaks and buffering can be bounded. Hand-written handshakes and frames let tests play peers
 * that behave in ways QWebSocket would not.
 */
#include "MkSocketLog.h"
#include "MkTestWait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
Msg record(const QString &text, int type = QtInfoMsg)
{
    // The context has no file, line or function, so those JSON fields come out empty or zero; only
    // the category is set.
    return Msg(QtMsgType(type), QMessageLogContext(nullptr, 0, nullptr, "Z540.LogTest"), text);
}

// Returns once the sink's thread has handled everything sent to it so far.
void settle(MkSocketLog &sink)
{
    // An empty functor queued with BlockingQueuedConnection runs only after every event already
    // posted to the sink, so earlier calls are handled when this returns. This needs the sink to
    // live in a thread other than the caller's.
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
        // closeCode stays -1 until the socket disconnects, so tests use it to tell whether the
        // server closed a connection.
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closeCode = socket.closeCode(); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }

    QWebSocket socket;
    QStringList messages;
    int closeCode = -1;
};

int openDescriptors()
{
    // Counts entries in /proc/self/fd, which is Linux-only. Callers compare a before and after
    // count with some slack rather than exact numbers.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// The resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // statm gives sizes in pages with the resident count second; it is scaled by 4096 bytes a
    // page, and -1 means the file or field could not be read.
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : -1;
}

// A WebSocket peer written by hand, so that it can announce a frame of any
// size and send it in pieces without holding it.
bool openByHand(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return false;
    // A minimal upgrade request; only the status line of the reply is checked, not the accept key.
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray reply;
    // Reads until the blank line that ends the headers, or until 3 s pass with no data.
    while (!reply.contains("\r\n\r\n") && socket.waitForReadyRead(3000))
        reply += socket.readAll();
    return reply.startsWith("HTTP/1.1 101");
}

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
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        Viewer first(sink.serverPort());
        Viewer second(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 2, MkTestWait::LongMs);

        sink.myMessageOutput(record(QStringLiteral("one")));
        sink.myMessageOutput(record(QStringLiteral("two")));
        QTRY_COMPARE_WITH_TIMEOUT(texts(second.messages), QStringList({QStringLiteral("one"), QStringLiteral("two")}),
                                  MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(texts(first.messages), QStringList({QStringLiteral("one"), QStringLiteral("two")}),
                                  MkTestWait::LongMs);

        first.socket.close();
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);
        // A viewer that joins after records were sent must not receive them; records are not
        // replayed.
        Viewer late(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 2, MkTestWait::LongMs);
        sink.myMessageOutput(record(QStringLiteral("three")));
        QTRY_COMPARE_WITH_TIMEOUT(texts(second.messages),
                     QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}),
                     MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(texts(late.messages), QStringList(QStringLiteral("three")), MkTestWait::LongMs);
        // The closed viewer keeps its two messages and gets nothing sent after it closed.
        QCOMPARE(first.messages.size(), 2);
    }

    void aRecordIsIndentedJsonWithSortedKeys()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        Viewer viewer(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);

        Msg msg = record(QString::fromUtf8("打标 \"done\""), QtWarningMsg);
        msg.version = 2;
        msg.line = 42;
        sink.myMessageOutput(msg);
        QTRY_COMPARE_WITH_TIMEOUT(viewer.messages.size(), 1, MkTestWait::LongMs);
        // Keys come in alphabetical order with four-space indent and a trailing newline; the
        // quotes in the text are escaped, and QtWarningMsg is written as "Warning".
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
        // The holder keeps the port bound, so the sink cannot listen on it.
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        MkSocketLog sink(holder.serverPort());
        settle(sink);
        // A serverPort of 0 shows the sink runs with no server.
        QCOMPARE(sink.serverPort(), quint16(0));
        // A record with nowhere to go must be handled without a client appearing.
        sink.myMessageOutput(record(QStringLiteral("to nobody")));
        settle(sink);
        QCOMPARE(sink.clientCount(), 0);
    }

    void aSeventeenthClientIsTurnedAway()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        std::vector<std::unique_ptr<Viewer>> viewers;
        // Fills every place the sink has.
        for (int i = 0; i < MkSocketLog::maxClients; ++i)
            viewers.push_back(std::make_unique<Viewer>(sink.serverPort()));
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), MkSocketLog::maxClients, MkTestWait::LongMs);

        Viewer refused(sink.serverPort());
        // The extra viewer is only judged refused once closeCode changes, which shows the server
        // closed it.
        QTRY_VERIFY_WITH_TIMEOUT(refused.closeCode != -1, MkTestWait::LongMs);
        sink.myMessageOutput(record(QStringLiteral("still served")));
        for (const auto &viewer : viewers)
            QTRY_COMPARE_WITH_TIMEOUT(viewer->messages.size(), 1, MkTestWait::LongMs);
        QCOMPARE(refused.messages.size(), 0);
        // The refused viewer never counted and the others keep their places.
        QCOMPARE(sink.clientCount(), MkSocketLog::maxClients);
    }

    // Places are given back: viewers that come and go, far more of them
    // than the sink holds at once, are each served in turn.
    void clientsThatLeaveFreeTheirPlaces()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        const int before = openDescriptors();
        // Three times maxClients viewers, one after another, each needing a place, which only
        // works if places are given back.
        for (int i = 0; i < 3 * MkSocketLog::maxClients; ++i) {
            Viewer viewer(sink.serverPort());
            QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);
            const QString text = QStringLiteral("record %1").arg(i);
            sink.myMessageOutput(record(text));
            QTRY_COMPARE_WITH_TIMEOUT(texts(viewer.messages), QStringList(text), MkTestWait::LongMs);
            viewer.socket.close();
            QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 0, MkTestWait::LongMs);
        }
        settle(sink);
        // Growth of at most 2 descriptors allows for slack after all these connections.
        QTRY_VERIFY2_WITH_TIMEOUT(openDescriptors() - before <= 2, qPrintable(QString::number(openDescriptors() - before)),
                                  MkTestWait::LongMs);
    }

    // 200 connections that never finish their handshake: the sink holds at
    // most its 16, closes the others at once, drops the silent ones after
    // the handshake time-out and goes on serving.
    void aFloodOfConnectionsIsBounded()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        Viewer early(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);
        const int before = openDescriptors();
        std::vector<std::unique_ptr<QTcpSocket>> flood;
        // Counts the flood sockets that are in the given state.
        const auto inState = [&flood](QAbstractSocket::SocketState state) {
            return int(std::count_if(flood.begin(), flood.end(), [state](const std::unique_ptr<QTcpSocket> &socket) {
                return socket->state() == state;
            }));
        };
        // In waves the system's accept queue takes whole.
        for (int wave = 0; wave < 8; ++wave) {
            // 8 waves of 25 make 200 raw connections, none of which sends a handshake.
            for (int i = 0; i < 25; ++i) {
                flood.push_back(std::make_unique<QTcpSocket>());
                flood.back()->connectToHost(QHostAddress::LocalHost, sink.serverPort());
            }
            // The early viewer holds one place, so the sink keeps maxClients - 1 raw connections
            // and closes each one beyond them; after the third wave, 75 - (maxClients - 1) sockets
            // are unconnected.
            QTRY_COMPARE_WITH_TIMEOUT(inState(QAbstractSocket::UnconnectedState),
                                      int(flood.size()) - (MkSocketLog::maxClients - 1), MkTestWait::LongMs);
        }
        QCOMPARE(inState(QAbstractSocket::ConnectedState), MkSocketLog::maxClients - 1);
        // The bound grows with maxClients plus a small slack, so the closed connections must not
        // keep descriptors.
        QVERIFY2(openDescriptors() - before <= 2 * MkSocketLog::maxClients + 4,
                 qPrintable(QString::number(openDescriptors() - before)));

        // The silent ones go after the handshake time-out, the viewer that
        // did its handshake stays; a new viewer is served again.
        QTRY_COMPARE_WITH_TIMEOUT(inState(QAbstractSocket::ConnectedState), 0, MkSocketLog::handshakeTimeoutMs + 5000);
        // Two clients are expected: the early viewer and this new one.
        Viewer viewer(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 2, MkTestWait::LongMs);
        sink.myMessageOutput(record(QStringLiteral("after the flood")));
        QTRY_COMPARE_WITH_TIMEOUT(texts(viewer.messages), QStringList(QStringLiteral("after the flood")),
                                  MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(texts(early.messages), QStringList(QStringLiteral("after the flood")),
                                  MkTestWait::LongMs);
        // The early viewer was never disconnected through the flood.
        QCOMPARE(early.closeCode, -1);
    }

    // A client announcing a 10 MB frame is closed as soon as the header is
    // read; the sink's memory stays flat and the other viewers are served.
    void aLargeFrameIsRefusedWithMemoryFlat()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        Viewer viewer(sink.serverPort());
        QTcpSocket sender;
        QVERIFY(openByHand(sender, sink.serverPort()));
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 2, MkTestWait::LongMs);
        const qint64 before = residentBytes();

        const quint64 size = 10 * 1024 * 1024;
        QByteArray header("\x82\xff", 2); // final binary frame, masked, 64-bit length
        // The length goes out as 8 bytes, most significant first; 10485760 gives 00 00 00 00 00 A0
        // 00 00.
        for (int shift = 56; shift >= 0; shift -= 8)
            header.append(char((size >> shift) & 0xff));
        // The four-byte mask key; the payload content is not checked by this test.
        header.append("\x11\x22\x33\x44", 4);
        sender.write(header);
        const QByteArray piece(64 * 1024, '\x55');
        // At most 160 pieces of 64 KiB. The loop stops early once the sink closes the connection.
        for (quint64 sent = 0; sent < size && sender.state() == QAbstractSocket::ConnectedState; sent += piece.size()) {
            sender.write(piece);
            sender.waitForBytesWritten(1000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sender.state(), QAbstractSocket::UnconnectedState, MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);
        // Growth must stay under 4 MiB, well below the 10 MiB announced.
        QVERIFY2(residentBytes() - before < 4 * 1024 * 1024, qPrintable(QString::number(residentBytes() - before)));

        sink.myMessageOutput(record(QStringLiteral("still served")));
        QTRY_COMPARE_WITH_TIMEOUT(texts(viewer.messages), QStringList(QStringLiteral("still served")),
                                  MkTestWait::LongMs);
    }

    void aClientThatStopsReadingIsDropped()
    {
        MkSocketLog sink(0);
        QTRY_VERIFY_WITH_TIMEOUT(sink.serverPort() != 0, MkTestWait::LongMs);
        Viewer reader(sink.serverPort());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 1, MkTestWait::LongMs);

        // Shakes hands, then reads no more than a kilobyte.
        QTcpSocket stalled;
        // With a 1 KiB read buffer, QTcpSocket stops draining the kernel once it holds that much,
        // so data from the sink backs up.
        stalled.setReadBufferSize(1024);
        stalled.connectToHost(QHostAddress::LocalHost, sink.serverPort());
        QVERIFY(stalled.waitForConnected(5000));
        stalled.write(QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                                     "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                     "Sec-WebSocket-Version: 13\r\n\r\n")
                          .arg(sink.serverPort())
                          .toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(sink.clientCount(), 2, MkTestWait::LongMs);

        const QString bulk(256 * 1024, QLatin1Char('x'));
        int sent = 0;
        // Sends 256 KiB records until the sink drops the stalled client, or until 400 records (100
        // MiB) have gone out. Each record waits until the reader has it, so only the stalled
        // client falls behind.
        while (sink.clientCount() == 2 && sent < 400) {
            sink.myMessageOutput(record(bulk));
            ++sent;
            QTRY_COMPARE_WITH_TIMEOUT(reader.messages.size(), sent, MkTestWait::LongMs);
        }
        QCOMPARE(sink.clientCount(), 1);
        // More than 16 records of 256 KiB means over 4 MiB had been sent before the drop.
        QVERIFY2(sent > 16, "the stalled client went before falling 4 MiB behind");
        sink.myMessageOutput(record(QStringLiteral("after")));
        QTRY_COMPARE_WITH_TIMEOUT(reader.messages.size(), sent + 1, MkTestWait::LongMs);
    }
};

QTEST_GUILESS_MAIN(tst_MkSocketLog)
#include "tst_MkSocketLog.moc"
