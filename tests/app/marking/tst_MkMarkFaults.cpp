#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkDeviceZ540.h"
#include "MkExcelSource.h"
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkShapeManager.h"
#include "MkSimulationMarkDevice.h"
#include "MkStringSource.h"
#include "MkTextItemFactory.h"
#include "MkVariantText.h"
#include "MkSendPenParam.h"
#include "MkVariantTextManager.h"
#include "MkWorkbookRead.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The Z540 device with its beep counted.
class MkBeepCountingDevice : public MkDeviceZ540Mark
{
public:
    void beginDoneAction() override { ++beeps; }
    int beeps = 0;
};

typedef MkAbstractMarkDevice::MarkFailure Failure;

} // namespace

// Marking against a controller that misbehaves: the link goes down, replies
// get lost or damaged, the controller stops reading; and the operator's Stop,
// closing the program, and jobs too large to mark. A mark ends done only with
// the controller's mark done; anything else ends it as failed, reported with
// its reason, not counted, without the beep, and leaves nothing of it to reach
// the controller later.
class tst_MkMarkFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void simulationLeavesTheMarkScaleAlone();
    void linkDownRefusesMarksAndEndsRepeatMarking();
    void triggersWhileTheControllerIsGoneAreMissed();
    void aJobEndedBeforeItIsSentTakesNoNumber_data();
    void aJobEndedBeforeItIsSentTakesNoNumber();
    void triggersDuringAPreviewPassTakeOneNumber();
    void failedMarkIsNotCounted_data();
    void failedMarkIsNotCounted();
    void strayBytesCostNoMark_data();
    void strayBytesCostNoMark();
    void parametersGoFirstOnEveryConnect();
    void nothingParametricBeforeTheSettingsLoad();
    void stalledControllerIsDroppedAndItsJobForgotten();
    void slowControllerIsWaitedFor();
    void jobPastTheCapIsRefusedBeforeAnythingIsSent();
    void jobOfMoreObjectsThanTheControllerCountsIsRefused_data();
    void jobOfMoreObjectsThanTheControllerCountsIsRefused();
    void penWithoutAUsableSpeedIsRefusedBeforeAnythingIsSent_data();
    void penWithoutAUsableSpeedIsRefusedBeforeAnythingIsSent();
    void aWorkbookStillBeingReadRefusesTheMarkThatNeedsIt();
    void stopEndsTheJobAtOnce();
    void closingDuringAMarkEndsWithinASecond();
    void largeJobIsBuiltOnlyAheadOfTheLink();

private:
    MkBeepCountingDevice *device() const;
    // Marks once and waits for the end, done or failed.
    void markAndWait();
    // A one-shot job of one straight line of that many points (at 200 mm/s).
    void setLineJob(int points);
    QList<Failure> failures() const;
    QStringList markedTexts;

    MkMarkTestBench *bench = nullptr;
    MkShapeManager *document = nullptr;
    MkGraphicsTextItem *text = nullptr;
    MkSerialNumberSource *serial = nullptr;
    QSignalSpy *failureSpy = nullptr;
    MkMarkGraph lineJob;
};

MkBeepCountingDevice *tst_MkMarkFaults::device() const
{
    return static_cast<MkBeepCountingDevice *>(bench->device);
}

QList<Failure> tst_MkMarkFaults::failures() const
{
    QList<Failure> list;
    for (const QList<QVariant> &arguments : *failureSpy)
        list.append(arguments.at(0).value<Failure>());
    return list;
}

