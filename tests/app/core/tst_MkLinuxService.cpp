/*
 * Tests MkLinuxService against MkRecordingCommandRunner. The runner records each command's argv,
 * flags and limits, and answers it with the result a test set through answer(), or with a default
 * one. Checks look at what was recorded, at the returned values and at getErrorString. init gives
 * every test a Factory.ini that points the interfaces file and the network restart program into
 * the temporary folder, and resets that interfaces file to "old\n" so a test can see whether it
 * was rewritten. The tests cover setting the clock, the desktop and reboot, touch calibration, the
 * network file, mount points from lsblk JSON (both directly and through a callback) and the
 * shutdown question box.
 */
#include "MkLinuxService.h"
#include "MkProgramFolder.h"
#include "MkRecordingCommandRunner.h"
#include "MkScreenshot.h"
#include "MkTestWait.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
using Argv = QList<QStringList>;

// The "<missing>" sentinel makes an absent file differ from every expected content, including an
// empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Three drives as an older lsblk lists them: one USB stick of two
// partitions, one mounted, the panel's disk without partitions mounted on
// "/", and a stick formatted without a partition table, mounted whole.
const QByteArray twoPartitions = R"({
   "blockdevices": [
      {"name": "sda", "type": "disk", "mountpoint": null,
       "children": [
          {"name": "sda1", "type": "part", "mountpoint": "/media/usb0"},
          {"name": "sda2", "type": "part", "mountpoint": null}
       ]},
      {"name": "mmcblk0", "type": "disk", "mountpoint": "/"},
      {"name": "sdb", "type": "disk", "mountpoint": "/media/usb1"}
   ]
})";

// The same as lsblk 2.37 and later list it.
const QByteArray twoPartitionsNewer = R"({
   "blockdevices": [
      {"name": "sda", "type": "disk", "mountpoints": [null],
       "children": [
          {"name": "sda1", "type": "part", "mountpoints": ["/media/usb0"]},
          {"name": "sda2", "type": "part", "mountpoints": [null]}
       ]},
      {"name": "mmcblk0", "type": "disk", "mountpoints": ["/"]},
      {"name": "sdb", "type": "disk", "mountpoints": ["/media/usb1"]}
   ]
})";
} // namespace

// Registering the type lets MkCommandRunner::Result be used as a QTest data column in
// aListingPastItsBoundsIsRefused_data.
Q_DECLARE_METATYPE(MkCommandRunner::Result)

