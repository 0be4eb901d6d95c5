/*
 * Tests the Z540 mark device against the bench's fake controller. Each test gets a fresh bench
 * with default fly and laser parameters, and a shape manager holding one 10 by 10 bordered
 * rectangle on pen 1. A spy records every mark state the device emits, and commands() and
 * commandRuns() show what reached the controller. The tests follow the state machine from a
 * trigger through the built paths, the sent job and the controller's mark-done reply, including
 * preview passes that repeat, triggers that are delayed or refused, automatic repeats, and
 * failures from empty jobs, missing replies and a dropped link.
 */
#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDeviceZ540.h"
#include "MkFillParam.h"
#include "MkShapeManager.h"

#include <QtTest>

// The mark device against the fake controller: what goes on the wire for a
// mark, a preview, a focus and the parameters, and how the mark-state
// machine follows the controller's mark-done replies.
class tst_MkMarkDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singleMark();
    void markWithoutShapeManagerDoesNothing();
    void triggerWaitsForTheDelay();
    void triggerWhileMarkingIsDropped();
    void focusSendsWorkModeSevenWithValue();
    void parametersGoOutInOrder();
    void previewRepeatsUntilSwitchedOff();
    void previewOfRedTypeOneIsTheBoundingRectangle();
    void triggerDuringPreviewMarksThenResumes();
    void repeatMarkingTicksAndStretches();
    void jobWithoutPointsIsNotCounted();
    void missingReplyFailsTheMark();
    void droppedLinkFailsTheMark();

private:
    MkAbstractGraphicsItem *addRect(const QRectF &rect, bool border = true);
    QList<MkMarkState> states() const;

    MkMarkTestBench *bench = nullptr;
    MkShapeManager *manager = nullptr;
    QSignalSpy *stateSpy = nullptr;
};

// A bordered rectangle on pen 1; with border false it yields no points to mark, which
// jobWithoutPointsIsNotCounted relies on.
MkAbstractGraphicsItem *tst_MkMarkDevice::addRect(const QRectF &rect, bool border)
{
    MkAbstractGraphicsItem *item = manager->addShape(ShapeType::Rect, rect);
    MkFillParam fill = item->getFillParam();
    fill.isEnableBorder = border;
    item->setFillParam(fill);
    item->setPenId(1);
    return item;
}

// The first argument of each recorded emission, in order.
QList<MkMarkState> tst_MkMarkDevice::states() const
{
    QList<MkMarkState> list;
    for (const QList<QVariant> &arguments : *stateSpy)
        list.append(arguments.at(0).value<MkMarkState>());
    return list;
}

void tst_MkMarkDevice::init()
{
    // Pen parameters and default fly and laser settings are set before the bench starts, so each
    // test begins from the same settings.
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkSettingsManager::getInstance()->setLaserParam(MkLaserParam());
    bench = new MkMarkTestBench;
    QVERIFY(bench->start());
    manager = new MkShapeManager;
    addRect(QRectF(0, 0, 10, 10));
    bench->device->setShapeManager(manager);
    // Created after start, so only states emitted during the test are recorded.
    stateSpy = new QSignalSpy(bench->device, &MkAbstractMarkDevice::sigMarkState);
}

void tst_MkMarkDevice::cleanup()
{
    // The spy goes before the device it watches; the bench, and with it the device that holds the
    // manager, goes before the manager.
    delete stateSpy;
    stateSpy = nullptr;
    delete bench;
    bench = nullptr;
    delete manager;
    manager = nullptr;
}

