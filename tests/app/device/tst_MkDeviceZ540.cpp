#include "MkCmdMarkDone.h"
#include "MkDebugOption.h"
#include "MkDeviceZ540.h"
#include "MkFakeController.h"
#include "MkFileLog.h"
#include "MkLinkState.h"
#include "MkLogMag.h"
#include "MkLoopbackPeer.h"
#include "MkMessageHandler.h"
#include "MkMessageLog.h"
#include "MkProgramFolder.h"
#include "MkRecordingCmd.h"
#include "MkRecvCmdManager.h"
#include "MkTestWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <limits>
#include <memory>

// The controller link against the fake controller on loopback: frames on the
// wire, the sequence counter, the pause after each frame, the trace, replies
// coming back, and losing and finding the controller.
class tst_MkDeviceZ540 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workedFrameOnTheWire();
    void payloadsKeepTheirOrder();
    void sequenceCounterWraps();
    void emptyOrOversizedPayloadSendsNothing();
    void linkCanEndAtOnce();
    void framesQueuedAtTheEndKeepTheirPause();
    void cachedPauseFollowsEveryFrame();
    void zeroPauseReadsTheFileAgain();
    void framesKeepAtLeastThePauseApart();
    void traceOnlyWithTheDebugOption();
    void repliesCutAcrossReads();
    void malformedRepliesAreNotReadPastTheData();
    void lostControllerIsFoundAgain();
    void framesAreRefusedWhileNotConnected();
    void queueIsBoundedAndCanBeDropped();
    void aStopDropsTheJobsFramesOnly();
    void aFloodOfStrayBytesWritesABoundedLog();
    void repliesWaitOneOfEachCommandWithTheirCount();

private:
    void writeConfig(quint16 port, int packSleep);
    void startLink();
    void send(const QByteArray &payload);
    qint64 sendThreeMoreFrames();

    MkCmdMarkDone markDone;
    MkRecordingCmd other;
    QTemporaryDir *dir = nullptr;
    MkFakeController *controller = nullptr;
    std::unique_ptr<MkDeviceZ540> link;
    QList<QByteArray> replies;
    QList<bool> linkStates;
};

void tst_MkDeviceZ540::initTestCase()
{
    // The replies the link lets through: those of a command with a handler.
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
    MkRecvCmdManager::getInstance()->registerCmd(0x30, &other);
}

void tst_MkDeviceZ540::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    MkProgramFolder::setPath(dir->path());
    MkLinkState::setSequence(0);
    MkLinkState::setCachedPause(0);
    controller = new MkFakeController;
    QVERIFY(controller->listen());
    replies.clear();
    linkStates.clear();
}

void tst_MkDeviceZ540::cleanup()
{
    link.reset();
    // Deliver what the link queued while it went down, before the next test.
    QCoreApplication::processEvents();
    delete controller;
    controller = nullptr;
    MkDebugOption::setOn(false);
    MkProgramFolder::setPath(QString());
    delete dir;
    dir = nullptr;
}

// After one frame has arrived: sends three more and returns the milliseconds
// until all four are at the controller, or -1 when they never arrive.
qint64 tst_MkDeviceZ540::sendThreeMoreFrames()
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i)
        send(QByteArray::fromHex("801101"));
    if (!QTest::qWaitFor([&] { return controller->records().size() == 4; }, MkTestWait::LongMs))
        return -1;
    return clock.elapsed();
}