void tst_MkMarkFaults::init()
{
    MkGraphicsItemFactory::regist("Text", MkTextItemFactory::getInstance());
    MkMarkDeviceMap::registerCreator("device_z540", []() { return new MkBeepCountingDevice; });
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkLaserParam laser;
    laser.setBeepEnabled(true);
    laser.setBeepTime(10);
    MkSettingsManager::getInstance()->setLaserParam(laser);
    MkLinkState::setCachedPause(0);

    bench = new MkMarkTestBench;
    QVERIFY(bench->start());
    device()->link()->setReconnectInterval(100);

    // "SN" and a serial number from 1, beside a rectangle.
    document = new MkShapeManager;
    text = static_cast<MkGraphicsTextItem *>(document->addShape(ShapeType::Text, QRectF(0, 0, 20, 5)));
    QVERIFY(text);
    text->setPenId(1);
    text->setEnableVariantText(true);
    auto *prefix = new MkStringSource;
    prefix->setText(QStringLiteral("SN"));
    text->getVariantText()->addSource(prefix);
    serial = new MkSerialNumberSource;
    serial->setBegin(1);
    serial->setEnd(999);
    text->getVariantText()->addSource(serial);
    text->fromVariantTextSetText();
    document->addShape(ShapeType::Rect, QRectF(30, 0, 10, 10))->setPenId(2);
    device()->setShapeManager(document);

    markedTexts.clear();
    connect(device(), &MkAbstractMarkDevice::sigUpdateMarkCount, this,
            [this]() { markedTexts.append(text->getVariantText()->getText()); });
    failureSpy = new QSignalSpy(device(), &MkAbstractMarkDevice::sigMarkFailed);
}

void tst_MkMarkFaults::cleanup()
{
    delete failureSpy;
    failureSpy = nullptr;
    delete bench;
    bench = nullptr;
    delete document;
    document = nullptr;
    MkVariantTextManager::getInstance()->deleteAll();
    MkMarkDeviceMap::registerCreator("device_z540", []() { return new MkDeviceZ540Mark; });
}

void tst_MkMarkFaults::markAndWait()
{
    const int ends = device()->markCount() + failureSpy->count();
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(device()->markCount() + failureSpy->count() > ends && !device()->isBusy(),
                             MkMarkTestBench::WaitMs);
}

void tst_MkMarkFaults::setLineJob(int points)
{
    MkMarkTestBench::setPens(200);
    MkMarkObject line;
    line.penId = 1;
    line.outline.append(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(points - 1, 0)}));
    line.bounds = line.outline.first().boundingRect();
    lineJob = MkMarkGraph();
    lineJob.objects.append(line);
    lineJob.bounds = line.bounds;
    device()->setMarkGraph(true, &lineJob);
}

void tst_MkMarkFaults::simulationLeavesTheMarkScaleAlone()
{
    // The rectangle's paths, pen 2.
    auto rectangle = [this]() {
        for (const MkPathRecord &record : device()->getSendingList().records) {
            if (record.pen == 2)
                return record.outlineLines;
        }
        return QVector<MkPolyline>();
    };
    markAndWait();
    const QVector<MkPolyline> before = rectangle();
    QCOMPARE(before.size(), 4);

    // The simulation builds the same document in scene pixels ...
    MkSimulationMarkDevice simulation;
    QSignalSpy ready(&simulation, &MkAbstractMarkDevice::sigMarkState);
    simulation.setShapeManager(document);
    simulation.startMark();
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() >= 2, MkMarkTestBench::WaitMs);

    // ... and the next real mark still comes out in mark units.
    markAndWait();
    QCOMPARE(device()->markCount(), 2);
    QCOMPARE(rectangle(), before);
    simulation.stopThread();
}

void tst_MkMarkFaults::linkDownRefusesMarksAndEndsRepeatMarking()
{
    const quint16 port = bench->controller.port();
    bench->controller.close();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isLinkUp(), MkMarkTestBench::WaitMs);

    // A mark asked for now is refused: nothing advances, nothing counts.
    const quint64 serialBefore = serial->getCurrent();
    device()->triggerMark();
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::LinkDown});
    QVERIFY(device()->isIdle());
    QCOMPARE(serial->getCurrent(), serialBefore);

    // So is repeat marking.
    MkFlyParam fly;
    fly.setRecycleMark(true);
    fly.setRecycleTime(300);
    MkSettingsManager::getInstance()->setFlyParam(fly);
    device()->startAutoMark(true);
    QCOMPARE(failures().size(), 2);
    QVERIFY(!device()->isAutoMarking());

    // Repeat marking with the controller there ends when it goes ...
    QVERIFY(bench->controller.listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    device()->startAutoMark(true);
    QTRY_VERIFY_WITH_TIMEOUT(device()->markCount() >= 1, MkMarkTestBench::WaitMs);
    bench->controller.close();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isAutoMarking(), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);

    // ... and the laser does not start again by itself when it is back.
    const int marks = device()->markCount();
    const int begun = bench->controller.marksBegun();
    QVERIFY(bench->controller.listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    QTest::qWait(1000);
    QCOMPARE(device()->markCount(), marks);
    QCOMPARE(bench->controller.marksBegun(), begun);
    QCOMPARE(markedTexts.first(), QStringLiteral("SN1"));
}

