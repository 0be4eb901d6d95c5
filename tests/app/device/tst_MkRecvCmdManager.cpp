/*
 * Tests MkRecvCmdManager, which finds a reply's handler by its first byte, and the mark-done
 * handler, which reports to the device stored as device_z540 in MkMarkDeviceMap. Replies are
 * either handed straight to handle and check, or sent by an MkFakeController over a real
 * MkDeviceZ540 link. In the second case LinkToFakeController passes each waiting reply to handle
 * in the test thread. init puts a fresh ListeningDevice in the map for every test, and cleanup
 * releases the map.
 */
#include "MkAbstractMarkDevice.h"
#include "MkCmdMarkDone.h"
#include "MkDeviceZ540.h"
#include "MkFakeController.h"
#include "MkLinkState.h"
#include "MkMarkDeviceMap.h"
#include "MkMessageLog.h"
#include "MkProgramFolder.h"
#include "MkRecordingCmd.h"
#include "MkRecvCmdManager.h"
#include "MkSendObjectNumber.h"
#include "MkSendObjectPointNumber.h"
#include "MkSendPenPointPack.h"
#include "MkSendWorkMode.h"
#include "MkTestWait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The device the mark-done handler reports to; it notes what it is told.
class ListeningDevice : public MkAbstractMarkDevice
{
public:
    // Both signals feed one list in the order they arrive, so a test can check that the duration
    // comes before the state.
    ListeningDevice()
    {
        connect(this, &MkAbstractMarkDevice::sigMarkDurationTime, this, [this](int ms) {
            events.append(QStringLiteral("duration %1").arg(ms));
        });
        connect(this, &MkAbstractMarkDevice::sigMarkState, this, [this](MkMarkState state) {
            events.append(QStringLiteral("state %1").arg(int(state)));
        });
    }
    QStringList events;
};

MkRecvCmdManager *registry()
{
    return MkRecvCmdManager::getInstance();
}

// The link to a fake controller, with ipConfig.ini in a program folder of its
// own; as the mark device does, the replies waiting go through the registry
// in this thread.
struct LinkToFakeController
{
    QTemporaryDir dir;
    MkFakeController controller;
    // Built in start only after ipConfig.ini is written, because that file carries the fake
    // controller's port.
    std::unique_ptr<MkDeviceZ540> link;

    bool start()
    {
        // The folder is set first so the link finds the ipConfig.ini written below.
        MkProgramFolder::setPath(dir.path());
        if (!controller.listen())
            return false;
        QFile config(dir.filePath("ipConfig.ini"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        // The port is the one the fake controller got from listen, and packSleep=1 sets the pause
        // after each frame to 1 ms.
        config.write("[ip]\nip=127.0.0.1\nport=" + QByteArray::number(controller.port()) + "\n[opt]\npackSleep=1\n");
        config.close();
        link.reset(new MkDeviceZ540);
        MkDeviceZ540 *device = link.get();
        // Each time replies are waiting, all of them are taken and handed to the registry one by
        // one. With device as the context, the connection ends when the link is destroyed.
        QObject::connect(device, &MkDeviceZ540::sigRepliesWaiting, device, [device]() {
            for (const MkReplyGate::Reply &reply : device->takeReplies())
                MkRecvCmdManager::getInstance()->handle(reply.data);
        });
        return true;
    }
    ~LinkToFakeController()
    {
        // The link goes first, while the controller it talks to still exists. The path is cleared
        // before dir deletes the folder.
        link.reset();
        MkProgramFolder::setPath(QString());
    }
};
}

// Replies from the controller dispatched by command byte, and mark done
// reaching the mark device.
class tst_MkRecvCmdManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstRegistrationWins();
    void repliesGoToTheirHandler_data();
    void repliesGoToTheirHandler();
    void markDoneReportsDurationThenState();
    void markDoneWithoutTheDeviceDoesNothing();
    void shortMarkDoneIsDropped_data();
    void shortMarkDoneIsDropped();
    void theLinkChecksARepliesKind_data();
    void theLinkChecksARepliesKind();
    void markDoneFromTheController();
    void aMalformedMarkDoneFromTheControllerCountsNothing_data();
    void aMalformedMarkDoneFromTheControllerCountsNothing();

private:
    // Registered once in initTestCase and never unregistered, so every mark-done reply in every
    // test reaches it.
    MkCmdMarkDone markDone;
    ListeningDevice *device = nullptr;
};