void tst_MkMarkDevice::singleMark()
{
    MkDeviceZ540Mark *device = bench->device;
    QSignalSpy counts(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    QSignalSpy finished(device, &MkAbstractMarkDevice::sigUpdateFinish);
    QSignalSpy durations(device, &MkAbstractMarkDevice::sigMarkDurationTime);
    // The fake controller reports a mark time of 42 ms, which the durations spy checks below.
    bench->controller.setMarkDuration(42);

    device->triggerMark();
    QVERIFY(!device->isIdle());
    // The device is busy in mark mode at once, even before its paths are built.
    QCOMPARE(device->workMode(), int(MkAbstractMarkDevice::MarkMode));
    // The paths are built in a worker thread; the states follow. They are
    // handled inside their emission: MarkReady sends the job and reports
    // Marking before later listeners hear of MarkReady itself.
    QTRY_COMPARE_WITH_TIMEOUT(states(), (QList<MkMarkState>{GraphBuilt, Marking, MarkReady}), MkMarkTestBench::WaitMs);
    QCOMPARE(finished.count(), 1);
    // A mark counts when the controller reports it done.
    QCOMPARE(counts.count(), 0);

    // The duration signal arrives with the controller's done reply, and only then does the count
    // rise to 1.
    QTRY_COMPARE_WITH_TIMEOUT(durations.count(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), 1);
    QCOMPARE(durations.at(0).at(0).toInt(), 42);
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(states().last(), MarkDone);
    QCOMPARE(device->workMode(), int(MkAbstractMarkDevice::IdleMode));
    // Waits for the switch back to idle mode (11:00) before comparing the whole run of commands.
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
    // One record of four outline segments: 0x03 with 1, one 0x02, the packets, then idle.
    QCOMPARE(bench->commandRuns(), (QStringList{"11:01", "03", "02", "01", "11:00"}));
    QCOMPARE(device->markCount(), 1);
    QVERIFY(bench->controller.errors().isEmpty());
}

void tst_MkMarkDevice::markWithoutShapeManagerDoesNothing()
{
    // With no manager, neither the page trigger nor an emitted MarkTrigger sends anything or
    // leaves idle.
    bench->device->setShapeManager(nullptr);
    bench->device->triggerMark();
    emit bench->device->sigMarkState(MarkTrigger);
    QTest::qWait(50);
    QVERIFY(bench->controller.payloads().isEmpty());
    QVERIFY(bench->device->isIdle());
}

void tst_MkMarkDevice::triggerWaitsForTheDelay()
{
    MkDeviceZ540Mark *device = bench->device;
    // With a 300 ms delay, the trigger leaves the device idle and emits no state until the delay
    // has passed.
    device->setTriggerDelay(true, 300);
    QElapsedTimer clock;
    clock.start();
    device->triggerMark();
    QVERIFY(device->isIdle());
    QVERIFY(states().isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(!bench->controller.payloads().isEmpty(), MkMarkTestBench::WaitMs);
    QVERIFY(clock.elapsed() >= 300);
    // After the delay, the first command sent is the switch to mark mode.
    QCOMPARE(bench->commands().first(), QStringLiteral("11:01"));
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(device->markCount(), 1);
}

void tst_MkMarkDevice::triggerWhileMarkingIsDropped()
{
    MkDeviceZ540Mark *device = bench->device;
    // With automatic triggering on, an emitted MarkTrigger starts a mark, as the non-idle check
    // below shows.
    device->setAutoTrigger(true);
    bench->controller.setMarkDuration(200);
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    emit device->sigMarkState(MarkTrigger);
    QVERIFY(!device->isIdle());
    // Further MarkTrigger signals during the 200 ms mark are dropped without a failure.
    emit device->sigMarkState(MarkTrigger);
    emit device->sigMarkState(MarkTrigger);
    QVERIFY(failures.isEmpty());
    // A page's own trigger is refused while the mark runs.
    device->triggerMark();
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.at(0).at(0).value<MkAbstractMarkDevice::MarkFailure>(), MkAbstractMarkDevice::Busy);
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(device->markCount(), 1);
    // Only one job went out: one 03 command and one counted mark.
    QCOMPARE(bench->commands().count(QStringLiteral("03")), 1);
}

void tst_MkMarkDevice::focusSendsWorkModeSevenWithValue()
{
    MkDeviceZ540Mark *device = bench->device;
    // The value 300 (0x012C) appears in the payload below as 2c 01, low byte first.
    device->setFocusValue(300);
    device->setFocus(true);
    QVERIFY(device->isFocus());
    // Turning focus on does not put the device in a work mode.
    QCOMPARE(device->workMode(), int(MkAbstractMarkDevice::IdleMode));
    device->setFocus(false);
    QTRY_COMPARE_WITH_TIMEOUT(bench->controller.payloads().size(), 2, MkMarkTestBench::WaitMs);
    QCOMPARE(bench->controller.payloads().at(0).toHex(' '), QByteArray("80 11 07 2c 01"));
    // Turning focus off sends the idle mode.
    QCOMPARE(bench->controller.payloads().at(1).toHex(' '), QByteArray("80 11 00"));
}

void tst_MkMarkDevice::parametersGoOutInOrder()
{
    bench->device->sendPenParams();
    QTRY_COMPARE_WITH_TIMEOUT(bench->controller.payloads().size(), 5, MkMarkTestBench::WaitMs);
    // The five parameter packets always go out in this order.
    QCOMPARE(bench->commands(), (QStringList{"09", "04", "06", "07", "0a"}));
    // The first packet is 2 + 16 * 36 = 578 bytes long.
    QCOMPARE(bench->controller.payloads().at(0).size(), 2 + 16 * 36);
    QVERIFY(bench->controller.errors().isEmpty());
}

void tst_MkMarkDevice::previewRepeatsUntilSwitchedOff()
{
    MkDeviceZ540Mark *device = bench->device;
    MkFlyParam fly;
    fly.setRedRunSpeed(2000);
    MkSettingsManager::getInstance()->setFlyParam(fly);

    // A preview builds and sends paths while the device still counts as idle, and it never reports
    // Marking.
    device->setPreview(true);
    QVERIFY(device->isPreview());
    QVERIFY(device->isIdle());
    QTRY_COMPARE_WITH_TIMEOUT(states(), (QList<MkMarkState>{GraphBuilt, MarkReady}), MkMarkTestBench::WaitMs);
    // Each mark-done sends the same outline again.
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("03")) >= 3, MkMarkTestBench::WaitMs);
    device->setPreview(false);
    QVERIFY(!device->isPreview());
    // After preview is switched off, the device returns to idle mode (11:00).
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("11:00")), MkMarkTestBench::WaitMs);
    QVERIFY(!states().contains(Marking));
    // Preview passes are never counted as marks.
    QCOMPARE(device->markCount(), 0);
    QCOMPARE(bench->commandRuns().mid(0, 4), (QStringList{"11:08", "03", "02", "01"}));
    // The preview record holds its preview polylines only.
    const MkPathRecord &record = device->getSendingList().records.value(0);
    QCOMPARE(record.previewLines.size(), 4);
    QVERIFY(record.outlineLines.isEmpty());
    // In the first preview polyline, the last point equals the one 100 positions before it.
    QCOMPARE(record.previewLines.at(0).last(), record.previewLines.at(0).at(record.previewLines.at(0).size() - 101));
}

