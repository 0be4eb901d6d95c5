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
// waits for each reply loses nothing, beside a flood or after it, shared by
// a text that is not marked, or behind marks refused; each of its "ok"s
// answers a value kept.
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

// A mark that goes out uses the value it takes, if there is one.
void mark(MkIOSource &source, QStringList &taken)
{
    if (source.getDataNum() == 0)
        return;
    taken << source.update();
    source.keep();
}

// The values value(0) ... value(count - 1) as the source takes them.
QStringList valuesSent(int count, const std::function<QByteArray(int)> &value)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QString::fromLatin1(value(i));
    return values;
}

const int waitMs = 120000;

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
    // for no other: the reply is held back from the cache limit or the byte
    // threshold on, far below the bound, while marks take values; beside a
    // host that floods the same port or address, whose values take neither
    // the queue's upper half nor the room a mark makes while the device
    // waits, and which holds the queue far past the cache limit.
    void aWaitingDeviceIsAnsweredForEveryValueKeptAndNoOther_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("cacheNum");
        QTest::addColumn<int>("valueChars");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("flood");
        // The bound meets values of 2,100 characters at 249, before the
        // factory cache limit; values of 100 characters at 5,140. Values of
        // 8 characters are held back at the cache limit, a flood's from
        // half the bound (1,280 values).
        const struct
        {
            const char *name;
            Device device;
            bool flood;
        } devices[] = {{"listener beside a flood", Listener, true},
                       {"client connection", Client, false},
                       {"datagrams", Datagrams, false},
                       {"datagrams beside a flood", Datagrams, true},
                       {"serial port", Serial, false}};
        for (const auto &device : devices) {
            QTest::addRow("%s, 2,100 characters", device.name)
                << int(device.device) << 256 << 2100 << 400 << device.flood;
            // Beside a paced flood the datagram socket is often found empty,
            // and the next datagram waits for the source's watch (100 ms):
            // 6,000 frames would take minutes.
            if (!(device.device == Datagrams && device.flood))
                QTest::addRow("%s, 100 characters, cache limit 10,000", device.name)
                    << int(device.device) << 10000 << 100 << 6000 << device.flood;
            QTest::addRow("%s, 8 characters", device.name) << int(device.device) << 256 << 8 << 1000 << device.flood;
        }
    }

    void aWaitingDeviceIsAnsweredForEveryValueKeptAndNoOther()
    {
        QFETCH(int, device);
        QFETCH(int, cacheNum);
        QFETCH(int, valueChars);
        QFETCH(int, frames);
        QFETCH(bool, flood);
        auto log = std::make_unique<MkMessageLog>();
        DeviceEnd end{Device(device)};
        QVERIFY(end.source && end.fd >= 0);
        MkIOSource &source = *end.source;
        source.setCacheNum(cacheNum);
        // Values answered at once: up to the cache limit or the first that
        // reaches the threshold.
        const qint64 stored = 4 + 2 * valueChars;
        const int answered = qMin(cacheNum, int((MkIOSource::replyHoldBytes + stored - 1) / stored));

        // Datagrams come at three quarters of what the source reads in a
        // turn: more values than a mark takes, never more than the system
        // holds for the socket (which would drop the waiting device's too).
        std::unique_ptr<MkFloodPeers> flooder;
        const auto pace = [&] {
            if (flooder && device == Datagrams)
                flooder->allow(MkIOSource::sliceBytes * 3 / 4);
        };
        if (flood) {
            const auto kind = device == Datagrams ? MkFloodPeers::Udp : MkFloodPeers::Tcp;
            flooder = std::make_unique<MkFloodPeers>(kind, end.port, 1, MkFloodPeers::frames(64 * 1024, valueChars),
                                                     device == Datagrams ? MkFloodPeers::Paced : MkFloodPeers::Unpaced);
            QVERIFY(runTurnsUntil([&] { return source.getDataNum() > answered && source.waitingHosts() == 1; },
                                  waitMs, pace));
        }
        const auto value = [valueChars](int i) {
            return "W" + QByteArray::number(i).rightJustified(6, '0').leftJustified(valueChars - 1, 'w');
        };
        MkWaitingPeer peer(end.fd, frames, value, end.ownsFd);
        if (!flood) {
            // Held back at the cache limit or the byte threshold.
            QVERIFY(runTurnsUntil([&] { return source.waitingHosts() == 1 || peer.gaveUp(); }, waitMs));
            QCOMPARE(source.getDataNum(), answered + 1);
            QCOMPARE(peer.replies(), answered);
        }

        // A mark uses a value at every turn meanwhile.
        QStringList taken;
        QVERIFY(runTurnsUntil([&] { return peer.finished() || peer.gaveUp(); }, waitMs, [&] {
            pace();
            mark(source, taken);
        }));
        QVERIFY2(peer.finished(), qPrintable(QStringLiteral("%1 queued, %2 hosts waiting, %3 replies")
                                                 .arg(source.getDataNum())
                                                 .arg(source.waitingHosts())
                                                 .arg(peer.replies())));
        flooder.reset();
        while (source.getDataNum() > 0)
            taken << source.update();
        // No reply comes for anything else.
        QTest::qWait(200);
        peer.stop();
        QCOMPARE(peer.replies(), frames);
        QCOMPARE(taken.filter(QRegularExpression(QStringLiteral("^W"))), valuesSent(frames, value));

        // The bound itself is never met; the flood lost what it sent
        // without waiting.
        end.source.reset();
        const QStringList drops = log->all().filter(QStringLiteral("dropped"));
        QVERIFY2(drops.filter(QStringLiteral("its queue is full")).isEmpty(), qPrintable(drops.join('\n')));
        QCOMPARE(drops.isEmpty(), !flood);
    }

    // Two texts take the two fields of a device that waits for each "ok". A
    // frame is one part: while only the first is marked, each value it uses
    // spends the second's field of the same frame (named in the log), so the
    // second never holds the device and the device is answered for every
    // value. Marked together, both show fields of one frame, and no field
    // is taken twice.
    void aSharedDeviceSpendsTheFieldsOfTextsNotMarked_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("listener") << int(Listener);
        QTest::newRow("client connection") << int(Client);
        QTest::newRow("datagrams") << int(Datagrams);
        QTest::newRow("serial port") << int(Serial);
    }

    void aSharedDeviceSpendsTheFieldsOfTextsNotMarked()
    {
        QFETCH(int, device);
        MkMessageLog log;
        DeviceEnd end{Device(device)};
        QVERIFY(end.source && end.fd >= 0);
        MkIOSource &first = *end.source;
        const int cacheNum = 5;
        first.setCacheNum(cacheNum);
        const std::unique_ptr<MkAbstractDataSource> copy(first.clone());
        auto &second = static_cast<MkIOSource &>(*copy);
        second.setHomologNo(2);
        QCOMPARE(second.getCacheNum(), cacheNum);
        const int frames = 40;
        const int alone = 20;
        const auto field = [](const char *name) {
            return [name](int i) { return name + QByteArray::number(i); };
        };
        MkWaitingPeer peer(end.fd, frames, [](int i) { return "A" + QByteArray::number(i) + ".B" + QByteArray::number(i); },
                           end.ownsFd);

        // The first alone, twice the device's cache limit and more.
        QStringList firstTaken;
        QVERIFY(runTurnsUntil([&] { return firstTaken.size() >= alone || peer.finished() || peer.gaveUp(); }, waitMs,
                              [&] { mark(first, firstTaken); }));
        QCOMPARE(firstTaken, valuesSent(alone, field("A")));
        QVERIFY(second.getDataNum() <= first.getDataNum());

        // Then both: each part shows the fields of one frame.
        QStringList parts;
        QVERIFY(runTurnsUntil([&] { return peer.finished() || peer.gaveUp(); }, waitMs, [&] {
            if (first.getDataNum() == 0 || second.getDataNum() == 0)
                return;
            const QString a = first.update();
            const QString b = second.update();
            first.keep();
            second.keep();
            parts << a + "." + b;
        }));
        QVERIFY(peer.finished());
        while (first.getDataNum() > 0 && second.getDataNum() > 0) {
            const QString a = first.update();
            const QString b = second.update();
            first.keep();
            second.keep();
            parts << a + "." + b;
        }
        QCOMPARE(peer.replies(), frames);
        QCOMPARE(first.waitingHosts(), 0);
        QStringList expected;
        for (int i = alone; i < frames; ++i)
            expected << QStringLiteral("A%1.B%1").arg(i);
        QCOMPARE(parts, expected);
        QCOMPARE(first.getDataNum() + second.getDataNum(), 0);
        QVERIFY(!log.all().filter(QStringLiteral("spent with the frame a mark used")).isEmpty());
        QVERIFY2(log.all().filter(QStringLiteral("dropped")).isEmpty(), qPrintable(log.all().join('\n')));
    }

    // Ten marks refused before they went out each take a value and give it
    // back: the device that waits for each "ok" is answered for none of
    // them. Marks that go out then use every value once, in order.
    void marksRefusedPayNoReply()
    {
        DeviceEnd end{Listener};
        QVERIFY(end.source && end.fd >= 0);
        MkIOSource &source = *end.source;
        const int cacheNum = 5;
        source.setCacheNum(cacheNum);
        const int frames = 20;
        const auto value = [](int i) { return "V" + QByteArray::number(i); };
        MkWaitingPeer peer(end.fd, frames, value, end.ownsFd);
        QVERIFY(runTurnsUntil([&] { return source.waitingHosts() == 1 || peer.gaveUp(); }, waitMs));
        QCOMPARE(source.getDataNum(), cacheNum + 1);
        QCOMPARE(peer.replies(), cacheNum);

        // A refused mark holds its value while the event loop turns. Each
        // finds the queue and the waiting host as they were.
        QStringList takenBack;
        QList<int> queued;
        QList<int> waiting;
        bool held = false;
        QVERIFY(runTurnsUntil([&] { return takenBack.size() == 10 && !held; }, waitMs, [&] {
            if (held) {
                source.giveBack();
                queued << source.getDataNum();
                waiting << source.waitingHosts();
            } else {
                takenBack << source.update();
            }
            held = !held;
        }));
        QCOMPARE(takenBack, QStringList(QVector<QString>(10, QStringLiteral("V0")).toList()));
        QCOMPARE(queued, QList<int>::fromVector(QVector<int>(10, cacheNum + 1)));
        QCOMPARE(waiting, QList<int>::fromVector(QVector<int>(10, 1)));

        QStringList taken;
        QVERIFY(runTurnsUntil([&] { return peer.finished() || peer.gaveUp(); }, waitMs, [&] { mark(source, taken); }));
        QVERIFY(peer.finished());
        while (source.getDataNum() > 0)
            mark(source, taken);
        QCOMPARE(peer.replies(), frames);
        QCOMPARE(taken, valuesSent(frames, value));
    }
};

QTEST_GUILESS_MAIN(tst_MkSourceFlood)
#include "tst_MkSourceFlood.moc"
