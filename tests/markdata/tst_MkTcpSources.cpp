#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"
#include "MkTcpSource.h"
#include "MkTestWait.h"
#include "MkTextEncoding.h"
#include "MkVariantText.h"

#include "MkEventLoopPulse.h"
#include "MkMessageLog.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// The TCP sources against real peers on loopback: the listening source with
// QTcpSocket clients, the client source against a QTcpServer.
namespace {
QByteArray frame(const QByteArray &body)
{
    return "\x02" + body + "\x03\n";
}

// A host that connects to a listening source and keeps what it receives.
struct Client
{
    QTcpSocket socket;
    QByteArray received;

    explicit Client(int port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    }
    bool send(const QByteArray &bytes)
    {
        return socket.waitForConnected(3000) && socket.write(bytes) == bytes.size();
    }
};

// A server that client sources connect to; keeps its connections.
struct Peer
{
    QTcpServer server;
    QList<QPointer<QTcpSocket>> connections;
    QByteArrayList received; // per connection

    Peer()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (server.hasPendingConnections()) {
                QTcpSocket *socket = server.nextPendingConnection();
                const int index = connections.size();
                connections.append(socket);
                received.append(QByteArray());
                QObject::connect(socket, &QTcpSocket::readyRead,
                                 [this, socket, index] { received[index] += socket->readAll(); });
            }
        });
        server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const
    {
        QUrl url;
        url.setScheme(QStringLiteral("tcp"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(server.serverPort());
        return url;
    }
    int openConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket> &socket : connections)
            open += socket && socket->state() == QAbstractSocket::ConnectedState;
        return open;
    }
};

// Lets the event loop run so that anything not expected has time to arrive.
void settle()
{
    QTest::qWait(100);
}

// Two frames with a blank at a read's end and a GBK character: the bytes a
// peer sends in two writes split at every position in turn.
const QString kSplitValue = QStringLiteral("LOT ") + QString::fromUtf8("形") + QStringLiteral(" 9");

QByteArray splitStream()
{
    return frame(MkTextEncoding::toLocal8Bit(kSplitValue)) + frame("B");
}

// Sends the stream once per split position, each part on its own.
bool sendSplitEverywhere(QTcpSocket &socket)
{
    const QByteArray stream = splitStream();
    for (int split = 0; split <= stream.size(); ++split) {
        for (const QByteArray &part : {stream.left(split), stream.mid(split)}) {
            if (part.isEmpty())
                continue;
            if (socket.write(part) != part.size() || !socket.waitForBytesWritten(3000))
                return false;
            QTest::qWait(5);
        }
    }
    return true;
}

bool everySplitArrivedWhole(MkIOSource &source)
{
    const int count = splitStream().size() + 1;
    if (!QTest::qWaitFor([&] { return source.getDataNum() == 2 * count; }, MkTestWait::LongMs))
        return false;
    for (int i = 0; i < count; ++i) {
        if (source.update() != kSplitValue || source.update() != QLatin1String("B"))
            return false;
    }
    return true;
}

// count frames of the given size, markers and line end included, whose
// values begin with their number in six digits.
QByteArray numberedFrames(int count, int bytes)
{
    QByteArray batch;
    for (int i = 0; i < count; ++i)
        batch += frame(QByteArray::number(i).rightJustified(6, '0').leftJustified(bytes - 3, 'v'));
    return batch;
}

} // namespace