// Trigger marking stays armed while the controller is away; each trigger
// then is a part on the line that goes unmarked.
void tst_MkMarkFaults::triggersWhileTheControllerIsGoneAreMissed()
{
    QSignalSpy missed(device(), &MkAbstractMarkDevice::sigMissedMark);
    device()->setAutoTrigger(true);
    const quint16 port = bench->controller.port();
    bench->controller.close();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isLinkUp(), MkMarkTestBench::WaitMs);
    emit device()->sigMarkState(MarkTrigger);
    emit device()->sigMarkState(MarkTrigger);
    QCOMPARE(missed.count(), 2);
    QCOMPARE(device()->missedMarks, 2);
    QCOMPARE(device()->markCount(), 0);
    QVERIFY(device()->isAutoTrigger());

    QVERIFY(bench->controller.listen(port));
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    emit device()->sigMarkState(MarkTrigger);
    QTRY_COMPARE_WITH_TIMEOUT(device()->markCount(), 1, MkMarkTestBench::WaitMs);
    QCOMPARE(missed.count(), 2);
    QCOMPARE(markedTexts, QStringList{"SN1"});
}

// A job refused or stopped before anything of it went out uses no serial
// number: the next good mark marks the one it had taken.
void tst_MkMarkFaults::aJobEndedBeforeItIsSentTakesNoNumber_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<Failure>>("reported");
    QTest::newRow("past the field edge") << "field" << QList<Failure>{MkAbstractMarkDevice::OutsideField};
    QTest::newRow("stopped in the trigger delay") << "stop" << QList<Failure>{MkAbstractMarkDevice::Stopped};
    QTest::newRow("controller gone in the trigger delay") << "gone" << QList<Failure>{MkAbstractMarkDevice::LinkLost};
    QTest::newRow("preview off before the trigger's turn") << "preview" << QList<Failure>();
}

void tst_MkMarkFaults::aJobEndedBeforeItIsSentTakesNoNumber()
{
    QFETCH(QString, end);
    QFETCH(QList<Failure>, reported);
    MkAbstractGraphicsItem *rect = nullptr;
    for (MkAbstractGraphicsItem *item : document->markItems()) {
        if (item != text)
            rect = item;
    }
    QVERIFY(rect);
    const double past = MkCoord::getInstance()->mm2pix(100);

    if (end == QLatin1String("field")) {
        rect->moveBy(past, 0);
        device()->triggerMark();
        rect->moveBy(-past, 0);
    } else if (end == QLatin1String("stop")) {
        device()->setTriggerDelay(true, 5000);
        device()->triggerMark();
        device()->stopMark();
    } else if (end == QLatin1String("gone")) {
        device()->setTriggerDelay(true, 10000);
        const quint16 port = bench->controller.port();
        device()->triggerMark();
        bench->controller.close();
        QTRY_VERIFY_WITH_TIMEOUT(!device()->isLinkUp(), MkMarkTestBench::WaitMs);
        QVERIFY(bench->controller.listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    } else {
        // The pass outlasts the test: the trigger waits for its end.
        bench->controller.setMarkDuration(60000);
        device()->setPreview(true);
        QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("03")), MkMarkTestBench::WaitMs);
        device()->triggerMark();
        QCOMPARE(device()->pending(), int(MkAbstractMarkDevice::PendingTrigger));
        device()->setPreview(false);
        bench->controller.setMarkDuration(5);
    }
    device()->setTriggerDelay(false, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures(), reported);
    QCOMPARE(device()->markCount(), 0);
    QVERIFY(!bench->commands().contains(QStringLiteral("11:01")));
    QCOMPARE(serial->getCurrent(), quint64(1));
    QCOMPARE(text->getVariantText()->getNext(), QStringLiteral("SN1"));

    markAndWait();
    markAndWait();
    QCOMPARE(markedTexts, (QStringList{"SN1", "SN2"}));
}