void tst_MkDeviceZ540::writeConfig(quint16 port, int packSleep)
{
    QFile file(dir->filePath("ipConfig.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[ip]\r\nip=127.0.0.1\r\nport=" + QByteArray::number(port)
               + "\r\n[opt]\r\nmsleep=100\r\npackSleep=" + QByteArray::number(packSleep));
}

void tst_MkDeviceZ540::startLink()
{
    link = std::make_unique<MkDeviceZ540>();
    // Taken in this thread, as the device takes them; replies merged while
    // they waited are listed as often as they came.
    connect(link.get(), &MkDeviceZ540::sigRepliesWaiting, this, [this]() {
        for (const MkReplyGate::Reply &reply : link->takeReplies()) {
            for (int i = 0; i < reply.count; ++i)
                replies.append(reply.data);
        }
    });
    // The link starts connecting in its own thread as it is made: on a busy
    // machine it can be up before this connect, its signal gone. Then the
    // state read now stands for it, and the signal, if it still comes, is
    // not counted twice.
    auto skipFirstUp = std::make_shared<bool>(false);
    connect(link.get(), &MkSession::sigLinkStateChanged, this, [this, skipFirstUp](bool connected) {
        const bool skip = *skipFirstUp && connected;
        *skipFirstUp = false;
        if (!skip)
            linkStates.append(connected);
    });
    if (link->isConnected()) {
        linkStates.append(true);
        *skipFirstUp = true;
    }
}

void tst_MkDeviceZ540::send(const QByteArray &payload)
{
    emit link->writeDatagram(payload);
}

void tst_MkDeviceZ540::workedFrameOnTheWire()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    QCOMPARE(link->getLinkStateText(), QStringLiteral("connected"));

    send(QByteArray::fromHex("801100"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->receivedBytes().toHex(' '),
                 QByteArray::fromHex("02AA05000000801100965503").toHex(' '), MkTestWait::LongMs);
    QCOMPARE(MkLinkState::sequence(), quint16(1));
    QVERIFY(controller->errors().isEmpty());
}

void tst_MkDeviceZ540::payloadsKeepTheirOrder()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    QList<QByteArray> sent;
    for (int i = 0; i < 200; ++i) {
        sent.append(QByteArray::fromHex("800A3C003C00") + char(i));
        send(sent.last());
    }
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), sent.size(), MkTestWait::LongMs);
    QCOMPARE(controller->payloads(), sent);
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(controller->records().at(i).sequence, quint16(i));
    QVERIFY(controller->errors().isEmpty());
}

void tst_MkDeviceZ540::sequenceCounterWraps()
{
    writeConfig(controller->port(), 0);
    MkLinkState::setSequence(65534);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    for (int i = 0; i < 3; ++i)
        send(QByteArray::fromHex("801100"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 3, MkTestWait::LongMs);
    QCOMPARE(controller->records().at(0).sequence, quint16(65534));
    QCOMPARE(controller->records().at(1).sequence, quint16(65535));
    QCOMPARE(controller->records().at(2).sequence, quint16(0));
    QCOMPARE(MkLinkState::sequence(), quint16(1));
}

void tst_MkDeviceZ540::emptyOrOversizedPayloadSendsNothing()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    send(QByteArray());
    // The 16-bit length would wrap: 65534 payload bytes and the sequence number.
    send(QByteArray(MkDeviceZ540::MaxPayloadSize + 1, char(0x80)));
    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 1, MkTestWait::LongMs);
    QCOMPARE(controller->records().first().sequence, quint16(0));
    QCOMPARE(controller->records().first().payload, QByteArray::fromHex("801101"));
    QCOMPARE(MkLinkState::sequence(), quint16(1));
}

void tst_MkDeviceZ540::linkCanEndAtOnce()
{
    writeConfig(controller->port(), 60);
    for (int i = 0; i < 5; ++i) {
        startLink();
        send(QByteArray::fromHex("801101"));
        link.reset();
    }
    QCoreApplication::processEvents();
    QVERIFY(controller->records().size() <= 5);
}

