#include "MkSerialPortSource.h"
#include "MkTcpClientSource.h"
#include "MkTcpServerSource.h"
#include "MkTestWait.h"
#include "MkUdpSource.h"

#include "MkEventLoopPulse.h"
#include "MkFloodPeers.h"
#include "MkFreeUdpUrl.h"
#include "MkMessageLog.h"
#include "MkPseudoTerminal.h"
#include "MkResidentMemory.h"
#include "MkWaitingPeer.h"
#include "StreamBytes.h"

#include <QDataStream>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <memory>

// Device sources flooded by peers on loopback, each sending frames as fast
// as the system takes them from a thread of its own: the event loop of the
// source keeps turning, memory and queue stay bounded, and a device that
// waits for each reply loses nothing, beside a flood or after it.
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

enum Device { Listener, Client, Datagrams, Serial };

// A reading source of the device with the descriptor a device on the other
// end talks on.
struct DeviceEnd
{
    // The terminal outlives the port open on it.
    std::unique_ptr<MkPseudoTerminal> terminal;
    std::unique_ptr<MkIOSource> source;
    int fd = -1;
    bool ownsFd = true;
    quint16 port = 0;

    explicit DeviceEnd(Device device)
    {
        if (device == Listener || device == Datagrams) {
            source = openSource(device == Listener ? MkFloodPeers::Tcp : MkFloodPeers::Udp, port);
            if (source)
                fd = MkWaitingPeer::connectTo(device == Listener ? SOCK_STREAM : SOCK_DGRAM, port);
        } else if (device == Client) {
            const int listener = MkWaitingPeer::listenOn(port);
            auto client = std::make_unique<MkTcpClientSource>(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(port)));
            if (listener >= 0 && client->init()) {
                fd = ::accept(listener, nullptr, nullptr);
                source = std::move(client);
            }
            if (listener >= 0)
                ::close(listener);
        } else {
            terminal = std::make_unique<MkPseudoTerminal>();
            MkSerialPortSource::Settings settings;
            settings.portName = terminal->name;
            auto port = std::make_unique<MkSerialPortSource>(settings);
            if (terminal->isOpen() && port->initSerialPort()) {
                fd = terminal->master;
                ownsFd = false;
                source = std::move(port);
            }
        }
    }
};

// Runs the event loop, calling turn at each of its turns, until done or
// after ms; whether done. (QTRY and qWaitFor sleep between their passes,
// which a device that waits for each reply would wait out frame by frame.)
bool runTurnsUntil(const std::function<bool()> &done, int ms, const std::function<void()> &turn = {})
{
    QEventLoop loop;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (turn)
            turn();
        if (done())
            loop.quit();
    });
    turns.start(0);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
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
        // Hosts that do not wait for their replies fill half the queue, each
        // host one value more at most.
        QVERIFY2(source->getDataNum() >= source->unwaitedBound()
                     && source->getDataNum() <= source->unwaitedBound() + 9,
                 qPrintable(QString::number(source->getDataNum())));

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
        MkWaitingPeer waiting(MkWaitingPeer::connectTo(kind == MkFloodPeers::Tcp ? SOCK_STREAM : SOCK_DGRAM, port),
                              frames, [](int i) { return "V" + QByteArray::number(i); });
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

    // A device that waits for each "ok" is answered for every value kept and
    // for no other: the reply is held back from the byte threshold on, far
    // below the bound, while marks take values; beside a host that floods
    // the same port, whose values the upper half of the queue does not take.
    void aWaitingDeviceIsAnsweredForEveryValueKeptAndNoOther_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("cacheNum");
        QTest::addColumn<int>("valueChars");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("flood");
        // The bound meets values of 2,100 characters at 249, before the
        // factory cache limit; values of 100 characters at 5,140.
        const struct
        {
            const char *name;
            Device device;
            bool flood;
        } devices[] = {{"listener beside a flood", Listener, true},
                       {"client connection", Client, false},
                       {"datagrams", Datagrams, false},
                       {"serial port", Serial, false}};
        for (const auto &device : devices) {
            QTest::addRow("%s, 2,100 characters", device.name)
                << int(device.device) << 256 << 2100 << 400 << device.flood;
            QTest::addRow("%s, 100 characters, cache limit 10,000", device.name)
                << int(device.device) << 10000 << 100 << 6000 << device.flood;
        }
    }

    void aWaitingDeviceIsAnsweredForEveryValueKeptAndNoOther()
    {
        QFETCH(int, device);
        QFETCH(int, cacheNum);
        QFETCH(int, valueChars);
        QFETCH(int, frames);
        QFETCH(bool, flood);
        const int waitMs = 120000;
        auto log = std::make_unique<MkMessageLog>();
        DeviceEnd end{Device(device)};
        QVERIFY(end.source && end.fd >= 0);
        MkIOSource &source = *end.source;
        source.setCacheNum(cacheNum);
        // Values answered at once: up to the first that reaches the threshold.
        const qint64 stored = 4 + 2 * valueChars;
        const int answered = int((MkIOSource::replyHoldBytes + stored - 1) / stored);

        std::unique_ptr<MkFloodPeers> flooder;
        if (flood) {
            flooder = std::make_unique<MkFloodPeers>(MkFloodPeers::Tcp, end.port, 1,
                                                     MkFloodPeers::frames(64 * 1024, valueChars));
            QVERIFY(runTurnsUntil([&] { return source.getDataNum() > answered && source.waitingHosts() == 1; },
                                  waitMs));
        }
        const auto value = [valueChars](int i) {
            return "W" + QByteArray::number(i).rightJustified(6, '0').leftJustified(valueChars - 1, 'w');
        };
        MkWaitingPeer peer(end.fd, frames, value, end.ownsFd);
        if (!flood) {
            // Held back at the threshold, half the bound.
            QVERIFY(runTurnsUntil([&] { return source.waitingHosts() == 1 || peer.gaveUp(); }, waitMs));
            QCOMPARE(source.getDataNum(), answered + 1);
            QCOMPARE(peer.replies(), answered);
        }

        // A mark takes a value at every turn meanwhile.
        QStringList taken;
        QVERIFY(runTurnsUntil([&] { return peer.finished() || peer.gaveUp(); }, waitMs, [&] {
            if (source.getDataNum() > 0)
                taken << source.update();
        }));
        QVERIFY(peer.finished());
        flooder.reset();
        while (source.getDataNum() > 0)
            taken << source.update();
        // No reply comes for anything else.
        QTest::qWait(200);
        peer.stop();
        QCOMPARE(peer.replies(), frames);
        QStringList expected;
        for (int i = 0; i < frames; ++i)
            expected << QString::fromLatin1(value(i));
        QCOMPARE(taken.filter(QRegularExpression(QStringLiteral("^W"))), expected);

        // The bound itself is never met; the flood lost what it sent
        // without waiting.
        end.source.reset();
        const QStringList drops = log->all().filter(QStringLiteral("dropped"));
        QVERIFY2(drops.filter(QStringLiteral("its queue is full")).isEmpty(), qPrintable(drops.join('\n')));
        QCOMPARE(drops.isEmpty(), !flood);
    }
};

QTEST_GUILESS_MAIN(tst_MkSourceFlood)
#include "tst_MkSourceFlood.moc"