// Triggers that come during a preview pass make one mark when it ends: it
// takes one number, however many triggers asked for it.
void tst_MkMarkFaults::triggersDuringAPreviewPassTakeOneNumber()
{
    bench->controller.setMarkDuration(500);
    device()->setPreview(true);
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().contains(QStringLiteral("03")), MkMarkTestBench::WaitMs);
    device()->triggerMark();
    device()->triggerMark();
    QTRY_COMPARE_WITH_TIMEOUT(device()->markCount(), 1, MkMarkTestBench::WaitMs);
    device()->setPreview(false);
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    bench->controller.setMarkDuration(5);
    markAndWait();
    QCOMPARE(markedTexts, (QStringList{"SN1", "SN2"}));
    QVERIFY(failures().isEmpty());
}

void tst_MkMarkFaults::failedMarkIsNotCounted_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("failure");
    QTest::newRow("link dropped mid-mark") << int(MkFakeController::DropMidMark) << int(MkAbstractMarkDevice::LinkLost);
    QTest::newRow("no mark-done") << int(MkFakeController::NoReply) << int(MkAbstractMarkDevice::NoReply);
}

void tst_MkMarkFaults::failedMarkIsNotCounted()
{
    QFETCH(int, fault);
    QFETCH(int, failure);
    // The second mark fails, the others are done.
    bench->controller.setFault(MkFakeController::Fault(fault), 2);
    QSignalSpy states(device(), &MkAbstractMarkDevice::sigMarkState);

    markAndWait();
    QCOMPARE(device()->beeps, 1);
    // A short wait for the reply that does not come; the marks that are done
    // keep the bench's long one.
    device()->setReplyMargin(500);
    markAndWait();
    device()->setReplyMargin(MkMarkTestBench::WaitMs);
    QCOMPARE(failures(), QList<Failure>{Failure(failure)});
    QCOMPARE(device()->lastFailure(), Failure(failure));
    QCOMPARE(device()->markCount(), 1);
    QCOMPARE(device()->beeps, 1);
    int done = 0;
    for (const QList<QVariant> &arguments : qAsConst(states))
        done += arguments.at(0).value<MkMarkState>() == MarkDone;
    QCOMPARE(done, 1);

    // The link comes back, and the controller first hears work mode 0 so
    // that it ends whatever it still holds of the failed mark; the next mark
    // takes the next serial number: the failed mark's number stays used.
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!bench->commandsOfLastConnection().isEmpty(), MkMarkTestBench::WaitMs);
    QCOMPARE(bench->commandsOfLastConnection().first(), QStringLiteral("11:00"));
    markAndWait();
    QCOMPARE(device()->markCount(), 2);
    QCOMPARE(device()->beeps, 2);
    QCOMPARE(markedTexts, (QStringList{"SN1", "SN3"}));
    QCOMPARE(bench->controller.completedMarks(), 2);
}

void tst_MkMarkFaults::strayBytesCostNoMark_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("stray bytes") << int(MkFakeController::StrayBytes);
    QTest::newRow("damaged reply") << int(MkFakeController::DamagedReply);
}

void tst_MkMarkFaults::strayBytesCostNoMark()
{
    QFETCH(int, fault);
    // Each mark-done has stray bytes or a damaged reply before it.
    bench->controller.setFault(MkFakeController::Fault(fault));
    for (int i = 0; i < 5; ++i)
        markAndWait();
    QCOMPARE(device()->markCount(), 5);
    QVERIFY(failures().isEmpty());
}