// The link ends with frames queued: those that fit the closing bound go out,
// each a pause after the one before, as the controller needs them; the rest
// are dropped and counted in the log.
void tst_MkDeviceZ540::framesQueuedAtTheEndKeepTheirPause()
{
    constexpr int pause = 20;
    constexpr int queued = 40;
    // The link gives its queue this long when it ends.
    constexpr int bound = 300;
    MkLoopbackPeer peer;
    QVERIFY(peer.listen());
    writeConfig(peer.port(), pause);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(peer.frames(), 1, MkTestWait::LongMs);

    QElapsedTimer clock;
    QStringList log;
    {
        MkMessageLog messages;
        for (int i = 0; i < queued; ++i)
            send(QByteArray::fromHex("8001") + QByteArray(40, char(i)));
        clock.start();
        link.reset();
        log = messages.all();
    }
    const qint64 closing = clock.elapsed();
    // What the link did not write it counts in the log; the rest reaches
    // the peer, however late a busy machine lets it read.
    const QRegularExpression dropped(
        QStringLiteral("^Z540.LogMkDeviceZ540: (\\d+) queued frames not written, the link is closing$"));
    const QStringList said = log.filter(dropped);
    QVERIFY2(said.size() == 1, qPrintable(log.join('\n')));
    const int written = queued - dropped.match(said.first()).captured(1).toInt();
    QTRY_COMPARE_WITH_TIMEOUT(peer.frames(), 1 + written, MkTestWait::LongMs);
    QVERIFY(!peer.sawGarbage());

    const QVector<qint64> times = peer.frameTimes();
    qInfo() << written << "of" << queued << "frames written in" << closing << "ms";
    // Enough for the bound, no more than it holds.
    QVERIFY2(written >= bound / pause / 2 && written <= bound / pause + 1, qPrintable(QString::number(written)));
    QVERIFY2(closing < bound + 200, qPrintable(QString::number(closing)));
    // Each a pause after the one before, however late the peer read them.
    const QString broken = MkLoopbackPeer::pauseFloorBroken(times, pause * 1000000LL);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    // The bound itself shows in the count above: the times the peer reads
    // the frames at drift late on a busy machine, so their span is not
    // held to it.
}

void tst_MkDeviceZ540::cachedPauseFollowsEveryFrame()
{
    writeConfig(controller->port(), 60);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 1, MkTestWait::LongMs);
    // Read once: a changed file has no effect until the program starts again.
    writeConfig(controller->port(), 0);
    const qint64 elapsed = sendThreeMoreFrames();
    // The third frame leaves two pauses after the first.
    QVERIFY2(elapsed >= 2 * 60, qPrintable(QString::number(elapsed)));
    QCOMPARE(MkLinkState::cachedPause(), 60);
}

void tst_MkDeviceZ540::zeroPauseReadsTheFileAgain()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 1, MkTestWait::LongMs);
    QCOMPARE(MkLinkState::cachedPause(), 0);

    // With 0 configured the file is read after every frame, so a new value counts.
    writeConfig(controller->port(), 60);
    const qint64 elapsed = sendThreeMoreFrames();
    QVERIFY2(elapsed >= 2 * 60, qPrintable(QString::number(elapsed)));
    QCOMPARE(MkLinkState::cachedPause(), 60);
}

// The pause is a floor at the controller's side: no two frames of a long
// job arrive less than a pause apart, however the link's thread is woken,
// and the link adds no wait of its own: a frame woken on time goes out a
// pause after the one before. The peer notes when the system received each
// frame, so its own lateness does not count; how long the whole job takes
// depends on the machine's load and is the benchmark's to measure.
void tst_MkDeviceZ540::framesKeepAtLeastThePauseApart()
{
    constexpr int pause = 2;
    constexpr int frames = 2000;
    MkLoopbackPeer peer;
    QVERIFY(peer.listen());
    writeConfig(peer.port(), pause);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    // Each frame leaves as it is written: no bunches behind Nagle's algorithm.
    QVERIFY(link->sendsAtOnce());

    // Handed over a send window at a time, as the mark device does.
    const QByteArray packet = QByteArray::fromHex("8001") + QByteArray(4 * 255, '\x40');
    int handed = 0;
    QVERIFY2(QTest::qWaitFor([&]() {
        for (; handed < frames && link->queuedFrames() < MkDeviceZ540::SendWindow; ++handed)
            send(packet);
        return peer.frames() == frames;
    }, MkTestWait::LongMs), qPrintable(QString::number(peer.frames())));
    QVERIFY(!peer.sawGarbage());

    // Frames the peer took late are merged by the system and carry the time
    // of the last of them: the floor is held to them by their count
    // (MkLoopbackPeer::pauseFloorBroken), two frames with one time are not
    // measured apart.
    const QVector<qint64> times = peer.frameTimes();
    const QString broken = MkLoopbackPeer::pauseFloorBroken(times, pause * 1000000LL);
    qint64 closest = std::numeric_limits<qint64>::max();
    int merged = 0;
    for (int i = 1; i < times.size(); ++i) {
        const qint64 gap = times.at(i) - times.at(i - 1);
        if (gap == 0)
            ++merged;
        else
            closest = qMin(closest, gap);
    }
    // Frames sent on time are less than half a pause late. On a busy machine
    // most wake-ups come late (with eight busy loops the whole send took
    // three times the pauses, 2 to 5 % of the frames on time), but a link
    // that adds a wait of its own to every frame sends none on time: the
    // closest two frames are then far more than a pause apart. So does one
    // that waits out several pauses and sends their frames in a bunch,
    // which the peer may take merged.
    int onTime = 0;
    for (int i = 1; i < times.size(); ++i) {
        const qint64 gap = times.at(i) - times.at(i - 1);
        onTime += gap > 0 && gap < pause * 1500000LL;
    }
    const double ms = (times.last() - times.first()) / 1e6;
    const double pauses = (frames - 1) * pause;
    qInfo() << frames << "frames in" << ms << "ms, pauses" << pauses << "ms, closest two" << closest / 1e3
            << "us apart," << onTime << "on time," << merged << "pairs not measured";
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QVERIFY2(onTime > 0 && closest < pause * 1500000LL, qPrintable(QString::number(closest)));
}