void tst_MkRecvCmdManager::initTestCase()
{
    registry()->registerCmd(MkCmdMarkDone::Command, &markDone);
}

void tst_MkRecvCmdManager::init()
{
    MkMarkDeviceMap::getInstance();
    device = new ListeningDevice;
    // Placed straight into the map under the name the mark-done handler looks up, without going
    // through a creator.
    MkMarkDeviceMap::getInstance()->devices["device_z540"] = device;
}

void tst_MkRecvCmdManager::cleanup()
{
    MkMarkDeviceMap::release();
    device = nullptr;
}

void tst_MkRecvCmdManager::firstRegistrationWins()
{
    MkRecordingCmd first;
    MkRecordingCmd second;
    // 0x30 is free before the test. It is unregistered twice at the end to show that a second
    // removal does no harm.
    QCOMPARE(registry()->findCmd(0x30), nullptr);
    registry()->registerCmd(0x30, &first);
    registry()->registerCmd(0x30, &second);
    QCOMPARE(registry()->findCmd(0x30), &first);

    // The mark-done handler registered first stays in place too.
    registry()->registerCmd(MkCmdMarkDone::Command, &second);
    QCOMPARE(registry()->findCmd(MkCmdMarkDone::Command), &markDone);

    registry()->unregisterCmd(0x30);
    QCOMPARE(registry()->findCmd(0x30), nullptr);
    registry()->unregisterCmd(0x30);
}

void tst_MkRecvCmdManager::repliesGoToTheirHandler_data()
{
    QTest::addColumn<int>("registeredAs");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<QByteArray>>("handled");

    // handle strips the command byte and passes on the rest; a reply that is only the command byte
    // passes an empty array.
    QTest::newRow("command byte removed") << 0x31 << QByteArray::fromHex("31AABB")
                                          << QList<QByteArray>{QByteArray::fromHex("AABB")};
    QTest::newRow("command alone") << 0x31 << QByteArray::fromHex("31") << QList<QByteArray>{QByteArray()};
    // The command byte is read as signed, so 0x80 finds the handler registered as -128.
    QTest::newRow("command byte read as signed") << -128 << QByteArray::fromHex("8001")
                                                 << QList<QByteArray>{QByteArray::fromHex("01")};
    // A reply with no handler and an empty reply both reach no handler; only the empty one logs a
    // warning.
    QTest::newRow("no handler for 0x05") << 0x31 << QByteArray::fromHex("0501") << QList<QByteArray>{};
    QTest::newRow("empty reply") << 0x31 << QByteArray() << QList<QByteArray>{};
}

void tst_MkRecvCmdManager::repliesGoToTheirHandler()
{
    QFETCH(int, registeredAs);
    QFETCH(QByteArray, reply);
    QFETCH(QList<QByteArray>, handled);

    MkRecordingCmd handler;
    registry()->registerCmd(registeredAs, &handler);
    // Only the empty reply is expected to log, and ignoreMessage fails the test if that message
    // never comes.
    if (reply.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "empty reply dropped");
    registry()->handle(reply);
    // Unregistered before the compare, so a failing compare cannot leave a handler that points at
    // this stack object.
    registry()->unregisterCmd(registeredAs);

    QCOMPARE(handler.received, handled);
    // None of these replies is a mark done, so the device hears nothing.
    QVERIFY(device->events.isEmpty());
}

