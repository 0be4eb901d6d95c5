#include "MkFreeUdpUrl.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

// The datagram source on loopback, fed by two sending hosts.
namespace {
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

// A sending host on its own loopback port; keeps the replies it gets.
struct Sender
{
    QUdpSocket socket;
    QByteArrayList replies;

    Sender()
    {
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams())
                replies.append(socket.receiveDatagram().data());
        });
    }
    void send(const QByteArray &bytes, quint16 port)
    {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, port);
    }
    QUrl url() const
    {
        QUrl url;
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(socket.localPort());
        return url;
    }
};
} // namespace

class tst_MkUdpSource : public QObject
{
    Q_OBJECT

private:
    quint16 port(const MkUdpSource &source) const { return quint16(source.getUrl().port()); }

private slots:
    void bindsOnlyThroughInitUdp()
    {
        MkUdpSource source;
        QCOMPARE(source.getUrl(), QUrl(QStringLiteral("tcp://127.0.0.1:8080")));
        const QUrl url = mkFreeUdpUrl();
        source.setUrl(url);
        QVERIFY(!source.init()); // the base form: binds nothing
        QVERIFY(!source.isOpen());
        QVERIFY(source.initUdp());
        QVERIFY(source.isOpen());
        QCOMPARE(source.getRule(), QStringLiteral("127.0.0.1:%1").arg(url.port()));

        // A new URL keeps the old binding until initUdp.
        QUdpSocket other;
        const auto exclusive = QAbstractSocket::DontShareAddress;
        QVERIFY(!other.bind(QHostAddress::LocalHost, quint16(url.port()), exclusive));
        source.setUrl(mkFreeUdpUrl());
        QVERIFY(source.isOpen());
        QVERIFY(!other.bind(QHostAddress::LocalHost, quint16(url.port()), exclusive));
        QVERIFY(source.initUdp());
        // The old address is free at once.
        QVERIFY(other.bind(QHostAddress::LocalHost, quint16(url.port()), exclusive));
        QCOMPARE(source.getUsedUrls().size(), 2);
    }

