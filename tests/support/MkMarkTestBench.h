#ifndef MKMARKTESTBENCH_H
#define MKMARKTESTBENCH_H

#include "MkAbstractMarkDevice.h"
#include "MkCmdMarkDone.h"
#include "MkDeviceZ540.h"
#include "MkDeviceZ540Mark.h"
#include "MkEllipseItemFactory.h"
#include "MkFakeController.h"
#include "MkGraphicsItemFactory.h"
#include "MkLinkState.h"
#include "MkMarkDeviceMap.h"
#include "MkProgramFolder.h"
#include "MkRecvCmdManager.h"
#include "MkRectItemFactory.h"
#include "MkSettingsManager.h"
#include "MkTestWait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One marking station on the loopback interface: a program folder whose
// ipConfig.ini points at the fake controller, the device registry with
// "device_z540" connected to it, and the mark-done handler registered as
// start-up does.
class MkMarkTestBench
{
public:
    // The longest a test waits for the link, a mark or a refusal.
    static constexpr int WaitMs = MkTestWait::LongMs;

    MkMarkTestBench()
    {
        MkGraphicsItemFactory::regist("Rect", MkRectItemFactory::getInstance());
        MkGraphicsItemFactory::regist("Ellipse", MkEllipseItemFactory::getInstance());
        static MkCmdMarkDone markDone;
        MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
        qRegisterMetaType<MkMarkState>("MkMarkState");
    }

    ~MkMarkTestBench()
    {
        stop();
    }

    // Starts the controller and the device; false when either did not come up.
    // The records of the controller start empty once the device is connected.
    bool start(int packSleep = 1)
    {
        if (!folder.isValid() || !controller.listen())
            return false;
        MkProgramFolder::setPath(folder.path());
        if (!writeConfig(packSleep))
            return false;

        MkMarkDeviceMap::getInstance();
        device = static_cast<MkDeviceZ540Mark *>(createMarkDevice("device_z540"));
        if (!device)
            return false;
        // As the main window does once it has loaded the user's settings.
        device->settingsLoaded();
        // The mark-done reply is waited for as long as a test waits for a
        // mark: the device's time-out counts from a job's first frame, and a
        // loaded machine builds and sends the rest later than it reckons.
        // Tests of the time-out set their own margin.
        device->setReplyMargin(WaitMs);
        // On connecting the device sends the machine parameters (ending with
        // 0x0a) and the pens (0x09, when there are any); the tests look at
        // what comes after.
        const bool pens = !MkSettingsManager::getInstance()->getPens()->empty();
        if (!QTest::qWaitFor([this, pens]() {
                const QStringList sent = commands();
                return device->isLinkUp() && sent.contains(QStringLiteral("0a"))
                       && (!pens || sent.contains(QStringLiteral("09")));
            }, WaitMs))
            return false;
        controller.clearRecords();
        return true;
    }

    // Waits until every frame handed to the link has reached the controller,
    // then forgets what the controller received.
    bool settle(int timeout = WaitMs)
    {
        const bool delivered = QTest::qWaitFor([this]() {
            if (device->link()->queuedFrames() > 0)
                return false;
            const QList<MkFakeController::Record> received = controller.records();
            return !received.isEmpty() && quint16(received.last().sequence + 1) == MkLinkState::sequence();
        }, timeout);
        controller.clearRecords();
        return delivered;
    }

    // ipConfig.ini for the fake controller with that pause after each frame.
    bool writeConfig(int packSleep)
    {
        QFile config(folder.filePath(QStringLiteral("ipConfig.ini")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("[ip]\r\nip=127.0.0.1\r\nport=%1\r\n[opt]\r\nmsleep=100\r\npackSleep=%2")
                         .arg(controller.port()).arg(packSleep).toLatin1());
        return true;
    }

    void stop()
    {
        if (device)
            removeMarkDevice("device_z540");
        device = nullptr;
        controller.close();
        MkProgramFolder::setPath(QString());
    }

    // The pens all at the same speed; 2000 mm/s is a step of 10 mark units.
    static void setPens(int runSpeed, int cornerDelay = 0)
    {
        MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
        pens->clear();
        for (int i = 1; i <= 16; ++i) {
            MkPenParam pen;
            pen.setRunSpeed(runSpeed);
            pen.setLaserFrequency(20);
            pen.setCornerDelay(cornerDelay);
            (*pens)[i] = pen;
        }
    }

    // The command of each payload received: "11:01" for a work mode, else
    // the command byte ("03", "02", "01").
    QStringList commands() const
    {
        return commandsOf(controller.payloads());
    }
    // commands() of what came on the last connection.
    QStringList commandsOfLastConnection() const
    {
        return commandsOf(controller.payloadsOfLastConnection());
    }
    static QStringList commandsOf(const QList<QByteArray> &payloads)
    {
        QStringList list;
        for (const QByteArray &payload : payloads) {
            const QByteArray head = payload.mid(1, 1).toHex();
            list.append(head == "11" ? QString::fromLatin1(head + ":" + payload.mid(2, 1).toHex())
                                     : QString::fromLatin1(head));
        }
        return list;
    }

    // commands() with each run of point packets folded into one "01".
    QStringList commandRuns() const
    {
        QStringList runs;
        for (const QString &command : commands()) {
            if (command == QLatin1String("01") && !runs.isEmpty() && runs.last() == command)
                continue;
            runs.append(command);
        }
        return runs;
    }

    QTemporaryDir folder;
    MkFakeController controller;
    MkDeviceZ540Mark *device = nullptr;
};

#endif // MKMARKTESTBENCH_H