void tst_MkDeviceZ540::traceOnlyWithTheDebugOption()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    const QString tracePath = dir->filePath("log/write_record.txt");

    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 1, MkTestWait::LongMs);
    QVERIFY(!QFile::exists(tracePath));

    MkDebugOption::setOn(true);
    send(QByteArray::fromHex("801101"));
    send(QByteArray::fromHex("8011072C01"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 3, MkTestWait::LongMs);
    auto traced = [&tracePath]() {
        QFile trace(tracePath);
        return trace.open(QIODevice::ReadOnly) ? trace.readAll() : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(traced(), QByteArray("write:          0         12 \n"
                                  "write:          0         14 \n"), MkTestWait::LongMs);

    // A frame refused while the controller is away is traced with 0 bytes.
    controller->close();
    QTRY_VERIFY_WITH_TIMEOUT(!link->isConnected(), MkTestWait::LongMs);
    send(QByteArray::fromHex("801100"));
    QTRY_COMPARE_WITH_TIMEOUT(traced(), QByteArray("write:          0         12 \n"
                                  "write:          0         14 \n"
                                  "write:          0          0 \n"), MkTestWait::LongMs);
}

void tst_MkDeviceZ540::repliesCutAcrossReads()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(controller->clientCount(), 1, MkTestWait::LongMs);

    const QByteArray done = MkFakeController::markDoneReply(1000);
    QCOMPARE(done.toHex(' '), QByteArray::fromHex("02AA050002E8030000F25503").toHex(' '));
    const QByteArray chunk = QByteArray::fromHex("02E8030000F2");

    controller->sendRaw(done + done);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, MkTestWait::LongMs);
    QCOMPARE(replies.at(0), chunk);
    QCOMPARE(replies.at(1), chunk);

    const QByteArray other = MkFakeController::markDoneReply(7);
    controller->sendRaw(other.left(3));
    QTest::qWait(50);
    controller->sendRaw(other.mid(3, 5));
    QTest::qWait(50);
    QCOMPARE(replies.size(), 2);
    controller->sendRaw(other.mid(8) + done.left(6));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 3, MkTestWait::LongMs);
    QCOMPARE(replies.at(2), other.mid(4, 6));
    controller->sendRaw(done.mid(6));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 4, MkTestWait::LongMs);
    QCOMPARE(replies.at(3), chunk);
}

void tst_MkDeviceZ540::malformedRepliesAreNotReadPastTheData()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(controller->clientCount(), 1, MkTestWait::LongMs);

    // A reply without a body is dropped; the next one still arrives whole.
    controller->sendRaw(QByteArray::fromHex("02AA0000005503") + MkFakeController::markDoneReply(5));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, MkTestWait::LongMs);
    QCOMPARE(replies.first(), MkFakeController::markDoneReply(5).mid(4, 6));

    // A reply cut short by a lost connection is forgotten with it.
    controller->sendRaw(QByteArray::fromHex("02AA0500"));
    QTest::qWait(50);
    controller->dropClients();
    QTRY_COMPARE_WITH_TIMEOUT(linkStates, (QList<bool>{true, false}), MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(controller->clientCount(), 1, MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(linkStates, (QList<bool>{true, false, true}), MkTestWait::LongMs);
    controller->sendRaw(MkFakeController::markDoneReply(9));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, MkTestWait::LongMs);
    QCOMPARE(replies.at(1), MkFakeController::markDoneReply(9).mid(4, 6));
}

