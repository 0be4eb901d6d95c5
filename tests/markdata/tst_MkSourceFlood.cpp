#include "MkTcpServerSource.h"
#include "MkUdpSource.h"

#include "MkEventLoopPulse.h"
#include "MkFloodPeers.h"
#include "MkFreeUdpUrl.h"
#include "MkMessageLog.h"
#include "MkResidentMemory.h"
#include "MkWaitingPeer.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QUdpSocket>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// Device sources flooded by eight peers on loopback, each sending frames as
// fast as the system takes them from a thread of its own: the event loop of
// the source keeps turning, memory and queue stay bounded, and afterwards a
// peer that waits for each reply loses nothing.
namespace {
// A reading source of the kind on a free loopback port.
std::unique_ptr<MkIOSource> openSource(MkFloodPeers::Kind kind, quint16 &port)
{
    if (kind == MkFloodPeers::Tcp) {
        auto source = std::make_unique<MkTcpServerSource>(0);
        if (!source->init())
            return nullptr;
        port = quint16(source->listeningPort());
        return source;
    }
    const QUrl url = mkFreeUdpUrl();
    port = quint16(url.port());
    auto source = std::make_unique<MkUdpSource>(url);
    if (!source->initUdp())
        return nullptr;
    return source;
}

} // namespace

class tst_MkSourceFlood : public QObject
{
    Q_OBJECT

private slots:
    void floodedSourcesStayBoundedAndAnswer_data()
    {
        QTest::addColumn<int>("kindRow");
        QTest::newRow("TCP server") << int(MkFloodPeers::Tcp);
        QTest::newRow("UDP") << int(MkFloodPeers::Udp);
    }

    void floodedSourcesStayBoundedAndAnswer()
    {
        QFETCH(int, kindRow);
        const auto kind = MkFloodPeers::Kind(kindRow);
        quint16 port = 0;
        const std::unique_ptr<MkIOSource> source = openSource(kind, port);
        QVERIFY(source);
        QCOMPARE(source->getCacheNum(), 256);
        QCOMPARE(source->queueBound(), 2560);

        auto log = std::make_unique<MkMessageLog>();
        const qint64 before = mkResidentKb();
        qint64 peak = before;
        int ticks = 0;
        MkEventLoopPulse pulse(100, [&] {
            ++ticks;
            peak = qMax(peak, mkResidentKb());
        });
        pulse.start();
        qint64 sent = 0;
        // A host that sent one frame and stays silent: a ninth host, one of
        // the flood, waits for its place, and its bytes wait bounded too.
        QTcpSocket silent;
        if (kind == MkFloodPeers::Tcp) {
            silent.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(silent.waitForConnected(3000));
            silent.write(MkFloodPeers::frames(1));
            QTRY_COMPARE(source->getDataNum(), 1);
        }
        {
            MkFloodPeers peers(kind, port, 8, MkFloodPeers::frames(64 * 1024));
            QTest::qWait(6000);
            peers.stop();
            sent = peers.sentBytes();
        }
        silent.abort();
        pulse.stop();
        // However long a loaded machine made the flood last.
        const qint64 floodSeconds = (pulse.elapsedMs() + 999) / 1000;
        const QStringList lines = log->all();
        log.reset();
        qInfo() << sent / 1024 << "KiB sent;" << ticks << "ticks, longest stall" << pulse.longestStallMs()
                << "ms; memory" << before << "to" << peak << "KiB";
        QVERIFY2(pulse.longestStallMs() < 500, qPrintable(QString::number(pulse.longestStallMs())));
        QVERIFY2(peak - before < 20 * 1024, qPrintable(QString::number(peak - before)));
        QCOMPARE(source->getDataNum(), source->queueBound());

        // The drops are counted once a second, not logged one by one.
        const QStringList drops = lines.filter(QStringLiteral("values dropped in the last second"));
        QVERIFY(!drops.isEmpty());
        QVERIFY2(drops.size() <= floodSeconds + 2, qPrintable(drops.join('\n')));
        QVERIFY(drops.first().contains(source->getType()));

        // What a job stores of it is within the bound too.
        const QByteArray record = StreamBytes::savedBytes(*source);
        QVERIFY2(record.size() < 64 * 1024, qPrintable(QString::number(record.size())));

        // Marks take what was queued; the peers' last bytes are read.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 500) {
            if (source->getDataNum() > 0)
                quiet.restart();
            while (source->getDataNum() > 0)
                source->update();
            QTest::qWait(20);
        }
        if (auto *server = dynamic_cast<MkTcpServerSource *>(source.get()))
            QTRY_COMPARE(server->clientCount(), 0);

        // A peer that waits for each reply sends more than the cache limit
        // while marks take one value at a time: every value comes, in order.
        const int frames = 600;
        MkWaitingPeer waiting(MkWaitingPeer::connectTo(kind == MkFloodPeers::Tcp ? SOCK_STREAM : SOCK_DGRAM, port),
                              frames, [](int i) { return "V" + QByteArray::number(i); });
        // Answered up to the cache limit; the frame after it waits.
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), source->getCacheNum() + 1, 10000);
        QTest::qWait(200);
        QCOMPARE(source->getDataNum(), source->getCacheNum() + 1);
        QStringList taken;
        QVERIFY(QTest::qWaitFor([&] {
            for (int i = 0; i < 5 && source->getDataNum() > 0; ++i)
                taken << source->update();
            return taken.size() == frames || waiting.gaveUp();
        }, 20000));
        QTRY_VERIFY(waiting.finished());
        QVERIFY(!waiting.gaveUp());
        for (int i = 0; i < frames; ++i)
            QCOMPARE(taken.at(i), QStringLiteral("V%1").arg(i));
        QCOMPARE(source->getDataNum(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MkSourceFlood)
#include "tst_MkSourceFlood.moc"