class tst_MkTcpSources : public QObject
{
    Q_OBJECT

private slots:
    void listenerRepliesAtOnceUntilTheCacheLimit()
    {
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        source.setCacheNum(2);
        Client client(source.listeningPort());
        QVERIFY(client.send(frame("1") + frame("2") + frame("3") + frame("4")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 4, MkTestWait::LongMs);
        settle();
        QCOMPARE(client.received, QByteArray("okok"));

        // One late reply once a mark used a value, however many frames were
        // held back.
        QCOMPARE(source.update(), QStringLiteral("1"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(client.received, QByteArray("okokok"), MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("2"));
        source.keep();
        settle();
        QCOMPARE(client.received, QByteArray("okokok"));
    }

    // Every place taken by a silent host, and more silent hosts waiting: the
    // hosts silent longest give way, said once in the log, and a host that
    // sends is served in its turn, never refused; the event loop turns.
    void silentHostsGiveWayToOneThatSends()
    {
        MkTcpServerSource::setEvictAfter(300);
        const auto restore = qScopeGuard([] { MkTcpServerSource::setEvictAfter(MkTcpServerSource::defaultEvictAfterMs); });
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        MkMessageLog log;
        MkEventLoopPulse pulse(10);
        pulse.start();

        std::vector<std::unique_ptr<Client>> silent;
        for (int i = 0; i < MkTcpServerSource::maxClients; ++i)
            silent.push_back(std::make_unique<Client>(source.listeningPort()));
        QTRY_COMPARE_WITH_TIMEOUT(source.clientCount(), MkTcpServerSource::maxClients, MkTestWait::LongMs);
        for (int i = 0; i < 20; ++i)
            silent.push_back(std::make_unique<Client>(source.listeningPort()));
        Client device(source.listeningPort());
        QVERIFY(device.send(frame("served")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(device.received, QByteArray("ok"), MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("served"));
        QVERIFY(source.clientCount() <= MkTcpServerSource::maxClients);
        pulse.stop();
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QString::number(pulse.longestBusyMs())));
        QCOMPARE(log.all().filter(QStringLiteral("to let a new host in")).size(), 1);

        // A host that keeps sending keeps its place.
        QVERIFY(device.send(frame("again")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
    }

    // A host that sends more than the system and the socket hold and hangs
    // up at once loses nothing: every value is queued, and none answered,
    // since nobody is left to answer.
    void aHostThatSendsAndHangsUpLosesNothing_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("bytes");
        QTest::newRow("60 frames of 4 KiB") << 60 << 4096;
        QTest::newRow("1,000 frames of 100 B") << 1000 << 100;
    }

    void aHostThatSendsAndHangsUpLosesNothing()
    {
        QFETCH(int, frames);
        QFETCH(int, bytes);
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        source.setCacheNum(frames);
        const QByteArray batch = numberedFrames(frames, bytes);
        QVERIFY(batch.size() > 64 * 1024);
        // It closes as soon as its bytes are with the system.
        QTcpSocket host;
        host.connectToHost(QHostAddress::LocalHost, quint16(source.listeningPort()));
        QVERIFY(host.waitForConnected(3000));
        QCOMPARE(host.write(batch), qint64(batch.size()));
        host.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), frames, MkTestWait::LongMs);
        for (int i = 0; i < frames; ++i)
            QCOMPARE(source.update().left(6), QString::number(i).rightJustified(6, QLatin1Char('0')));
        QTRY_COMPARE_WITH_TIMEOUT(source.clientCount(), 0, MkTestWait::LongMs);
        QCOMPARE(host.state(), QAbstractSocket::UnconnectedState);
    }

    void aServerThatSendsAndHangsUpLosesNothing_data()
    {
        aHostThatSendsAndHangsUpLosesNothing_data();
    }

    void aServerThatSendsAndHangsUpLosesNothing()
    {
        QFETCH(int, frames);
        QFETCH(int, bytes);
        const QByteArray batch = numberedFrames(frames, bytes);
        // The batch goes to the first connection only; the source connects
        // again once it is gone.
        QTcpServer server;
        bool sent = false;
        QObject::connect(&server, &QTcpServer::newConnection, [&server, &batch, &sent] {
            QTcpSocket *connection = server.nextPendingConnection();
            if (!sent)
                connection->write(batch);
            sent = true;
            connection->disconnectFromHost();
        });
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QUrl url;
        url.setScheme(QStringLiteral("tcp"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(server.serverPort());
        MkTcpClientSource source(url);
        source.setCacheNum(frames);
        QVERIFY(source.init());
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), frames, MkTestWait::LongMs);
        for (int i = 0; i < frames; ++i)
            QCOMPARE(source.update().left(6), QString::number(i).rightJustified(6, QLatin1Char('0')));
        server.close();
    }

    // "ok" goes out only for a value kept, never for one dropped: a host
    // that sends 10,000 values of 100 characters without waiting, at a cache
    // limit of 10,000, is answered up to the byte threshold; the value after
    // it is kept and its reply held back, and what the host sends before
    // that reply is dropped. Marks pay the reply once the queue is below
    // the threshold again.
    void okIsSentOnlyForAValueKept()
    {
        MkMessageLog log;
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        source.setCacheNum(10000);
        Client client(source.listeningPort());
        QVERIFY(client.send(numberedFrames(10000, 103)));
        const qint64 stored = 4 + 2 * 100;
        const int answered = int((MkIOSource::replyHoldBytes + stored - 1) / stored);
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), answered + 1, MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(client.received.size(), 2 * answered, MkTestWait::LongMs);
        QCOMPARE(source.waitingHosts(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!log.all().filter(QStringLiteral("did not wait for its reply")).isEmpty(), 20000);
        // The line names the host that did not wait.
        const QString dropLine = log.all().filter(QStringLiteral("did not wait for its reply")).first();
        QVERIFY2(dropLine.contains(QStringLiteral("127.0.0.1 %1").arg(client.socket.localPort())), qPrintable(dropLine));
        settle();
        QCOMPARE(source.getDataNum(), answered + 1);
        QCOMPARE(client.received.size(), 2 * answered);

        // At the threshold still after a mark used one: nobody is answered.
        QCOMPARE(source.update().left(6), QStringLiteral("000000"));
        source.keep();
        settle();
        QCOMPARE(client.received.size(), 2 * answered);
        source.update();
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(client.received.size(), 2 * (answered + 1), MkTestWait::LongMs);
        settle();
        QCOMPARE(client.received.size(), 2 * (answered + 1));
        QCOMPARE(source.waitingHosts(), 0);

        // A value too long for any text is dropped, its host not answered,
        // not even when a mark takes a value.
        Client other(source.listeningPort());
        QVERIFY(other.send(frame(QByteArray(MkIOSource::maxValueChars + 1, 'v'))));
        QTRY_VERIFY_WITH_TIMEOUT(!log.all().filter(QStringLiteral("longer than 4096 characters")).isEmpty(), MkTestWait::LongMs);
        QCOMPARE(source.waitingHosts(), 0);
        source.update();
        settle();
        QCOMPARE(other.received, QByteArray());
    }

    // Two texts take the two fields of one listener's frames, the second
    // field long: replies are held back as soon as either queue is at its
    // threshold, so a frame is answered only once both texts kept it.
    void aFrameIsAnsweredOnlyWhenEverySharingSourceKeptIt()
    {
        MkTcpServerSource reader(0);
        QVERIFY(reader.init());
        reader.setCacheNum(10000);
        std::unique_ptr<MkAbstractDataSource> copy(reader.clone());
        auto *sharer = static_cast<MkTcpServerSource *>(copy.get());
        sharer->setHomologNo(2);
        Client client(reader.listeningPort());
        QByteArray frames;
        for (int i = 0; i < 300; ++i)
            frames += frame(QByteArray::number(i) + "." + QByteArray(4000, 'w'));
        QVERIFY(client.send(frames));
        QTRY_VERIFY_WITH_TIMEOUT(reader.waitingHosts() == 1, MkTestWait::LongMs);
        settle();
        const int answered = client.received.count("ok");
        QVERIFY2(answered > 0 && answered <= sharer->getDataNum(), qPrintable(QString::number(answered)));
        QCOMPARE(reader.getDataNum(), sharer->getDataNum());
        QVERIFY(sharer->getDataNum() * (4 + 2 * 4002) < MkIOSource::maxQueuedBytes);
    }

    // The host that talks all along stays, however late a loaded machine
    // runs the test, so long as it is never a whole second late.
    void aSilentHostIsClosedAndATalkingOneKept()
    {
        MkTcpServerSource::setIdleTimeout(1000);
        const auto restore = qScopeGuard([] { MkTcpServerSource::setIdleTimeout(MkTcpServerSource::defaultIdleTimeoutMs); });
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        Client silent(source.listeningPort());
        Client talking(source.listeningPort());
        QVERIFY(silent.socket.waitForConnected(30000));
        QVERIFY(talking.send(frame("1")));
        const bool closed = QTest::qWaitFor(
            [&] {
                talking.send(frame("more"));
                return silent.socket.state() == QAbstractSocket::UnconnectedState;
            },
            60000);
        QVERIFY(closed);
        QCOMPARE(talking.socket.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(source.clientCount(), 1);
    }

    void cacheLimitZeroHoldsEveryReply()
    {
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        source.setCacheNum(0);
        Client client(source.listeningPort());
        QVERIFY(client.send(frame("a") + frame("b")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        settle();
        QCOMPARE(client.received, QByteArray());
        QCOMPARE(source.update(), QStringLiteral("a"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(client.received, QByteArray("ok"), MkTestWait::LongMs);
    }

    void clearCommandIsAnsweredAndEmptiesEverySharer()
    {
        MkTcpServerSource reader(0);
        QVERIFY(reader.init());
        std::unique_ptr<MkAbstractDataSource> sharer(reader.clone());
        auto *copy = static_cast<MkTcpServerSource *>(sharer.get());
        QVERIFY(!copy->getIsReadData());

        Client client(reader.listeningPort());
        QVERIFY(client.send(frame("x") + frame("y")));
        QTRY_COMPARE_WITH_TIMEOUT(copy->getDataNum(), 2, MkTestWait::LongMs);
        QCOMPARE(reader.getDataNum(), 2);
        QVERIFY(client.send(frame("clean")));
        QTRY_COMPARE_WITH_TIMEOUT(client.received, QByteArray("okokok"), MkTestWait::LongMs);
        QCOMPARE(reader.getDataNum(), 0);
        QCOMPARE(copy->getDataNum(), 0);
        QCOMPARE(copy->getNext(), QStringLiteral("TcpServer"));
    }

    void listenerTakesFramesWhereverTheyAreSplit()
    {
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        Client client(source.listeningPort());
        QVERIFY(client.socket.waitForConnected(3000));
        QVERIFY(sendSplitEverywhere(client.socket));
        QVERIFY(everySplitArrivedWhole(source));
    }

    // Each client's bytes are cut on their own: a frame begun by one client
    // is not ended by another's.
    void clientsOfAListenerAreCutApart()
    {
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        Client first(source.listeningPort());
        Client second(source.listeningPort());
        QVERIFY(first.send("\x02" "AB"));
        QVERIFY(second.send("\x02" "12"));
        QTest::qWait(50);
        QVERIFY(second.send("3\x03"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QVERIFY(first.send("C\x03"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("123"));
        QCOMPARE(source.update(), QStringLiteral("ABC"));
    }

    void clientSourceTakesFramesWhereverTheyAreSplit()
    {
        Peer peer;
        MkTcpClientSource source(peer.url());
        QVERIFY(source.init());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        QVERIFY(sendSplitEverywhere(*peer.connections.first()));
        QVERIFY(everySplitArrivedWhole(source));
    }

    void oneFrameFeedsEveryHomolog()
    {
        MkTcpServerSource first(0);
        MkTcpServerSource second(0);
        MkTcpServerSource third(0);
        second.setHomologNo(2);
        third.setHomologNo(3);
        QVERIFY(first.init());
        QVERIFY(second.init());
        QVERIFY(third.init());
        QVERIFY(!second.isOpen()); // only the first holds the listener
        // Shared setters reach every source of the port.
        third.setSeparate(QStringLiteral(";"));
        QCOMPARE(first.getSeparate(), QStringLiteral(";"));

        Client client(first.listeningPort());
        QVERIFY(client.send(frame("A;B")));
        QTRY_COMPARE_WITH_TIMEOUT(third.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(first.update(), QStringLiteral("A"));
        QCOMPARE(second.update(), QStringLiteral("B"));
        QCOMPARE(third.update(), QString());
    }

    void deletingTheReaderHandsTheListenerOver()
    {
        auto *reader = new MkTcpServerSource(0);
        MkTcpServerSource heir(0);
        QVERIFY(reader->init());
        QVERIFY(heir.init());
        QVERIFY(!heir.getIsReadData());
        delete reader;
        QTRY_VERIFY_WITH_TIMEOUT(heir.getIsReadData(), MkTestWait::LongMs);
        QVERIFY(heir.isOpen());

        Client client(heir.listeningPort());
        QVERIFY(client.send(frame("after")));
        QTRY_COMPARE_WITH_TIMEOUT(heir.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(heir.update(), QStringLiteral("after"));
    }

    // Each host is answered for its own frames; held-back replies go to the
    // hosts they answer, the oldest waiting first, passing over one that left.
    void eachWaitingHostGetsItsOwnLateReply()
    {
        MkTcpServerSource source(0);
        QVERIFY(source.init());
        source.setCacheNum(1);
        Client first(source.listeningPort());
        Client second(source.listeningPort());
        QVERIFY(first.send(frame("1")));
        QTRY_COMPARE_WITH_TIMEOUT(first.received, QByteArray("ok"), MkTestWait::LongMs);
        QVERIFY(second.send(frame("2")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QVERIFY(first.send(frame("3")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 3, MkTestWait::LongMs);
        settle();
        QCOMPARE(second.received, QByteArray());
        QCOMPARE(source.waitingHosts(), 2);

        QCOMPARE(source.update(), QStringLiteral("1"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(second.received, QByteArray("ok"), MkTestWait::LongMs);
        QCOMPARE(first.received, QByteArray("ok"));
        QCOMPARE(source.update(), QStringLiteral("2"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(first.received, QByteArray("okok"), MkTestWait::LongMs);

        QVERIFY(second.send(frame("4")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QVERIFY(first.send(frame("5")));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 3, MkTestWait::LongMs);
        second.socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(source.clientCount(), 1, MkTestWait::LongMs);
        source.update();
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(first.received, QByteArray("okokok"), MkTestWait::LongMs);
    }

    void portsOutsideTheRangeListenWhereTheSystemChooses()
    {
        MkTcpServerSource source;
        QCOMPARE(source.getRule(), QStringLiteral("8080"));
        QVERIFY(!source.isOpen()); // nothing listens before init
        source.setPort(70000);
        QVERIFY(source.isOpen());
        QCOMPARE(source.getRule(), QStringLiteral("0"));
        QCOMPARE(source.getPort(), 8080); // the URL keeps its port
        const int chosen = source.listeningPort();
        QVERIFY(chosen > 0);
        source.setPort(0); // the same port: nothing reopens
        QCOMPARE(source.listeningPort(), chosen);
        QCOMPARE(source.getUsedPorts(), QList<int>({0}));
    }

    void portInUseFailsWithTheListenersError()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        MkTcpServerSource source(taken.serverPort());
        QVERIFY(!source.init());
        QVERIFY(!source.getErrorString().isEmpty());
        QVERIFY(!source.getIsReadData());
    }

    void clientsOfOneUrlShareOneConnection()
    {
        Peer peer;
        MkTcpClientSource first(peer.url());
        MkTcpClientSource second(peer.url());
        second.setHomologNo(2);
        QVERIFY(first.init());
        QVERIFY(second.init());
        QCOMPARE(first.getRule(), QStringLiteral("127.0.0.1:%1").arg(peer.url().port()));
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        settle();
        QCOMPARE(peer.connections.size(), 1);

        peer.connections.first()->write(frame("A.B"));
        QTRY_COMPARE_WITH_TIMEOUT(second.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(first.update(), QStringLiteral("A"));
        QCOMPARE(second.update(), QStringLiteral("B"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.received.value(0), QByteArray("ok"), MkTestWait::LongMs);
    }

    void closedPortFailsWithinASecond()
    {
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        MkTcpClientSource source(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort)));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!source.init());
        QVERIFY(timer.elapsed() < 1500);
        QCOMPARE(source.getErrorString(), QStringLiteral("connect fail"));
        QVERIFY(!source.isOpen());
    }

    // A client source whose server closes the connection says so once,
    // tries again every 2 s until the server is back, and takes the next value.
    void aClientSourceConnectsAgainByItself()
    {
        MkMessageLog log;
        Peer peer;
        MkTcpClientSource source(peer.url());
        QVERIFY(source.init());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        peer.connections.first()->write(frame("first"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        // Gone a while: the tries fail until the server listens again.
        const quint16 port = peer.server.serverPort();
        peer.server.close();
        peer.connections.first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!source.isOpen(), MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(source.getErrorString().contains(QStringLiteral("refused")), MkTestWait::LongMs);
        QVERIFY(peer.server.listen(QHostAddress::LocalHost, port));
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 2, MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(source.isOpen(), MkTestWait::LongMs);
        peer.connections.last()->write(frame("second"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("first"));
        QCOMPARE(source.update(), QStringLiteral("second"));
        const QString url = QStringLiteral("127.0.0.1:%1").arg(peer.url().port());
        QCOMPARE(log.all().filter(QStringLiteral("TcpClient ") + url),
                 QStringList({QStringLiteral("Z540.LogMkTcpSource: TcpClient %1 gone; connecting again every 2 s").arg(url),
                              QStringLiteral("Z540.LogMkTcpSource: TcpClient %1 back").arg(url)}));
    }

    // A client source stored in a document opened while its device is off
    // tries every 2 s from the start, says so once, and connects once the
    // server listens; a second source of the URL that fails meanwhile leaves
    // it trying, and both share the one connection then.
    void aClientSourceWhoseServerIsAwayAtFirstConnectsOnceItListens()
    {
        MkMessageLog log;
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        const QUrl url(QStringLiteral("tcp://127.0.0.1:%1").arg(port));
        QByteArray record;
        {
            MkTcpSource stored;
            stored.setUrl(url);
            stored.setHomologNo(0);
            QVERIFY(!stored.init());
            record = StreamBytes::savedBytes(stored);
        }
        std::unique_ptr<MkTcpSource> loaded(MkTcpSource::forStoredType(QStringLiteral("TcpClient")));
        QDataStream in(record);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded->load(in));
        QVERIFY(!loaded->isOpen());
        MkTcpClientSource second(url);
        second.setHomologNo(2);
        QVERIFY(!second.init());
        // A try or so fails before the server is there.
        QTest::qWait(MkTcpClientSource::reconnectIntervalMs + 500);

        Peer peer;
        peer.server.close();
        QVERIFY(peer.server.listen(QHostAddress::LocalHost, port));
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        QTRY_VERIFY_WITH_TIMEOUT(loaded->isOpen(), MkTestWait::LongMs);
        peer.connections.first()->write(frame("A.B"));
        QTRY_COMPARE_WITH_TIMEOUT(second.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(loaded->update(), QStringLiteral("A"));
        QCOMPARE(second.update(), QStringLiteral("B"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.received.value(0), QByteArray("ok"), MkTestWait::LongMs);
        settle();
        QCOMPARE(peer.connections.size(), 1);
        // Once for the source the record was made from, once for the loaded
        // one; the second, which joined it, says nothing of its own.
        const QStringList said = log.all().filter(QStringLiteral("TcpClient 127.0.0.1:%1").arg(port));
        QCOMPARE(said.filter(QStringLiteral("not reached; connecting again every 2 s")).size(), 2);
        QCOMPARE(said.filter(QStringLiteral(" back")).size(), 1);
    }

    void afterTheServerDropsInitConnectsAgain()
    {
        Peer peer;
        MkTcpClientSource source(peer.url());
        QVERIFY(source.init());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        peer.connections.first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!source.isOpen(), MkTestWait::LongMs);
        QVERIFY(source.init());
        QVERIFY(source.isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 2, MkTestWait::LongMs);
        peer.connections.last()->write(frame("again"));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
    }

    // A source joining a connection that has died connects anew rather than
    // reporting a share of it; the one that held it reads through the new one.
    void joiningADeadConnectionConnectsAgain()
    {
        Peer peer;
        MkTcpClientSource first(peer.url());
        QVERIFY(first.init());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 1, MkTestWait::LongMs);
        peer.connections.first()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!first.isOpen(), MkTestWait::LongMs);

        MkTcpClientSource second(peer.url());
        second.setHomologNo(2);
        QVERIFY(second.init());
        QVERIFY(second.isOpen());
        QVERIFY(second.getIsReadData());
        QVERIFY(!first.getIsReadData());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 2, MkTestWait::LongMs);
        QCOMPARE(peer.openConnections(), 1);

        peer.connections.last()->write(frame("A.B"));
        QTRY_COMPARE_WITH_TIMEOUT(second.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(first.update(), QStringLiteral("A"));
        QCOMPARE(second.update(), QStringLiteral("B"));
    }

    void facadeWithoutInnerSourceAnswersItself()
    {
        MkTcpSource facade;
        QCOMPARE(facade.getType(), QStringLiteral("Tcp"));
        QCOMPARE(facade.getDataNum(), 0);
        QVERIFY(!facade.isOpen());
        QCOMPARE(facade.update(), QString());
        QCOMPARE(facade.getNext(), QString());
        QCOMPARE(facade.getUrl(), QUrl(QStringLiteral("tcp://127.0.0.1:8080")));
        facade.setHomologNo(0);
        QCOMPARE(facade.getHomologNo(), 0);
        QCOMPARE(StreamBytes::savedBytes(facade).toHex(), QByteArray("00000000"));
    }

    void facadeBuildsItsInnerSourceAndPassesItsSettings()
    {
        Peer peer;
        MkTcpSource facade;
        facade.setUrl(peer.url());
        facade.setCacheNum(5);
        facade.setSeparate(QStringLiteral(","));
        facade.setReplyCmd(QStringLiteral("ack"));
        facade.setClearCmd(QStringLiteral("wipe"));
        facade.setHomologNo(0);
        QVERIFY(facade.init());
        auto *client = dynamic_cast<MkTcpClientSource *>(facade.innerSource());
        QVERIFY(client);
        QCOMPARE(facade.getType(), QStringLiteral("TcpClient"));
        QCOMPARE(client->getCacheNum(), 5);
        QCOMPARE(client->getSeparate(), QStringLiteral(","));
        QCOMPARE(client->getReplyCmd(), QStringLiteral("ack"));
        QCOMPARE(client->getClearCmd(), QStringLiteral("wipe"));
        QCOMPARE(facade.getHomologNo(), 1); // the inner source raised it

        // The same type keeps the inner source; the other type replaces it.
        facade.setTcpType(MkTcpSource::Client);
        QVERIFY(facade.init());
        QCOMPARE(facade.innerSource(), client);
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnections(), 1, MkTestWait::LongMs);

        facade.setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:0")));
        facade.setTcpType(MkTcpSource::Server);
        QVERIFY(facade.init());
        QVERIFY(dynamic_cast<MkTcpServerSource *>(facade.innerSource()));
        QCOMPARE(facade.getType(), QStringLiteral("TcpServer"));
        QVERIFY(facade.isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(peer.openConnections(), 0, MkTestWait::LongMs); // the old client closed
    }

    void facadeRecordsLoadBackAttached()
    {
        Peer peer;
        MkTcpSource client;
        client.setUrl(peer.url());
        client.setHomologNo(2);
        QVERIFY(client.init());
        const QByteArray clientRecord = StreamBytes::savedBytes(client);
        QCOMPARE(clientRecord.left(4).toHex(), QByteArray("00000000"));
        QCOMPARE(clientRecord.mid(4), StreamBytes::savedBytes(*client.innerSource()));
        client.close();

        std::unique_ptr<MkTcpSource> loaded(MkTcpSource::forStoredType(QStringLiteral("TcpClient")));
        QDataStream in(clientRecord);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded->load(in));
        QVERIFY(loaded->isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(peer.connections.size(), 2, MkTestWait::LongMs);
        QCOMPARE(loaded->getHomologNo(), 2);
        QCOMPARE(loaded->getUrl(), peer.url());
        MkNetWorkSource *inner = loaded->innerSource();
        QVERIFY(loaded->init()); // what was loaded stays
        QCOMPARE(loaded->innerSource(), inner);

        MkTcpSource server;
        server.setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:0")));
        server.setTcpType(MkTcpSource::Server);
        QVERIFY(server.init());
        server.close();
        std::unique_ptr<MkTcpSource> listener(MkTcpSource::forStoredType(QStringLiteral("TcpServer")));
        QDataStream serverIn(StreamBytes::savedBytes(server));
        serverIn.setVersion(QDataStream::Qt_5_9);
        QVERIFY(listener->load(serverIn));
        QVERIFY(listener->isOpen()); // a stored listener listens again
        QCOMPARE(listener->getTcpType(), MkTcpSource::Server);
    }

    // A listener saved on its port listens there again, shows that port and
    // stays there when its settings are applied unchanged.
    void reloadedListenerKeepsItsPort()
    {
        int port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::Any, 0));
            port = probe.serverPort();
        }
        MkTcpSource server;
        server.setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(port)));
        server.setTcpType(MkTcpSource::Server);
        QVERIFY(server.init());
        const QByteArray record = StreamBytes::savedBytes(server);
        server.close();

        std::unique_ptr<MkTcpSource> listener(MkTcpSource::forStoredType(QStringLiteral("TcpServer")));
        QDataStream in(record);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(listener->load(in));
        auto *inner = dynamic_cast<MkTcpServerSource *>(listener->innerSource());
        QVERIFY(inner);
        QCOMPARE(inner->listeningPort(), port);
        QCOMPARE(listener->getUrl().port(), port);
        QVERIFY(listener->init());
        QCOMPARE(inner->listeningPort(), port);
        Client client(port);
        QVERIFY(client.send(frame("here")));
        QTRY_COMPARE_WITH_TIMEOUT(listener->getDataNum(), 1, MkTestWait::LongMs);
    }

    // A source is named alike by the dialog's rows, refusals and the log,
    // whether its page set its URL (without a scheme) or a document stored
    // it: a listener by its port, a client by host and port. What is stored
    // does not change: a client's URL loads as it was set.
    void aSourceIsNamedAlikeBeforeAndAfterItIsStored_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("listener as its page sets it") << true << "";
        QTest::newRow("listener with a scheme") << true << "tcp:";
        QTest::newRow("client as its page sets it") << false << "";
        QTest::newRow("client with a scheme") << false << "tcp:";
    }

    void aSourceIsNamedAlikeBeforeAndAfterItIsStored()
    {
        QFETCH(bool, server);
        QFETCH(QString, scheme);
        Peer peer;
        int port = peer.server.serverPort();
        if (server) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::Any, 0));
            port = probe.serverPort();
        }
        const QUrl url(scheme + QStringLiteral("//127.0.0.1:%1").arg(port));
        const QString type = server ? QStringLiteral("TcpServer") : QStringLiteral("TcpClient");
        const QString name = server ? QString::number(port) : QStringLiteral("127.0.0.1:%1").arg(port);

        auto *facade = new MkTcpSource;
        facade->setUrl(url);
        facade->setTcpType(server ? MkTcpSource::Server : MkTcpSource::Client);
        QCOMPARE(facade->getRule(), name);
        QVERIFY(facade->init());
        MkVariantText text;
        text.addSource(facade);
        text.updateSrcList();
        QCOMPARE(text.getSourceNameList(), QStringList(type + QLatin1Char(':') + name));
        QCOMPARE(facade->sourceName(), type + QLatin1Char(' ') + name);

        const QByteArray entry = MkVariantText::saveEntry(*facade);
        facade->close();
        std::unique_ptr<MkAbstractDataSource> reopened(MkVariantText::loadEntry(entry));
        QVERIFY(reopened);
        QCOMPARE(reopened->getType(), type);
        QCOMPARE(reopened->getRule(), name);
        QCOMPARE(reopened->sourceName(), type + QLatin1Char(' ') + name);
        if (!server)
            QCOMPARE(static_cast<MkTcpSource *>(reopened.get())->getUrl(), url);
    }

    void damagedFacadeRecordsAttachNothing_data()
    {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown TCP type") << "Tcp" << QByteArray::fromHex("00000002");
        QTest::newRow("cut inner record") << "TcpServer" << QByteArray::fromHex("00000001" "ffffffff00");
        QTest::newRow("no TCP type") << "TcpClient" << QByteArray::fromHex("0000");
    }

    void damagedFacadeRecordsAttachNothing()
    {
        QFETCH(QString, storedType);
        QFETCH(QByteArray, bytes);
        std::unique_ptr<MkTcpSource> facade(MkTcpSource::forStoredType(storedType));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(!facade->load(in));
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(!facade->innerSource());
    }

    void bareSourcesInAVariableTextAreStoredAsTheFacade()
    {
        MkVariantText text;
        text.addSource(new MkTcpServerSource(0));
        text.addSource(new MkTcpSource);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_9);
            out << text;
        }
        MkVariantText loaded;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_9);
        QVERIFY(loaded.load(in));
        auto *server = dynamic_cast<MkTcpSource *>(loaded.getSource(0));
        QVERIFY(server);
        QCOMPARE(server->getType(), QStringLiteral("TcpServer"));
        QVERIFY(server->isOpen());
        auto *bare = dynamic_cast<MkTcpSource *>(loaded.getSource(1));
        QVERIFY(bare);
        QCOMPARE(bare->getType(), QStringLiteral("Tcp"));
    }
};

QTEST_GUILESS_MAIN(tst_MkTcpSources)
#include "tst_MkTcpSources.moc"
