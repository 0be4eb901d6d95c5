/*
 * Tests the mark-device registry functions and the simulation device, each with an MkMarkTestBench
 * whose start leaves a Z540 device registered under "device_z540". findMarkDevice returns the
 * registered device, removeMarkDevice deletes it, and a second createMarkDevice takes over the
 * name without deleting the first device. The simulation device builds path records from a shape
 * manager in scene pixels, sends nothing to the controller and leaves the bench's device idle.
 */
#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkShapeManager.h"
#include "MkSimulationMarkDevice.h"

#include <QtTest>

// The registry finds the one device by name; the simulation device builds the
// paths of a document in scene pixels and sends nothing.
class tst_MkDeviceRegistry : public QObject
{
    Q_OBJECT

private slots:
    void createFindRemove();
    void creatingTwiceKeepsTheSecond();
    void unknownNameCreatesNothing();
    void simulationBuildsPathsAndSendsNothing();
};

void tst_MkDeviceRegistry::createFindRemove()
{
    MkMarkTestBench bench;
    QVERIFY(bench.start());
    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    QVERIFY(device);
    QVERIFY(dynamic_cast<MkDeviceZ540Mark *>(device));
    QCOMPARE(device, static_cast<MkAbstractMarkDevice *>(bench.device));

    // The spy shows that removeMarkDevice deletes the device and does not just forget it.
    QSignalSpy gone(device, &QObject::destroyed);
    removeMarkDevice("device_z540");
    // Cleared so the bench no longer refers to the device that was just deleted.
    bench.device = nullptr;
    QCOMPARE(gone.count(), 1);
    QVERIFY(!findMarkDevice("device_z540"));
    // Removing again does nothing.
    removeMarkDevice("device_z540");
}

void tst_MkDeviceRegistry::creatingTwiceKeepsTheSecond()
{
    MkMarkTestBench bench;
    QVERIFY(bench.start());
    MkAbstractMarkDevice *first = bench.device;
    QSignalSpy firstGone(first, &QObject::destroyed);

    // The new device takes over the name, but the first one is not deleted (firstGone stays 0).
    MkAbstractMarkDevice *second = createMarkDevice("device_z540");
    QVERIFY(second && second != first);
    QCOMPARE(findMarkDevice("device_z540"), second);
    QCOMPARE(firstGone.count(), 0);

    // The bench stops the second device; the first one, no longer in the registry, has to be
    // deleted here.
    bench.device = static_cast<MkDeviceZ540Mark *>(second);
    bench.stop();
    QCOMPARE(firstGone.count(), 0);
    delete first;
}

void tst_MkDeviceRegistry::unknownNameCreatesNothing()
{
    // Creates the registry before the warning is expected, so only createMarkDevice's warning is
    // matched.
    MkMarkDeviceMap::getInstance();
    // An unknown name logs a warning that the test expects instead of failing on it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no device class for"));
    QVERIFY(!createMarkDevice("device_x"));
    QVERIFY(!findMarkDevice("device_x"));
}

void tst_MkDeviceRegistry::simulationBuildsPathsAndSendsNothing()
{
    MkMarkTestBench bench;
    QVERIFY(bench.start());
    MkMarkTestBench::setPens(200);
    MkShapeManager manager;
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    item->setPenId(1);
    // The bench's device shares the manager, so the checks below show the simulation does not
    // drive that device.
    bench.device->setShapeManager(&manager);

    MkSimulationMarkDevice simulation;
    QSignalSpy states(&simulation, &MkAbstractMarkDevice::sigMarkState);
    simulation.setShapeManager(&manager);
    simulation.startMark();

    // The paths are in scene pixels: a 10 mm square is 10 mm x mm2pix wide.
    QCOMPARE(manager.getScale(), qMakePair(1.0f, 1.0f));
    // The simulation emits two states once it has built its paths.
    QTRY_COMPARE_WITH_TIMEOUT(states.count(), 2, MkMarkTestBench::WaitMs);
    const MkPathRecordList &list = simulation.getBuildingList();
    QCOMPARE(list.records.size(), 1);
    QCOMPARE(list.records.at(0).outlineLines.size(), 4);
    const MkPolyline &side = list.records.at(0).outlineLines.at(0);
    const double width = MkCoord::getInstance()->mm2pix(10);
    // The first outline side is axis-aligned, so |dx| + |dy| is its length; it must equal 10 mm in
    // pixels within 1 pixel.
    QVERIFY(qAbs(qAbs(side.last().x() - side.first().x()) + qAbs(side.last().y() - side.first().y()) - width) <= 1);
    QVERIFY(simulation.getSendingList().records.isEmpty());

    // Gives any wrongly sent data time to reach the fake controller before checking that none did.
    QTest::qWait(100);
    QVERIFY(bench.controller.payloads().isEmpty());
    QVERIFY(bench.device->isIdle());
    QCOMPARE(bench.device->workMode(), 0);
    QVERIFY(bench.device->getBuildingList().records.isEmpty());
    // Stops the simulation's worker thread before the objects on this stack go away.
    simulation.stopThread();
}

QTEST_MAIN(tst_MkDeviceRegistry)
#include "tst_MkDeviceRegistry.moc"