void tst_MkRecvCmdManager::markDoneReportsDurationThenState()
{
    // Four duration bytes, low byte first, then the checksum: E8 03 00 00 is 1000 ms. The duration
    // reaches the device before the state.
    registry()->handle(QByteArray::fromHex("02E8030000F2"));
    QCOMPARE(device->events, (QStringList{"duration 1000", "state 9"}));

    device->events.clear();
    // 00 00 01 00 gives 65536, which shows the third duration byte counts.
    registry()->handle(QByteArray::fromHex("020000010008"));
    QCOMPARE(device->events, (QStringList{"duration 65536", "state 9"}));
}

void tst_MkRecvCmdManager::markDoneWithoutTheDeviceDoesNothing()
{
    // Taken out of the map and owned by the unique_ptr so it is still deleted. The handler then
    // finds no device and emits nothing.
    MkMarkDeviceMap::getInstance()->devices.erase("device_z540");
    std::unique_ptr<ListeningDevice> orphan(device);
    registry()->handle(QByteArray::fromHex("02E8030000F2"));
    QVERIFY(orphan->events.isEmpty());
}

void tst_MkRecvCmdManager::shortMarkDoneIsDropped_data()
{
    QTest::addColumn<QByteArray>("reply");
    // A mark done needs all four duration bytes and the checksum after them; each of these rows
    // lacks one of those.
    QTest::newRow("two duration bytes") << QByteArray::fromHex("02E803");
    // Its checksum byte is no fourth duration byte (it read as 369,098,768 ms).
    QTest::newRow("three duration bytes and the checksum") << QByteArray::fromHex("0210000016");
    QTest::newRow("four duration bytes without the checksum") << QByteArray::fromHex("02E8030000");
}

void tst_MkRecvCmdManager::shortMarkDoneIsDropped()
{
    QFETCH(QByteArray, reply);
    // Each short reply logs a warning and reaches no device.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mark-done reply too short"));
    registry()->handle(reply);
    QVERIFY(device->events.isEmpty());
}

void tst_MkRecvCmdManager::theLinkChecksARepliesKind_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("kind");

    // check sorts a reply without dispatching it. A mark done is KnownReply only with four
    // duration bytes and the right checksum. A handled command byte with a bad body is
    // MalformedReply, and so is an empty reply. A byte with no handler is UnknownReply.
    QTest::newRow("mark done") << QByteArray::fromHex("02E8030000F2") << int(MkRecvCmdManager::KnownReply);
    QTest::newRow("mark done of three duration bytes") << QByteArray::fromHex("0210000016")
                                                       << int(MkRecvCmdManager::MalformedReply);
    QTest::newRow("mark done cut short") << QByteArray::fromHex("02E803F2") << int(MkRecvCmdManager::MalformedReply);
    // F3 is one more than the F2 the good row ends with.
    QTest::newRow("mark done with a wrong checksum") << QByteArray::fromHex("02E8030000F3")
                                                     << int(MkRecvCmdManager::MalformedReply);
    QTest::newRow("command alone") << QByteArray::fromHex("02") << int(MkRecvCmdManager::MalformedReply);
    QTest::newRow("empty") << QByteArray() << int(MkRecvCmdManager::MalformedReply);
    QTest::newRow("no handler for 0x05") << QByteArray::fromHex("0501") << int(MkRecvCmdManager::UnknownReply);
}

// What the link asks in its own thread before a reply crosses to its handler.
void tst_MkRecvCmdManager::theLinkChecksARepliesKind()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, kind);
    QCOMPARE(int(registry()->check(reply)), kind);
    // check alone never reaches the device.
    QVERIFY(device->events.isEmpty());
}