void tst_MkDeviceZ540::lostControllerIsFoundAgain()
{
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    const quint16 port = controller->port();

    controller->close();
    QTRY_VERIFY_WITH_TIMEOUT(!link->isConnected(), MkTestWait::LongMs);
    QCOMPARE(link->getLinkStateText(), QStringLiteral("not connected"));
    QTest::qWait(MkSession::ReconnectInterval + 500);
    QVERIFY(!link->isConnected());

    // The link keeps trying every 2 s and finds the controller when it is back.
    QVERIFY(controller->listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkSession::ReconnectInterval + 2000);
    QTRY_COMPARE_WITH_TIMEOUT(linkStates, (QList<bool>{true, false, true}), MkTestWait::LongMs);
    send(QByteArray::fromHex("801101"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->payloads(), QList<QByteArray>{QByteArray::fromHex("801101")},
                              MkTestWait::LongMs);
}

void tst_MkDeviceZ540::framesAreRefusedWhileNotConnected()
{
    const quint16 port = controller->port();
    controller->close();
    writeConfig(port, 0);
    startLink();
    QTest::qWait(200);
    QVERIFY(!link->isConnected());
    QCOMPARE(link->getLinkStateText(), QStringLiteral("not connected"));

    // Refused frames take no sequence number and are not sent later.
    for (int i = 0; i < 12; ++i)
        send(QByteArray::fromHex("801101"));
    QTest::qWait(100);
    QCOMPARE(MkLinkState::sequence(), quint16(0));

    QVERIFY(controller->listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkSession::ReconnectInterval + 2000);
    send(QByteArray::fromHex("801100"));
    QTRY_COMPARE_WITH_TIMEOUT(controller->records().size(), 1, MkTestWait::LongMs);
    QCOMPARE(controller->records().first().payload, QByteArray::fromHex("801100"));
    QCOMPARE(controller->records().first().sequence, quint16(0));
    QCOMPARE(linkStates, QList<bool>{true});
}

void tst_MkDeviceZ540::queueIsBoundedAndCanBeDropped()
{
    writeConfig(controller->port(), 60);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);

    // Frames leave one per pause; beyond its bound the queue refuses more.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("link queue full"));
    for (int i = 0; i <= MkDeviceZ540::MaxQueuedFrames + 1; ++i)
        send(QByteArray::fromHex("801101"));
    QVERIFY(link->queuedFrames() <= MkDeviceZ540::MaxQueuedFrames);

    // Dropped frames are never written.
    QTRY_VERIFY_WITH_TIMEOUT(controller->records().size() >= 1, MkTestWait::LongMs);
    const int dropped = link->dropQueued();
    QVERIFY(dropped >= MkDeviceZ540::MaxQueuedFrames - 10);
    QCOMPARE(link->queuedFrames(), 0);
    QTest::qWait(300);
    QVERIFY(controller->records().size() <= 3);
}

// A stopped job's frames still waiting go; the parameters and the work
// mode queued beside them still reach the controller, in their order.
void tst_MkDeviceZ540::aStopDropsTheJobsFramesOnly()
{
    writeConfig(controller->port(), 60);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    send(QByteArray::fromHex("0701"));
    for (int i = 0; i < 100; ++i)
        emit link->writeJobDatagram(QByteArray::fromHex("801101"));
    send(QByteArray::fromHex("801100"));
    const int dropped = link->dropJobFrames();
    QVERIFY2(dropped >= 90, qPrintable(QString::number(dropped)));
    QTRY_VERIFY_WITH_TIMEOUT(!controller->records().isEmpty()
                                 && controller->records().last().payload == QByteArray::fromHex("801100"),
                             MkTestWait::LongMs);
    QCOMPARE(controller->records().first().payload, QByteArray::fromHex("0701"));
    QCOMPARE(controller->records().size(), 100 - dropped + 2);
}