void tst_MkMarkFaults::parametersGoFirstOnEveryConnect()
{
    const QStringList parameters{"04", "06", "07", "0a", "09"};
    bench->controller.dropClients();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isLinkUp(), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    // A mark asked for as soon as the link is back follows the parameters.
    markAndWait();
    QCOMPARE(device()->markCount(), 1);
    QCOMPARE(bench->commandRuns().mid(0, 7), (parameters + QStringList{"11:01", "03"}));
}

// Before the user's settings are loaded the store holds no one's values:
// nothing parametric goes out, neither asked for nor on connecting. Once
// they are, the machine parameters go, then the pens.
void tst_MkMarkFaults::nothingParametricBeforeTheSettingsLoad()
{
    delete failureSpy;
    failureSpy = nullptr;
    removeMarkDevice("device_z540");
    bench->controller.clearRecords();
    bench->device = static_cast<MkDeviceZ540Mark *>(createMarkDevice("device_z540"));
    QVERIFY(bench->device);
    failureSpy = new QSignalSpy(device(), &MkAbstractMarkDevice::sigMarkFailed);
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    device()->sendPenParams();
    device()->sendMachineParams();
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());

    device()->settingsLoaded();
    QTRY_COMPARE_WITH_TIMEOUT(bench->commands(), (QStringList{"04", "06", "07", "0a", "09"}), MkMarkTestBench::WaitMs);
    QCOMPARE(bench->controller.payloads().last(), MkSendPenParam().getPackage());
    bench->controller.dropClients();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isLinkUp(), MkMarkTestBench::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(bench->commandsOfLastConnection(), (QStringList{"04", "06", "07", "0a", "09"}),
                              MkMarkTestBench::WaitMs);
    QVERIFY(bench->controller.errors().isEmpty());
}

void tst_MkMarkFaults::stalledControllerIsDroppedAndItsJobForgotten()
{
    device()->link()->setDrainTimeout(300);
    device()->setReplyMargin(20000);
    bench->controller.setReading(false);
    // No pause after frames, so that the sockets fill quickly.
    bench->writeConfig(0);
    MkLinkState::setCachedPause(0);

    // A job far larger than what the sockets hold: writing waits, nothing
    // drains, and the link counts as lost.
    setLineJob(10000000);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::LinkLost});
    QCOMPARE(device()->markCount(), 0);

    // The controller recovers: what it had not read of the failed job is
    // gone with the old connection, and the new one begins with work mode 0,
    // so it marks only what comes next.
    QTRY_VERIFY_WITH_TIMEOUT(device()->isLinkUp(), MkMarkTestBench::WaitMs);
    bench->controller.setReading(true);
    QTRY_VERIFY_WITH_TIMEOUT(!bench->commandsOfLastConnection().isEmpty(), MkMarkTestBench::WaitMs);
    QCOMPARE(bench->commandsOfLastConnection().first(), QStringLiteral("11:00"));
    MkMarkTestBench::setPens(2000);
    markAndWait();
    QCOMPARE(device()->markCount(), 1);
    QTest::qWait(300);
    QCOMPARE(bench->controller.marksBegun(), 1);
    QCOMPARE(bench->controller.completedMarks(), 1);
}

// A controller that takes bytes only as fast as it marks (400 KB/s, 100,000
// points a second) and keeps little in its socket: the link waits for it
// however long the system's buffers take to empty, and only a controller
// that takes nothing for the whole drain timeout counts as lost.
void tst_MkMarkFaults::slowControllerIsWaitedFor()
{
    device()->link()->setDrainTimeout(1000);
    device()->setReplyMargin(60000);
    bench->writeConfig(0);
    MkLinkState::setCachedPause(0);
    bench->controller.setReadRate(400000);

    // 20 MB of points, far more than the sockets hold.
    setLineJob(5000000);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("01")) >= 10, MkMarkTestBench::WaitMs);
    const int early = bench->controller.receivedBytes().size();
    QTest::qWait(3500);
    QVERIFY(failures().isEmpty());
    QVERIFY(device()->isLinkUp());
    QVERIFY(device()->isBusy());
    QVERIFY(bench->controller.receivedBytes().size() > early + 400000);

    // Reading nothing at all is another matter.
    bench->controller.setReading(false);
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::LinkLost});
    bench->controller.setReadRate(0);
    bench->controller.setReading(true);
}