void tst_MkRecvCmdManager::markDoneFromTheController()
{
    LinkToFakeController wire;
    QVERIFY(wire.start());
    MkFakeController &controller = wire.controller;
    MkDeviceZ540 &link = *wire.link;
    // The fake controller will report this 40 ms duration, which the device must then hear.
    controller.setMarkDuration(40);
    // Waits until the link is connected before any frame is sent.
    QTRY_VERIFY_WITH_TIMEOUT(link.isConnected(), MkTestWait::LongMs);

    // One mark: work mode 1, one object of 300 points, its two point packets.
    MkSendPenPointPack points;
    QVector<QPoint> polyline;
    for (int i = 0; i < 300; ++i)
        polyline.append(QPoint(i, i));
    points.setPoints(polyline);
    emit link.writeDatagram(MkSendWorkMode(1).getPackage());
    emit link.writeDatagram(MkSendObjectNumber(1).getPackage());
    emit link.writeDatagram(MkSendObjectPointNumber(300, 1).getPackage());
    // getPackage takes points from the pack until it is empty, which here means two packets.
    while (!points.isEmpty())
        emit link.writeDatagram(points.getPackage());

    // The duration and state arrive only after the whole mark has been sent and the controller has
    // replied.
    QTRY_COMPARE_WITH_TIMEOUT(device->events, (QStringList{"duration 40", "state 9"}), MkTestWait::LongMs);
    // Five frames: work mode, object count, point count and the two point packets.
    QCOMPARE(controller.records().size(), 5);
    QCOMPARE(controller.workMode(), 1);
    QVERIFY(controller.errors().isEmpty());
}

void tst_MkRecvCmdManager::aMalformedMarkDoneFromTheControllerCountsNothing_data()
{
    QTest::addColumn<QByteArray>("malformed");
    QTest::addColumn<QString>("logged");
    // Three duration bytes: its checksum byte would be read as the fourth.
    QTest::newRow("cut short") << MkFakeController::replyFrame(QByteArray::fromHex("02100000"))
                               << QStringLiteral("reply 02 10 00 00 16");
    // A whole mark done of 1000 ms whose checksum byte is one off.
    QByteArray wrongSum = MkFakeController::markDoneReply(1000);
    // The byte three from the frame's end is the checksum, as the logged f3 in place of e8's
    // partner shows, so adding 1 spoils only the checksum.
    wrongSum[wrongSum.size() - 3] = char(wrongSum.at(wrongSum.size() - 3) + 1);
    QTest::newRow("wrong checksum") << wrongSum << QStringLiteral("reply 02 e8 03 00 00 f3");
}

// A controller that sends a malformed mark done, then a whole one: only the
// whole one is a mark done; the other is counted as malformed.
void tst_MkRecvCmdManager::aMalformedMarkDoneFromTheControllerCountsNothing()
{
    QFETCH(QByteArray, malformed);
    QFETCH(QString, logged);
    LinkToFakeController wire;
    QVERIFY(wire.start());
    MkFakeController &controller = wire.controller;
    QTRY_VERIFY_WITH_TIMEOUT(wire.link->isConnected(), MkTestWait::LongMs);
    // Waits until the controller sees its one client, so sendRaw has somewhere to send.
    QTRY_COMPARE_WITH_TIMEOUT(controller.clientCount(), 1, MkTestWait::LongMs);

    // Created before sending so it catches the line the link logs for the malformed reply.
    MkMessageLog log;
    controller.sendRaw(malformed);
    // A fixed wait gives the malformed frame time to arrive, and it must not reach the device.
    QTest::qWait(100);
    QVERIFY(device->events.isEmpty());
    // The whole mark done sent afterwards shows the link still works and that only this reply
    // counts.
    controller.sendRaw(MkFakeController::markDoneReply(40));
    QTRY_COMPARE_WITH_TIMEOUT(device->events, (QStringList{"duration 40", "state 9"}), MkTestWait::LongMs);
    // The log line gives the link's prefix, then the reply as spaced lower-case hex.
    QTRY_VERIFY_WITH_TIMEOUT(log.all().contains(QStringLiteral("Z540.LogMkDeviceZ540: malformed reply from the controller: ")
                                                + logged + QStringLiteral(" too short for its command or with a wrong checksum")),
                                                MkTestWait::LongMs);
}

QTEST_GUILESS_MAIN(tst_MkRecvCmdManager)
#include "tst_MkRecvCmdManager.moc"