    void oneDatagramWithTwoFramesGetsTwoReplies()
    {
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        Sender sender;
        sender.send(STX + "A" + ETX + STX + "B" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        QTRY_COMPARE_WITH_TIMEOUT(sender.replies, QByteArrayList({"ok", "ok"}), MkTestWait::LongMs);
        QCOMPARE(source.getLastSender(), sender.url());
    }

    void theUnfinishedFrameIsTheSourcesNotASenders()
    {
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        Sender first;
        Sender second;
        first.send(STX + "AB", port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getLastSender(), first.url(), MkTestWait::LongMs);
        second.send("C" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(source.update(), QStringLiteral("ABC"));
        QTRY_COMPARE_WITH_TIMEOUT(second.replies, QByteArrayList({"ok"}), MkTestWait::LongMs);
    }

    void theLateRepliesGoToTheWaitingHostsOldestFirst()
    {
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        source.setCacheNum(1);
        Sender first;
        Sender second;
        first.send(STX + "1" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(first.replies.size(), 1, MkTestWait::LongMs);
        first.send(STX + "2" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 2, MkTestWait::LongMs);
        second.send(STX + "3" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 3, MkTestWait::LongMs);

        // An empty datagram changes no sender; a blank one does, with no frame.
        first.send(QByteArray(), port(source));
        QTest::qWait(100);
        QCOMPARE(source.getLastSender(), second.url());
        first.send("   ", port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getLastSender(), first.url(), MkTestWait::LongMs);
        second.send(STX + "4" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 4, MkTestWait::LongMs);

        // Each held-back reply goes to the host it answers, the oldest
        // waiting first, one for each value a mark uses.
        QCOMPARE(source.waitingHosts(), 2);
        QCOMPARE(source.update(), QStringLiteral("1"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(first.replies, QByteArrayList({"ok", "ok"}), MkTestWait::LongMs);
        QCOMPARE(second.replies, QByteArrayList());
        QCOMPARE(source.update(), QStringLiteral("2"));
        source.keep();
        QTRY_COMPARE_WITH_TIMEOUT(second.replies, QByteArrayList({"ok"}), MkTestWait::LongMs);
        QCOMPARE(source.waitingHosts(), 0);
    }

    void gbkFromTheDeviceReadsAsChinese()
    {
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        source.setReplyCmd(QString::fromUtf8("好"));
        Sender sender;
        // "中文" as GBK, whatever the locale of the machine is.
        sender.send(STX + QByteArray::fromHex("d6d0cec4") + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(source.update(), QString::fromUtf8("中文"));
        QTRY_COMPARE_WITH_TIMEOUT(sender.replies, QByteArrayList({QByteArray::fromHex("bac3")}), MkTestWait::LongMs);

        // A character split between two datagrams, a blank at the first's end.
        sender.send(STX + "A " + QByteArray::fromHex("d6"), port(source));
        QTest::qWait(50);
        sender.send(QByteArray::fromHex("d0") + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(source.getDataNum(), 1, MkTestWait::LongMs);
        QCOMPARE(source.update(), QString::fromUtf8("A 中"));
    }

    void copiesShareTheSocket()
    {
        MkUdpSource source(mkFreeUdpUrl());
        QVERIFY(source.initUdp());
        source.setHomologNo(2);
        std::unique_ptr<MkAbstractDataSource> copy(source.clone());
        Sender sender;
        sender.send(STX + "x.y" + ETX, port(source));
        QTRY_COMPARE_WITH_TIMEOUT(copy->getNext(), QStringLiteral("y"), MkTestWait::LongMs);
        QCOMPARE(source.getNext(), QStringLiteral("y"));
        QTRY_COMPARE_WITH_TIMEOUT(sender.replies.size(), 1, MkTestWait::LongMs);
    }

    // The texts of one device follow its frames: one that joins takes its
    // field of the frames the device holds; a copy read from stored bytes
    // stands for the newest of them (older ones were spent); one that left
    // the device and comes back drops what was spent meanwhile and takes
    // what came. A value a mark uses spends its frame in every text.
    void textsSharingADeviceFollowItsFrames()
    {
        const QUrl url = mkFreeUdpUrl();
        MkUdpSource first(url);
        QVERIFY(first.initUdp());
        Sender sender;
        for (int i = 1; i <= 3; ++i)
            sender.send(STX + QByteArray("a%1.b%1").replace("%1", QByteArray::number(i)) + ETX, port(first));
        QTRY_COMPARE_WITH_TIMEOUT(first.getDataNum(), 3, MkTestWait::LongMs);

        // Stored while it held a1 to a3; a1 goes to a mark meanwhile.
        QByteArray stored;
        {
            QDataStream stream(&stored, QIODevice::WriteOnly);
            first.save(stream);
        }
        QCOMPARE(first.update(), QStringLiteral("a1"));
        first.keep();

        MkUdpSource second(url);
        second.setHomologNo(2);
        QVERIFY(second.initUdp());
        QCOMPARE(second.getDataNum(), 2);
        QCOMPARE(second.getNext(), QStringLiteral("b2"));

        MkUdpSource copy;
        QDataStream stream(stored);
        QVERIFY(copy.load(stream));
        QCOMPARE(copy.getDataNum(), 2);
        QCOMPARE(copy.getNext(), QStringLiteral("a2"));

        // The second leaves; a2 is used, a4 comes; back, it holds b3 and b4.
        second.detachDevice();
        QCOMPARE(copy.update(), QStringLiteral("a2"));
        copy.keep();
        QCOMPARE(first.getNext(), QStringLiteral("a3"));
        sender.send(STX + "a4.b4" + ETX, port(first));
        QTRY_COMPARE_WITH_TIMEOUT(first.getDataNum(), 2, MkTestWait::LongMs);
        QVERIFY(second.attachDevice());
        QCOMPARE(second.getDataNum(), 2);
        QCOMPARE(second.update(), QStringLiteral("b3"));
        second.keep();
        QCOMPARE(first.getNext(), QStringLiteral("a4"));
        QCOMPARE(copy.getNext(), QStringLiteral("a4"));
        // Four frames, each answered once.
        QTRY_COMPARE_WITH_TIMEOUT(sender.replies.size(), 4, MkTestWait::LongMs);
    }

    void addressInUseFails()
    {
        QUdpSocket taken;
        QVERIFY(taken.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
        MkUdpSource source(QUrl(QStringLiteral("udp://127.0.0.1:%1").arg(taken.localPort())));
        QVERIFY(!source.initUdp());
        QVERIFY(!source.getErrorString().isEmpty());
        QVERIFY(!source.isOpen());
    }
};

QTEST_GUILESS_MAIN(tst_MkUdpSource)
#include "tst_MkUdpSource.moc"