void tst_MkMarkFaults::jobPastTheCapIsRefusedBeforeAnythingIsSent()
{
    setLineJob(int(MkAbstractMarkDevice::PointCap) + 1);
    device()->triggerMark();
    // The paths are counted and built off the GUI thread.
    QVERIFY(device()->isBuilding());
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::TooLarge});
    QVERIFY(device()->lastFailureText().contains(QString::number(MkAbstractMarkDevice::PointCap + 1)));
    QVERIFY(device()->getSendingList().records.isEmpty());
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());
}

// Command 0x03 counts a job's objects in 16 bits: a job of more is refused
// before anything is sent, in words that give both numbers, and takes no
// number; one of as many goes whole, its count as the objects that follow.
void tst_MkMarkFaults::jobOfMoreObjectsThanTheControllerCountsIsRefused_data()
{
    QTest::addColumn<int>("objects");
    QTest::addColumn<bool>("marked");
    QTest::newRow("65,535: as many as the controller counts") << 65535 << true;
    QTest::newRow("65,536: one more") << 65536 << false;
}

void tst_MkMarkFaults::jobOfMoreObjectsThanTheControllerCountsIsRefused()
{
    QFETCH(int, objects);
    QFETCH(bool, marked);
    bench->writeConfig(0);
    MkLinkState::setCachedPause(0);
    // Short lines a step apart, a frame of points each.
    lineJob = MkMarkGraph();
    for (int i = 0; i < objects; ++i) {
        MkMarkObject line;
        line.penId = 1;
        const QPointF start((i % 256) * 50.0, (i / 256) * 50.0);
        line.outline.append(QPolygonF(QVector<QPointF>{start, start + QPointF(20, 0)}));
        line.bounds = line.outline.first().boundingRect();
        lineJob.bounds |= line.bounds;
        lineJob.objects.append(line);
    }
    device()->setMarkGraph(true, &lineJob);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    if (marked) {
        QVERIFY(failures().isEmpty());
        QCOMPARE(device()->markCount(), 1);
        QCOMPARE(bench->commands().count(QStringLiteral("02")), objects);
        QVERIFY(bench->controller.payloads().contains(QByteArray::fromHex("8003FFFF")));
        QCOMPARE(bench->controller.errors(), QStringList());
        return;
    }
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::TooManyRecords});
    QCOMPARE(device()->lastFailureText(),
             QStringLiteral("Not marked: the job holds 65,536 objects, more than the 65,535 the controller takes in one job"));
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());
    QCOMPARE(serial->getCurrent(), quint64(1));
    QCOMPARE(text->getVariantText()->getNext(), QStringLiteral("SN1"));
}

// A pen the settings lack marks as the factory's pen of that number; a pen
// whose speed gives no finite step is refused, named, and costs no serial
// number.
void tst_MkMarkFaults::penWithoutAUsableSpeedIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<int>("missingPen");
    QTest::addColumn<int>("pen2Speed");
    QTest::addColumn<double>("workSize");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pen 1 missing: the factory pen 1") << 1 << 2000 << 100.0 << QString();
    QTest::newRow("pen 2 missing: the factory pen 2") << 2 << 2000 << 100.0 << QString();
    QTest::newRow("speed 0") << 0 << 0 << 100.0
                             << QStringLiteral("Not marked: pen 2 has a marking speed of 0 mm/s");
    QTest::newRow("speed below 0") << 0 << -5 << 100.0
                                   << QStringLiteral("Not marked: pen 2 has a marking speed of -5 mm/s");
    QTest::newRow("work size 0: no finite step") << 0 << 2000 << 0.0
                                                 << QStringLiteral("Not marked: pen 1 gives no usable step");
}

