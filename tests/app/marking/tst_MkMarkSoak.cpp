#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkShapeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QtTest>

#include <algorithm>

// Marks one after another against a controller that misbehaves at random
// (dropped connections, stalls, stray bytes, damaged and late replies, no
// reply; fixed seed): every mark ends done or failed within its bound, the
// device counts exactly the marks the controller completed, and no frame of
// a failed mark reaches the controller once the next mark has started.
// MK_SOAK_MARKS sets the number of marks (100 by default), MK_SOAK_SEED the
// seed of the faults (2).
class tst_MkMarkSoak : public QObject
{
    Q_OBJECT

private slots:
    void marksUnderRandomFaults();
};

void tst_MkMarkSoak::marksUnderRandomFaults()
{
    const int marks = qEnvironmentVariableIsSet("MK_SOAK_MARKS") ? qEnvironmentVariableIntValue("MK_SOAK_MARKS")
                                                                  : 100;
    MkMarkTestBench::setPens(2000);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
    MkSettingsManager::getInstance()->setLaserParam(MkLaserParam());
    MkMarkTestBench bench;
    QVERIFY(bench.start());
    MkDeviceZ540Mark *device = bench.device;
    device->link()->setReconnectInterval(100);
    device->setReplyMargin(1000);
    MkShapeManager document;
    document.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(1);
    device->setShapeManager(&document);

    MkFakeController &controller = bench.controller;
    controller.setFaultTime(200);
    const quint32 seed = qEnvironmentVariableIsSet("MK_SOAK_SEED") ? quint32(qEnvironmentVariableIntValue("MK_SOAK_SEED"))
                                                                  : 2;
    controller.setRandomFaults(20, seed);
    QMap<MkFakeController::Fault, int> faults;
    connect(&controller, &MkFakeController::faultInjected, this,
            [&faults](MkFakeController::Fault fault) { ++faults[fault]; });

    // When each job began to go out, on the controller's clock.
    QList<qint64> jobStarts;
    int bound = 0;
    connect(device, &MkAbstractMarkDevice::sigMarkState, this, [&](MkMarkState state) {
        if (state == Marking) {
            jobStarts.append(controller.elapsedUs());
            bound = device->replyTimeout();
        }
    });
    QSignalSpy failures(device, &MkAbstractMarkDevice::sigMarkFailed);

    QElapsedTimer soakClock;
    soakClock.start();
    QElapsedTimer clock;
    for (int i = 0; i < marks; ++i) {
        QVERIFY2(QTest::qWaitFor([device]() { return device->isLinkUp() && !device->isBusy(); }, 10000),
                 qPrintable(QStringLiteral("mark %1: the device never got ready").arg(i)));
        const int ends = device->markCount() + failures.count();
        bound = 0;
        clock.start();
        device->triggerMark();
        // Every mark ends, done or failed, within its bound (and a margin
        // for a loaded machine).
        QVERIFY2(QTest::qWaitFor([&]() { return device->markCount() + failures.count() > ends && !device->isBusy(); },
                                 60000),
                 qPrintable(QStringLiteral("mark %1 never ended").arg(i)));
        QVERIFY2(clock.elapsed() <= bound + 3000,
                 qPrintable(QStringLiteral("mark %1 took %2 ms, bound %3 ms").arg(i).arg(clock.elapsed()).arg(bound)));
    }
    // Replies still on their way have arrived.
    QTest::qWait(300);

    QCOMPARE(device->markCount() + failures.count(), marks);
    QCOMPARE(device->markCount(), controller.completedMarks());
    // Some marks failed; with the default seed every kind of fault came.
    QVERIFY(failures.count() > 0);
    if (marks >= 100 && seed == 2)
        QCOMPARE(faults.size(), 6);

    // A frame of a job (0x03, 0x02, 0x01) belongs to the job whose work mode
    // 1 came last before it; no job may start between that and its arrival.
    qint64 jobModeArrival = -1;
    for (const MkFakeController::Record &record : controller.records()) {
        const quint8 command = quint8(record.payload.at(1));
        if (command == 0x11 && quint8(record.payload.at(2)) == 1) {
            jobModeArrival = record.arrivalUs;
            continue;
        }
        if (command != 0x01 && command != 0x02 && command != 0x03)
            continue;
        const auto next = std::upper_bound(jobStarts.cbegin(), jobStarts.cend(), jobModeArrival);
        QVERIFY2(next == jobStarts.cend() || *next > record.arrivalUs,
                 qPrintable(QStringLiteral("a frame of an earlier job arrived %1 us after a job began")
                                    .arg(record.arrivalUs - *next)));
    }
    QMap<QString, int> failed;
    for (const QList<QVariant> &arguments : qAsConst(failures))
        ++failed[QString::fromLatin1(QMetaEnum::fromType<MkAbstractMarkDevice::MarkFailure>().valueToKey(
                arguments.at(0).value<MkAbstractMarkDevice::MarkFailure>()))];
    qInfo() << marks << "marks in" << soakClock.elapsed() / 1000.0 << "s:" << device->markCount() << "done,"
            << failures.count() << "failed" << failed << "; faults" << faults;
}

int main(int argc, char *argv[])
{
    // A long soak outlasts QtTest's five-minute watchdog: a second a mark.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") && qEnvironmentVariableIsSet("MK_SOAK_MARKS")) {
        const qint64 bound = qMax<qint64>(300000, qint64(qEnvironmentVariableIntValue("MK_SOAK_MARKS")) * 1000);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(bound));
    }
    // Its log would pass QtTest's cap on messages and hide the figures at its end.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (qEnvironmentVariableIsSet("MK_SOAK_MARKS") && !arguments.contains(QStringLiteral("-maxwarnings")))
        arguments << QStringLiteral("-maxwarnings") << QStringLiteral("0");
    QApplication app(argc, argv);
    tst_MkMarkSoak test;
    return QTest::qExec(&test, arguments);
}
#include "tst_MkMarkSoak.moc"