// The panel's system services against a runner that records the commands.
class tst_MkLinuxService : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test of the object. init rewrites its Factory.ini and interfaces
    // file each time, so a test that removes or replaces either one does not affect the next.
    QTemporaryDir folder;

    QString interfacesPath() const { return folder.filePath(QStringLiteral("interfaces")); }
    QString restartPath() const { return folder.filePath(QStringLiteral("networking")); }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        // QSettings writes pending values when it is destroyed, so Factory.ini is on disk by the
        // time init returns.
        QSettings factory(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
        factory.setValue(QStringLiteral("Network/InterfacesFile"), interfacesPath());
        factory.setValue(QStringLiteral("Network/RestartProgram"), restartPath());
        // WriteOnly truncates, so each test starts with exactly "old\n" even after a test wrote a
        // full configuration.
        QFile old(interfacesPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }

    void setDateTimeSetsTheDateThenTheTimeThenTheHardwareClock()
    {
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        QVERIFY(service.setDateTime(QStringLiteral("12/31/2024"), QStringLiteral("23:59:30")));
        // The date and the time go to two separate "date -s" calls, then hwclock -w. Each call is
        // its own argv, with no shell in between.
        QCOMPARE(commands.argv(), (Argv{{"date", "-s", "12/31/2024"}, {"date", "-s", "23:59:30"}, {"hwclock", "-w"}}));
        QCOMPARE(service.getErrorString(), QString());
    }

    // Dates must read as MM/dd/yyyy with two-digit month and day and a four-digit year, and times
    // as hh:mm:ss. 2024 is a leap year, so 02/30 is rejected while 02/29 would exist.
    void onlyRealDatesAndTimesRunAnything_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("month 13") << "13/31/2024" << "12:00:00";
        QTest::newRow("30 February") << "02/30/2024" << "12:00:00";
        QTest::newRow("other order") << "2024-12-31" << "12:00:00";
        QTest::newRow("short year") << "12/31/24" << "12:00:00";
        QTest::newRow("one-digit month") << "1/31/2024" << "12:00:00";
        QTest::newRow("more after the date") << "12/31/2024 -u" << "12:00:00";
        QTest::newRow("hour 24") << "12/31/2024" << "24:00:00";
        QTest::newRow("minute 60") << "12/31/2024" << "23:60:00";
        // A newline and a second command after the time must be refused, not passed to date.
        QTest::newRow("line after the time") << "12/31/2024" << "23:59:30\nreboot";
        QTest::newRow("empty") << "" << "";
    }
    void onlyRealDatesAndTimesRunAnything()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        QVERIFY(!service.setDateTime(date, time));
        // Some rows have a valid date and a bad time, so the time must be checked before the first
        // date command runs.
        QCOMPARE(commands.argv(), Argv());
        QVERIFY(!service.getErrorString().isEmpty());
    }

    void aFailedCommandIsReportedAndEndsTheOperation_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("commandsRun");
        QTest::addColumn<QString>("error");
        // When date cannot start, only one command is recorded. When hwclock fails, three are
        // recorded, because both date commands already ran. The messages quote the full command
        // line.
        QTest::newRow("date cannot start") << "date" << false << 1
                                           << "\"date -s 12/31/2024\" could not be started: No such file or directory";
        QTest::newRow("hwclock fails") << "hwclock" << true << 3 << "\"hwclock -w\" failed with exit code 1.";
    }
    void aFailedCommandIsReportedAndEndsTheOperation()
    {
        QFETCH(QString, failing);
        QFETCH(bool, starts);
        QFETCH(int, commandsRun);
        QFETCH(QString, error);
        MkRecordingCommandRunner commands;
        // answer is keyed by program name. notStarted yields the "No such file or directory"
        // reason, and exited(1) yields a nonzero exit code.
        commands.answer(failing, starts ? MkRecordingCommandRunner::exited(1) : MkRecordingCommandRunner::notStarted());
        MkLinuxService service;
        QVERIFY(!service.setDateTime(QStringLiteral("12/31/2024"), QStringLiteral("23:59:30")));
        QCOMPARE(commands.commands.size(), commandsRun);
        QCOMPARE(service.getErrorString(), error);

        // The next operation starts with a clean slate.
        commands.answer(failing, MkRecordingCommandRunner::exited(0));
        QVERIFY(service.setDateTime(QStringLiteral("12/31/2024"), QStringLiteral("23:59:30")));
        QCOMPARE(service.getErrorString(), QString());
    }

    void desktopAndRebootRunTheirPrograms()
    {
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        QVERIFY(service.startDesktop());
        QVERIFY(service.reboot());
        QCOMPARE(commands.argv(), (Argv{{"matchbox-desktop"},
                                        {"matchbox-panel", "--titlebar", "--start-applets", "showdesktop,windowselector",
                                         "--end-applets", "clock,battery,keyboard,systray,startup-notify,notify"},
                                        {"reboot"}}));
        // The desktop and the panel are started detached, while reboot is waited for.
        QVERIFY(commands.commands.at(0).detached);
        QVERIFY(commands.commands.at(1).detached);
        QVERIFY(!commands.commands.at(2).detached);

        // When the panel cannot start, startDesktop returns false and the error names the program
        // that failed.
        commands.answer(QStringLiteral("matchbox-panel"), MkRecordingCommandRunner::notStarted());
        QVERIFY(!service.startDesktop());
        QVERIFY(service.getErrorString().contains(QLatin1String("matchbox-panel")));
    }

    void calibrationRemovesTheOldOneAndRunsTheCalibratorOnTheDisplay_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QStringList>("environment");
        // With no DISPLAY set, the calibrator is given DISPLAY=:0. With one set, it gets no extra
        // environment and keeps the inherited value.
        QTest::newRow("no display") << QByteArray() << QStringList(QStringLiteral("DISPLAY=:0"));
        QTest::newRow("display set") << QByteArray(":1") << QStringList();
    }
    void calibrationRemovesTheOldOneAndRunsTheCalibratorOnTheDisplay()
    {
        QFETCH(QByteArray, display);
        QFETCH(QStringList, environment);
        // qgetenv returns a null array only when the variable is unset, which is how the restore
        // below tells an unset DISPLAY from an empty one.
        const QByteArray before = qgetenv("DISPLAY");
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);

        MkRecordingCommandRunner commands;
        // rm says the old calibration is not there: nothing to remove, no failure.
        commands.answer(QStringLiteral("rm"), MkRecordingCommandRunner::exited(1));
        MkLinuxService service;
        const bool calibrated = service.calibrateTouchScreen();
        // DISPLAY is restored before any check, because a failing QVERIFY returns from the test
        // and would skip a later restore.
        if (before.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", before);

        QVERIFY(calibrated);
        QCOMPARE(commands.argv(), (Argv{{"rm", "/etc/pointercal.xinput"}, {"sh", "/usr/bin/xinput_calibrator_once.sh"}}));
        QCOMPARE(commands.commands.at(1).environment, environment);
        // The calibrator waits for the operator's touches, so it is run with noTimeLimit.
        QCOMPARE(commands.commands.at(1).timeoutMs, int(MkCommandRunner::noTimeLimit));

        // rm is still answered with exit 1 here, so only the calibrator's exit code 2 makes this
        // call fail.
        commands.answer(QStringLiteral("sh"), MkRecordingCommandRunner::exited(2));
        QVERIFY(!service.calibrateTouchScreen());
    }

    void setNetworkWritesTheConfigurationAndRestartsTheNetwork()
    {
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        QVERIFY(service.setNetwork(QStringLiteral("192.168.001.010"), QStringLiteral("255.255.255.0"),
                                   QStringLiteral("192.168.1.1")));
        QCOMPARE(commands.argv(), (Argv{{restartPath(), "restart"}}));
        // The restart program's output is merged, as the mergeOutput flag shows.
        QVERIFY(commands.commands.first().mergeOutput);

        const QString written = QString::fromLatin1(contentOf(interfacesPath()));
        QVERIFY(written.contains(QLatin1String("auto eth0\niface eth0 inet static\n\taddress 192.168.1.10\n"
                                               "\tnetmask 255.255.255.0\n\tgateway 192.168.1.1\n")));
        QVERIFY(written.contains(QLatin1String("iface usb0 inet static\n\taddress 192.168.7.2\n")));
        QVERIFY(written.contains(QLatin1String("auto lo\niface lo inet loopback\n")));
        QVERIFY(!written.contains(QLatin1Char('%')));
    }

    void malformedAddressesWriteAndRunNothing_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        // Each row breaks one rule: exactly four decimal parts of 0 to 255 with no sign, nothing
        // before or after them, a netmask whose one-bits are contiguous, and no empty field. One
        // bad field is enough for nothing to be written or run.
        QTest::newRow("three-part netmask") << "192.168.1.10" << "255.255.255" << "192.168.1.1";
        QTest::newRow("line after the address") << "1.2.3.4\nauto wlan0" << "255.255.255.0" << "1.2.3.1";
        QTest::newRow("part above 255") << "192.168.1.256" << "255.255.255.0" << "192.168.1.1";
        QTest::newRow("blank after the gateway") << "192.168.1.10" << "255.255.255.0" << "192.168.1.1 ";
        QTest::newRow("netmask with a gap") << "192.168.1.10" << "255.0.255.0" << "192.168.1.1";
        QTest::newRow("empty gateway") << "192.168.1.10" << "255.255.255.0" << "";
        QTest::newRow("five parts") << "1.2.3.4.5" << "255.255.255.0" << "1.2.3.1";
        QTest::newRow("signed part") << "1.2.3.+4" << "255.255.255.0" << "1.2.3.1";
    }
    void malformedAddressesWriteAndRunNothing()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        QVERIFY(!service.setNetwork(ip, mask, gateway));
        QCOMPARE(commands.argv(), Argv());
        // The file still holds init's "old\n", so validation happens before the file is touched.
        QCOMPARE(contentOf(interfacesPath()), QByteArray("old\n"));
        QVERIFY(!service.getErrorString().isEmpty());
    }

    void setNetworkFailures()
    {
        MkRecordingCommandRunner commands;
        MkLinuxService service;
        const QString ip = QStringLiteral("10.0.0.2"), mask = QStringLiteral("255.0.0.0"), gateway = QStringLiteral("10.0.0.1");

        // The restart fails: the file is written, the failure reported.
        commands.answer(restartPath(), MkRecordingCommandRunner::exited(1));
        QVERIFY(!service.setNetwork(ip, mask, gateway));
        QVERIFY(contentOf(interfacesPath()).contains("address 10.0.0.2\n"));
        QVERIFY(service.getErrorString().contains(QLatin1String("exit code 1")));

        // No configuration file: nothing written, nothing restarted.
        QVERIFY(QFile::remove(interfacesPath()));
        // Clearing the record leaves argv() holding only the calls made below.
        commands.commands.clear();
        QVERIFY(!service.setNetwork(ip, mask, gateway));
        QVERIFY(!QFile::exists(interfacesPath()));
        QCOMPARE(commands.argv(), Argv());

        // A file that cannot be written: nothing restarted.
        QVERIFY(QDir().mkpath(interfacesPath()));
        QVERIFY(!service.setNetwork(ip, mask, gateway));
        QCOMPARE(commands.argv(), Argv());
        QVERIFY(service.getErrorString().contains(interfacesPath()));
        // The directory is removed so the next init can create the file again.
        QVERIFY(QDir(interfacesPath()).removeRecursively());
    }

    // Each partition in lsblk's order, and a drive without partitions as one.
    void mountPointsOfThePartitions_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("mounts");
        // In twoPartitions, sda has children, so only sda1 ("/media/usb0") and the unmounted sda2
        // ("") are listed, not sda itself. mmcblk0 and sdb have no partitions and are listed whole
        // as "/" and "/media/usb1", giving four entries.
        const QStringList all{"/media/usb0", "", "/", "/media/usb1"};
        QTest::newRow("older lsblk") << twoPartitions << all;
        QTest::newRow("newer lsblk") << twoPartitionsNewer << all;
        QTest::newRow("stick without partitions, not mounted")
            << QByteArray(R"({"blockdevices": [{"name": "sdb", "type": "disk", "mountpoint": null}]})") << QStringList{""};
        QTest::newRow("no drives") << QByteArray(R"({"blockdevices": []})") << QStringList();
        // Empty output or JSON without "blockdevices" gives an empty list, and getErrorString
        // stays empty (checked below for every row).
        QTest::newRow("no output, no block devices") << QByteArray("\n") << QStringList();
        QTest::newRow("not lsblk's") << QByteArray(R"({"devices": [1, 2]})") << QStringList();
    }
    void mountPointsOfThePartitions()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QStringList, mounts);
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, listing));
        MkLinuxService service;
        QCOMPARE(service.listBlockDevices(), mounts);
        QCOMPARE(commands.argv(), (Argv{{"lsblk", "-J"}}));
        QCOMPARE(service.getErrorString(), QString());

        // Beside the caller: the same list, later.
        QStringList listed{"<none>"};
        QString error{"<none>"};
        QObject context;
        // The overload that takes a context object reports through the callback. The check right
        // after shows the callback has not been called by the time the call returns.
        MkLinuxService::listBlockDevices(&context, [&](const QStringList &found, const QString &why) {
            listed = found;
            error = why;
        });
        QCOMPARE(listed, QStringList{"<none>"});
        // QTRY_COMPARE_WITH_TIMEOUT spins the event loop until the callback delivers the list, or
        // until MkTestWait::LongMs passes.
        QTRY_COMPARE_WITH_TIMEOUT(listed, mounts, MkTestWait::LongMs);
        QCOMPARE(error, QString());
    }

    // A listing is bounded in time and output; one past either bound, or
    // failing, gives its reason and no mount point.
    void aListingPastItsBoundsIsRefused_data()
    {
        QTest::addColumn<MkCommandRunner::Result>("result");
        QTest::addColumn<QString>("error");
        // exited(-1) with timedOut set stands for lsblk killed at its time limit.
        MkCommandRunner::Result late = MkRecordingCommandRunner::exited(-1);
        late.timedOut = true;
        // The overflow result carries a valid listing, yet it is still refused: output past the
        // bound is not parsed.
        MkCommandRunner::Result flood = MkRecordingCommandRunner::exited(-1, twoPartitions);
        flood.outputOverflow = true;
        QTest::newRow("past its time") << late << "\"lsblk -J\" did not finish within 5 seconds.";
        QTest::newRow("past its output") << flood << "\"lsblk -J\" wrote more than 1024 KB: its output is not read.";
        QTest::newRow("not started") << MkRecordingCommandRunner::notStarted()
                                     << "\"lsblk -J\" could not be started: No such file or directory";
        // A JSON array instead of an object is reported as unreadable. The object {"devices": ...}
        // in the earlier row instead gave an empty list with no error.
        QTest::newRow("not lsblk's") << MkRecordingCommandRunner::exited(0, "[1, 2]")
                                     << "The list of drives could not be read.";
    }
    void aListingPastItsBoundsIsRefused()
    {
        QFETCH(MkCommandRunner::Result, result);
        QFETCH(QString, error);
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), result);
        QStringList listed{"<none>"};
        QString why;
        QObject context;
        MkLinuxService::listBlockDevices(&context, [&](const QStringList &found, const QString &reason) {
            listed = found;
            why = reason;
        });
        // The comparison waits on the reason, because the callback arrives only after the call
        // returns.
        QTRY_COMPARE_WITH_TIMEOUT(why, error, MkTestWait::LongMs);
        QCOMPARE(listed, QStringList());
        QCOMPARE(commands.commands.size(), 1);
        // The listing's time and output limits must be the ones MkLinuxService publishes, the same
        // bounds the error messages above name.
        QCOMPARE(commands.commands.first().timeoutMs, MkLinuxService::listingTimeoutMs);
        QCOMPARE(commands.commands.first().maxOutputBytes, MkLinuxService::listingMaxBytes);

        // The direct overload gives the same empty result and the same reason as the callback.
        MkLinuxService service;
        QVERIFY(service.listBlockDevices().isEmpty());
        QCOMPARE(service.getErrorString(), error);
    }

    void listingAgainAddsToTheList()
    {
        MkRecordingCommandRunner commands;
        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, twoPartitions));
        MkLinuxService service;
        service.listBlockDevices();
        const QStringList once{"/media/usb0", "", "/", "/media/usb1"};
        // The service keeps adding to the list it has built, so a second listing of four mount
        // points returns eight entries.
        QCOMPARE(service.listBlockDevices(), once + once);

        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::exited(0, "lsblk: broken"));
        // Unreadable output and a program that cannot start both set an error but leave the eight
        // entries as they were.
        QCOMPARE(service.listBlockDevices().size(), 8);
        QVERIFY(!service.getErrorString().isEmpty());
        commands.answer(QStringLiteral("lsblk"), MkRecordingCommandRunner::notStarted());
        QCOMPARE(service.listBlockDevices().size(), 8);
        QVERIFY(service.getErrorString().contains(QLatin1String("could not be started")));
    }

    void theRealLsblkListingParses()
    {
        // No recording runner is created in this test, so it parses the output of the lsblk
        // installed on this machine, if there is one.
        if (QStandardPaths::findExecutable(QStringLiteral("lsblk")).isEmpty())
            QSKIP("lsblk is not installed here");
        MkLinuxService service;
        service.listBlockDevices();
        QCOMPARE(service.getErrorString(), QString());
    }

    void askShutdownGivesTheOperatorsChoice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choice");
        // askShutdown returns 0 for shutdown, 1 for reboot and 2 for cancel.
        QTest::newRow("shutdown") << "shutdown" << 0;
        QTest::newRow("reboot") << "reboot" << 1;
        QTest::newRow("cancel") << "cancel" << 2;
    }
    void askShutdownGivesTheOperatorsChoice()
    {
        QFETCH(QString, button);
        QFETCH(int, choice);
        QStringList seen;
        bool shot = false;
        // The zero-time timer fires inside the event loop that runs while askShutdown shows its
        // modal box. It captures button by value and seen and shot by reference, because those two
        // are read after askShutdown returns.
        QTimer::singleShot(0, [&seen, &shot, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen << box->text();
            for (QAbstractButton *each : box->buttons())
                seen << each->text() + QLatin1Char('/') + QString::number(box->buttonRole(each));
            // "1" at the end of the expected list means the box is shown without a window frame.
            seen << QString::number(box->icon()) << QString::number(bool(box->windowFlags() & Qt::FramelessWindowHint));
            // The screenshot is taken before any button is clicked, while the box is still on
            // screen.
            shot = MkScreenshot::save(box, QStringLiteral("shutdown-question"));
            for (QAbstractButton *each : box->buttons()) {
                if (each->text() == button)
                    each->click();
            }
        });
        MkLinuxService service;
        QCOMPARE(service.askShutdown(), choice);
        QCOMPARE(seen, QStringList({QStringLiteral("Are you sure you want to shut down the computer?"),
                                    QStringLiteral("shutdown/5"), QStringLiteral("reboot/5"), QStringLiteral("cancel/6"),
                                    QString::number(QMessageBox::Warning), QStringLiteral("1")}));
        QVERIFY(shot);
    }
};

// QTEST_MAIN is used rather than the GUI-less variant because askShutdown shows a QMessageBox,
// which needs a QApplication.
QTEST_MAIN(tst_MkLinuxService)
#include "tst_MkLinuxService.moc"