void tst_MkMarkFaults::penWithoutAUsableSpeedIsRefusedBeforeAnythingIsSent()
{
    QFETCH(int, missingPen);
    QFETCH(int, pen2Speed);
    QFETCH(double, workSize);
    QFETCH(QString, reason);
    MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    (*pens)[2].setRunSpeed(pen2Speed);
    pens->erase(missingPen);
    MkCoord *coord = MkCoord::getInstance();
    const double distance = coord->getDistance();
    coord->setDistance(workSize * 1000.0);
    const auto restore = qScopeGuard([coord, distance]() { coord->setDistance(distance); });

    if (reason.isEmpty()) {
        markAndWait();
        QCOMPARE(failures(), QList<Failure>());
        QCOMPARE(device()->markCount(), 1);
        const MkPenParam factory = MkSettingsManager::factoryPen(missingPen);
        QCOMPARE(factory.getRunSpeed(), missingPen == 1 ? 2000 : 200);
        QCOMPARE(device()->penSpeedRatio(missingPen), float(coord->speed2ratio(factory.getRunSpeed())));
        // The settings are left as they were.
        QVERIFY(!pens->count(missingPen));
        return;
    }
    device()->triggerMark();
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::UnusablePen});
    QVERIFY2(device()->lastFailureText().startsWith(reason), qPrintable(device()->lastFailureText()));
    QVERIFY(!device()->isBusy());
    QCOMPARE(serial->getNext(), QStringLiteral("1"));
    // A one-shot graph (the lens page's figure) of such a pen is refused too.
    setLineJob(10);
    lineJob.objects.first().penId = 3;
    (*pens)[3].setRunSpeed(pen2Speed);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(!device()->isBusy(), MkMarkTestBench::WaitMs);
    QCOMPARE(failures().size(), 2);
    QCOMPARE(failures().last(), MkAbstractMarkDevice::UnusablePen);
    QVERIFY(device()->lastFailureText().contains(workSize > 0 ? QStringLiteral("pen 3") : QStringLiteral("pen 1")));
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());
}

// A job opened with a workbook read beside the screen marks the rows its
// file holds read ahead; a mark that needs a row not read yet is refused in
// words before anything advances or is sent, and marks once it is read.
void tst_MkMarkFaults::aWorkbookStillBeingReadRefusesTheMarkThatNeedsIt()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lots.xlsx"));
    QVERIFY(QFile::copy(QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/sources.xlsx"), path));
    QByteArray record;
    {
        MkExcelSource lots;
        lots.setBufNum(1);
        QVERIFY(lots.setFileName(path));
        lots.update(); // the heading: the next row is not held
        QDataStream out(&record, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        lots.save(out);
    }
    MkWorkbookRead::setHeld(true);
    auto release = qScopeGuard([] { MkWorkbookRead::setHeld(false); });
    auto *lots = new MkExcelSource;
    QDataStream in(record);
    in.setVersion(QDataStream::Qt_5_9);
    QVERIFY(lots->load(in));
    text->getVariantText()->addSource(lots);
    QVERIFY(lots->isWaiting());

    device()->triggerMark();
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::UnbuildableItem});
    QCOMPARE(device()->lastFailureText(),
             QStringLiteral("Not marked: Excel %1 is still being read: mark again in a moment").arg(path));
    QCOMPARE(serial->getCurrent(), quint64(1));
    QCOMPARE(lots->getCurrent(), quint64(2));
    QTest::qWait(200);
    QVERIFY(bench->controller.payloads().isEmpty());

    MkWorkbookRead::setHeld(false);
    QTRY_VERIFY_WITH_TIMEOUT(!lots->isWaiting(), MkMarkTestBench::WaitMs);
    markAndWait();
    QCOMPARE(device()->markCount(), 1);
    QCOMPARE(markedTexts, QStringList({"SN1S001"}));
}