// A faulty or impersonated controller sending noise at full speed: the
// skipped bytes are counted and the log holds one line a second with their
// count and an example.
void tst_MkDeviceZ540::aFloodOfStrayBytesWritesABoundedLog()
{
    MkLogMag manager([] { return QList<MkLog *>{new MkFileLog}; });
    MkMessageHandler::install();
    const auto restore = qScopeGuard([] { MkMessageHandler::restore(); });
    writeConfig(controller->port(), 0);
    startLink();
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(controller->clientCount(), 1, MkTestWait::LongMs);

    QRandomGenerator random(44);
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    // Noise for 2.5 s, and 200 KB of it however slowly a loaded machine
    // sends it.
    while (clock.elapsed() < 2500 || sent <= 200 * 1024) {
        QByteArray noise(64 + int(random.bounded(448)), Qt::Uninitialized);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        controller->sendRaw(noise);
        sent += noise.size();
        QTest::qWait(1);
    }
    QTest::qWait(200);
    link.reset();
    MkMessageHandler::restore();
    manager.stop();

    QByteArray log;
    for (const QFileInfo &file : QDir(MkFileLog::folder()).entryInfoList(QDir::Files)) {
        QFile read(file.absoluteFilePath());
        QVERIFY(read.open(QIODevice::ReadOnly));
        log += read.readAll();
    }
    QVERIFY2(log.size() < 8 * 1024, qPrintable(QStringLiteral("%1 bytes of log").arg(log.size())));
    QVERIFY2(log.contains("malformed replies from the controller in the last second, e.g. bytes"), log.constData());
    QVERIFY2(log.contains("that start no reply"), log.constData());
}

// A controller answering far faster than the GUI thread takes its replies:
// one reply of each command waits, the latest, with the count of those
// merged into it; replies of a command without a handler never wait.
void tst_MkDeviceZ540::repliesWaitOneOfEachCommandWithTheirCount()
{
    writeConfig(controller->port(), 0);
    link = std::make_unique<MkDeviceZ540>();
    std::atomic<int> told{0};
    connect(link.get(), &MkDeviceZ540::sigRepliesWaiting, this, [&told]() { ++told; }, Qt::DirectConnection);
    QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), MkTestWait::LongMs);
    QTRY_COMPARE_WITH_TIMEOUT(controller->clientCount(), 1, MkTestWait::LongMs);

    constexpr int markDones = 3000;
    constexpr int others = 1000;
    QByteArray burst;
    for (int i = 0; i < markDones; ++i) {
        burst += MkFakeController::markDoneReply(quint32(i));
        if (i % 3 == 0)
            burst += MkFakeController::replyFrame(QByteArray::fromHex("30") + char(i / 3 % 128));
        burst += MkFakeController::replyFrame(QByteArray::fromHex("0501"));
    }
    controller->sendRaw(burst);

    QMap<int, int> counts;
    QMap<int, QByteArray> latest;
    int takes = 0;
    int mostWaiting = 0;
    QVERIFY2(QTest::qWaitFor([&]() {
        // Taken slowly, as by a GUI thread busy elsewhere.
        QThread::msleep(50);
        const QList<MkReplyGate::Reply> waiting = link->takeReplies();
        mostWaiting = qMax(mostWaiting, waiting.size());
        for (const MkReplyGate::Reply &reply : waiting) {
            counts[reply.data.at(0)] += reply.count;
            latest[reply.data.at(0)] = reply.data;
        }
        takes += waiting.isEmpty() ? 0 : 1;
        return counts.value(0x02) == markDones && counts.value(0x30) == others;
    }, 15000), qPrintable(QStringLiteral("%1 mark done, %2 others").arg(counts.value(0x02)).arg(counts.value(0x30))));
    QCOMPARE(counts.keys(), (QList<int>{0x02, 0x30}));
    QVERIFY(mostWaiting <= 2);
    // Far fewer crossings than replies, each told once.
    QVERIFY2(takes < 100, qPrintable(QString::number(takes)));
    QVERIFY2(told <= takes + 1, qPrintable(QStringLiteral("told %1 times for %2 takes").arg(told).arg(takes)));
    QCOMPARE(latest.value(0x02), MkFakeController::markDoneReply(markDones - 1).mid(4, 6));
    QCOMPARE(latest.value(0x30).left(2), QByteArray::fromHex("30") + char((markDones - 1) / 3 % 128));
}

QTEST_GUILESS_MAIN(tst_MkDeviceZ540)
#include "tst_MkDeviceZ540.moc"
