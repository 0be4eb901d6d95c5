#include "MkTcpServerSource.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"

#include "MkEventLoopPulse.h"
#include "MkFloodPeers.h"
#include "MkMessageLog.h"
#include "MkResidentMemory.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QUdpSocket>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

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
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    port = probe.localPort();
    probe.close();
    auto source = std::make_unique<MkUdpSource>(QUrl(QStringLiteral("udp://127.0.0.1:%1").arg(port)));
    if (!source->initUdp())
        return nullptr;
    return source;
}

// A peer that sends frames V0, V1, ... each once the reply to the one
// before has come, on a thread and a plain socket of its own.
class WaitingPeer
{
public:
    WaitingPeer(MkFloodPeers::Kind kind, quint16 port, int frames)
        : thread([=] { run(kind, port, frames); })
    {
    }
    ~WaitingPeer() { thread.join(); }

    bool finished() const { return done; }
    // The reply did not come within 10 s.
    bool gaveUp() const { return timedOut; }

private:
    void run(MkFloodPeers::Kind kind, quint16 port, int frames)
    {
        const int fd = ::socket(AF_INET, kind == MkFloodPeers::Tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        for (int i = 0; ok && i < frames; ++i) {
            const QByteArray frame = "\x02V" + QByteArray::number(i) + "\x03\n";
            ok = ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) == frame.size();
            QByteArray reply;
            while (ok && reply.size() < 2) {
                char bytes[2];
                const ssize_t n = ::recv(fd, bytes, size_t(2 - reply.size()), 0);
                ok = n > 0;
                if (ok)
                    reply.append(bytes, int(n));
            }
            ok = ok && reply == "ok";
        }
        timedOut = !ok;
        ::close(fd);
        done = true;
    }

    std::atomic<bool> done{false};
    std::atomic<bool> timedOut{false};
    std::thread thread;
};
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
            QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), 1, MkTestWait::LongMs);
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
        qInfo() << sent / 1024 << "KiB sent;" << ticks << "ticks, longest turn" << pulse.longestBusyMs()
                << "ms of work, longest stall" << pulse.longestStallMs() << "ms; memory" << before << "to" << peak << "KiB";
        QVERIFY2(pulse.longestBusyMs() < 500, qPrintable(QString::number(pulse.longestBusyMs())));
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
            QTRY_COMPARE_WITH_TIMEOUT(server->clientCount(), 0, MkTestWait::LongMs);

        // A peer that waits for each reply sends more than the cache limit
        // while marks take one value at a time: every value comes, in order.
        const int frames = 600;
        WaitingPeer waiting(kind, port, frames);
        // Answered up to the cache limit; the frame after it waits.
        QTRY_COMPARE_WITH_TIMEOUT(source->getDataNum(), source->getCacheNum() + 1, MkTestWait::LongMs);
        QTest::qWait(200);
        QCOMPARE(source->getDataNum(), source->getCacheNum() + 1);
        QStringList taken;
        QVERIFY(QTest::qWaitFor([&] {
            for (int i = 0; i < 5 && source->getDataNum() > 0; ++i)
                taken << source->update();
            return taken.size() == frames || waiting.gaveUp();
        }, MkTestWait::LongMs));
        QTRY_VERIFY_WITH_TIMEOUT(waiting.finished(), MkTestWait::LongMs);
        QVERIFY(!waiting.gaveUp());
        for (int i = 0; i < frames; ++i)
            QCOMPARE(taken.at(i), QStringLiteral("V%1").arg(i));
        QCOMPARE(source->getDataNum(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MkSourceFlood)
#include "tst_MkSourceFlood.moc"