void tst_MkMarkFaults::stopEndsTheJobAtOnce()
{
    setLineJob(300000);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("01")) >= 10, MkMarkTestBench::WaitMs);

    QElapsedTimer clock;
    clock.start();
    device()->stopMark();
    // At once: not after the job's thousand frames still queued, however
    // late a loaded machine runs this thread.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(device()->isIdle());
    QVERIFY(!device()->isBusy());
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::Stopped});
    QCOMPARE(device()->markCount(), 0);

    // Work mode 0 follows what was already written, and nothing after it.
    QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);
    QTest::qWait(300);
    QCOMPARE(bench->commands().last(), QStringLiteral("11:00"));
    QVERIFY(bench->commands().count(QStringLiteral("01")) < 300000 / 255);
    QVERIFY(bench->controller.errors().isEmpty());
}

void tst_MkMarkFaults::closingDuringAMarkEndsWithinASecond()
{
    setLineJob(300000);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("01")) >= 10, MkMarkTestBench::WaitMs);

    QElapsedTimer clock;
    clock.start();
    removeMarkDevice("device_z540");
    bench->device = nullptr;
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);
    QTest::qWait(300);
    QCOMPARE(bench->commands().last(), QStringLiteral("11:00"));
    QVERIFY(bench->commands().count(QStringLiteral("01")) < 300000 / 255);
}

// A job too large to hold whole is built only a little ahead of what the
// link takes, its largest object in parts: Stop ends the build that waits for
// the link, and the same job then marks whole, every point announced and
// sent, nothing of it kept once sent.
void tst_MkMarkFaults::largeJobIsBuiltOnlyAheadOfTheLink()
{
    MkMarkTestBench::setPens(200);
    bench->controller.setMarkDuration(1);
    bench->writeConfig(0);
    MkLinkState::setCachedPause(0);
    MkMarkObject hatch;
    hatch.penId = 1;
    hatch.outline.append(QPolygonF(QRectF(0, 0, 1000, 2000)));
    for (int y = 1; y < 2000; ++y)
        hatch.fillLines.append(QLineF(0, y, 1000, y));
    hatch.bounds = QRectF(0, 0, 1000, 2000);
    lineJob = MkMarkGraph();
    lineJob.objects.append(hatch);
    lineJob.bounds = hatch.bounds;
    // The outline's four sides and 1999 fill lines of 1000 points.
    const quint64 points = 1001 + 2001 + 1001 + 2001 + 1999 * 1000;
    QVERIFY(points > 3 * MkAbstractMarkDevice::BuildAhead);

    device()->setMarkGraph(true, &lineJob);
    device()->triggerMark();
    QTRY_VERIFY_WITH_TIMEOUT(bench->commands().count(QStringLiteral("01")) >= 10, MkMarkTestBench::WaitMs);
    device()->stopMark();
    QVERIFY(!device()->isBusy());
    QCOMPARE(failures(), QList<Failure>{MkAbstractMarkDevice::Stopped});
    QTRY_COMPARE_WITH_TIMEOUT(bench->commands().last(), QStringLiteral("11:00"), MkMarkTestBench::WaitMs);

    bench->controller.clearRecords();
    device()->setMarkGraph(true, &lineJob);
    markAndWait();
    QCOMPARE(device()->markCount(), 1);
    QCOMPARE(device()->pointsBuilt(), points);
    const QList<QByteArray> payloads = bench->controller.payloads();
    int counts = 0;
    int packets = 0;
    quint64 sent = 0;
    for (const QByteArray &payload : payloads) {
        if (payload.startsWith(QByteArray::fromHex("8002"))) {
            ++counts;
            QCOMPARE(qFromLittleEndian<quint32>(payload.constData() + 2), quint32(points));
        } else if (payload.startsWith(QByteArray::fromHex("8001"))) {
            ++packets;
            sent += quint64(payload.size() - 2) / 4;
        }
    }
    QCOMPARE(counts, 1);
    QCOMPARE(sent, points);
    // Each polyline in packets of its own: 4 sides and 1999 lines of 4 packets.
    QCOMPARE(packets, 4 + 8 + 4 + 8 + 1999 * 4);
    QVERIFY(bench->controller.errors().isEmpty());
    QVERIFY(device()->getSendingList().records.isEmpty());
}

QTEST_MAIN(tst_MkMarkFaults)
#include "tst_MkMarkFaults.moc"