void tst_MkMarkDevice::previewOfRedTypeOneIsTheBoundingRectangle()
{
    MkFlyParam fly;
    fly.setRedType(1);
    fly.setRedRunSpeed(2000);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    // A second shape on pen 5; with red type 1, both shapes yield one record on pen 1 with the
    // four sides of one rectangle.
    MkAbstractGraphicsItem *ellipse = manager->addShape(ShapeType::Ellipse, QRectF(20, 20, 10, 10));
    ellipse->setPenId(5);

    bench->device->setPreview(true);
    const MkPathRecordList &list = bench->device->getSendingList();
    QTRY_COMPARE_WITH_TIMEOUT(list.records.size(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(list.records.at(0).pen, 1);
    QCOMPARE(list.records.at(0).previewLines.size(), 4);
    bench->device->setPreview(false);
}

void tst_MkMarkDevice::triggerDuringPreviewMarksThenResumes()
{
    MkDeviceZ540Mark *device = bench->device;
    MkFlyParam fly;
    fly.setRedRunSpeed(2000);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    bench->controller.setMarkDuration(300);

    device->setPreview(true);
    // A trigger during preview waits as PendingTrigger while the current pass finishes; the device
    // stays idle meanwhile.
    device->triggerMark();
    QCOMPARE(device->pending(), int(MkAbstractMarkDevice::PendingTrigger));
    QVERIFY(device->isIdle());

    // The pass ends, the real mark runs, then the preview comes back.
    QTRY_COMPARE_WITH_TIMEOUT(device->pending(), int(MkAbstractMarkDevice::PendingPreview), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(device->markCount() == 1, MkMarkTestBench::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(device->workMode(), int(MkAbstractMarkDevice::PreviewMode), MkMarkTestBench::WaitMs);
    QCOMPARE(device->pending(), int(MkAbstractMarkDevice::PendingNone));
    QTRY_COMPARE_WITH_TIMEOUT(bench->commands().count(QStringLiteral("11:08")), 2, MkMarkTestBench::WaitMs);
    device->setPreview(false);

    QStringList modes = bench->commands().filter(QStringLiteral("11:"));
    modes.removeDuplicates();
    QCOMPARE(modes.mid(0, 2), (QStringList{"11:08", "11:00"}));
    const QStringList all = bench->commands().filter(QStringLiteral("11:"));
    const int real = all.indexOf(QStringLiteral("11:01"));
    QVERIFY(real > 0);
    // Around the real mark, the modes run idle, mark, idle, then preview again.
    QCOMPARE(all.mid(real - 1, 4), (QStringList{"11:00", "11:01", "11:00", "11:08"}));
    // Only the real mark reports Marking.
    QCOMPARE(states().count(Marking), 1);
}

void tst_MkMarkDevice::repeatMarkingTicksAndStretches()
{
    MkDeviceZ540Mark *device = bench->device;
    MkFlyParam fly;
    fly.setRecycleMark(true);
    // With a recycle time of 100, the device starts with a repeat interval of 300 ms.
    fly.setRecycleTime(100);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    bench->controller.setMarkDuration(20);

    device->startAutoMark(true);
    QVERIFY(device->isAutoMarking());
    QCOMPARE(device->repeatInterval(), 300);
    QTRY_VERIFY_WITH_TIMEOUT(device->markCount() >= 2, MkMarkTestBench::WaitMs);

    // After a mark of 500 ms the interval becomes 650 ms and stays there.
    device->setMarkDuration(500);
    QTRY_COMPARE_WITH_TIMEOUT(device->repeatInterval(), 650, MkMarkTestBench::WaitMs);
    device->setMarkDuration(20);
    QTest::qWait(700);
    QCOMPARE(device->repeatInterval(), 650);

    device->stopAutoMark();
    QVERIFY(!device->isAutoMarking());
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    const int marks = device->markCount();
    // No more marks start after automatic marking stops, even after 700 ms.
    QTest::qWait(700);
    QCOMPARE(device->markCount(), marks);
}

void tst_MkMarkDevice::jobWithoutPointsIsNotCounted()
{
    delete manager;
    manager = new MkShapeManager;
    // A borderless rectangle, so the job has no points.
    addRect(QRectF(0, 0, 10, 10), false);
    MkDeviceZ540Mark *device = bench->device;
    device->setShapeManager(manager);
    QSignalSpy counts(device, &MkAbstractMarkDevice::sigUpdateMarkCount);
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);

    device->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures.count(), 1);
    // An empty job fails with EmptyJob and is neither counted nor signalled as a count.
    QCOMPARE(device->lastFailure(), MkAbstractMarkDevice::EmptyJob);
    QCOMPARE(device->markCount(), 0);
    QCOMPARE(counts.count(), 0);
    // Nothing went to the controller, not even the work mode.
    QTest::qWait(100);
    QVERIFY(bench->commands().isEmpty());
}

void tst_MkMarkDevice::missingReplyFailsTheMark()
{
    MkDeviceZ540Mark *device = bench->device;
    // A 100 ms reconnect interval, so the link comes back quickly after the failure.
    device->link()->setReconnectInterval(100);
    bench->controller.setAnswerMarkDone(false);
    // With no mark-done answer, the device gives up 300 ms after it expected the reply and reports
    // NoReply.
    device->setReplyMargin(300);
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    QSignalSpy counts(device, &MkAbstractMarkDevice::sigUpdateMarkCount);

    device->triggerMark();
    QVERIFY(!device->isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(device->lastFailure(), MkAbstractMarkDevice::NoReply);
    QVERIFY(!device->lastFailureText().isEmpty());
    QVERIFY(!states().contains(MarkDone));
    QCOMPARE(counts.count(), 0);
    QCOMPARE(device->markCount(), 0);

    // The connection is made anew, and the next trigger marks again, within
    // the factory's wait for its reply.
    QTRY_VERIFY_WITH_TIMEOUT(device->isLinkUp(), MkMarkTestBench::WaitMs);
    bench->controller.setAnswerMarkDone(true);
    // The controller answers again and the full wait is allowed, so the next trigger has to
    // succeed and clear lastFailure.
    device->setReplyMargin(MkMarkTestBench::WaitMs);
    device->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(device->markCount(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(device->lastFailure(), MkAbstractMarkDevice::NoFailure);
}

void tst_MkMarkDevice::droppedLinkFailsTheMark()
{
    MkDeviceZ540Mark *device = bench->device;
    bench->controller.setAnswerMarkDone(false);
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);
    device->triggerMark();
    QVERIFY(!device->isIdle());
    // Waits until the job's packets (01) are sent, so the link drops in the middle of the mark.
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("01")), MkMarkTestBench::WaitMs);

    // Closing the controller's connections fails the running mark with LinkLost, without MarkDone
    // or a count.
    bench->controller.dropClients();
    QTRY_VERIFY_WITH_TIMEOUT(device->isIdle(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(device->lastFailure(), MkAbstractMarkDevice::LinkLost);
    QVERIFY(!states().contains(MarkDone));
    QCOMPARE(device->markCount(), 0);
}

// Creates the application and runs each private slot between init and cleanup.
QTEST_MAIN(tst_MkMarkDevice)
#include "tst_MkMarkDevice.moc"
