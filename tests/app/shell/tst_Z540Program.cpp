#include "MkFakeController.h"
#include "MkStartupFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The built program, copied into a program folder of its own and run as a
// process, its libraries from the build.
class tst_Z540Program : public QObject
{
    Q_OBJECT

private slots:
    void runsUntilStoppedAndEndsCleanly();
    void unknownOptionEndsWithFailure();
    void withoutADisplayOneClearLine_data();
    void withoutADisplayOneClearLine();

private:
    bool prepare(QTemporaryDir &folder, QProcess &process, quint16 controllerPort)
    {
        const QString program = folder.filePath("Z540");
        if (!QFile::copy(MK_Z540_PROGRAM, program))
            return false;
        if (!MkStartupFiles::write(folder.path(), controllerPort))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LD_LIBRARY_PATH", QFileInfo(MK_Z540_PROGRAM).absolutePath());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(folder.path());
        process.setProgram(program);
        return true;
    }
};

void tst_Z540Program::runsUntilStoppedAndEndsCleanly()
{
    QTemporaryDir folder;
    MkFakeController controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(prepare(folder, process, controller.port()));
    process.setArguments({ "-d" });
    process.start();
    QVERIFY(process.waitForStarted());

    QByteArray output;
    const auto readUntil = [&](const QByteArray &text) {
        return QTest::qWaitFor([&]() {
            output += process.readAll();
            return output.contains(text) || process.state() == QProcess::NotRunning;
        }, 15000) && output.contains(text);
    };
    QVERIFY2(readUntil("--------init allWidgets..."), output.constData());
    // The controller hears from it: the link thread runs.
    QVERIFY(QTest::qWaitFor([&]() { return !controller.payloads().isEmpty(); }, 10000));
    QTest::qWait(500);
    QCOMPARE(process.state(), QProcess::Running);

    int at = 0;
    for (const char *step : { "init...", "init style1...", "init initStyleSheet...", "init readAll...",
                              "init setStyleSheet...", "init regType...", "init regShape...",
                              "init regRecvCmd...", "init Z540...", "init setupUi...", "init allWidgets..." }) {
        const int found = output.indexOf(QByteArray("--------") + step, at);
        QVERIFY2(found >= 0, step);
        at = found + 1;
    }

    // Terminated, it stores the settings as its shutdown button does.
    const QString settings = folder.filePath("admini_Setting");
    QFile::remove(settings);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(15000));
    output += process.readAll();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(!output.contains("QThread: Destroyed while thread is still running"), output.constData());
    QVERIFY(QFile::exists(settings));

    // The log manager delivered to the end: the last lines are in the file.
    const QStringList logs = QDir(folder.filePath("log")).entryList({ "*.log" }, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QFile log(folder.filePath("log/" + logs.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("terminated; ending"));
}

void tst_Z540Program::unknownOptionEndsWithFailure()
{
    QTemporaryDir folder;
    QProcess process;
    QVERIFY(prepare(folder, process, 1));
    process.setArguments({ "--bogus" });
    process.start();
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAll().contains("Unknown option 'bogus'."));
}

void tst_Z540Program::withoutADisplayOneClearLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY not set") << QString();
    QTest::newRow("a display that does not answer") << ":4711";
}

void tst_Z540Program::withoutADisplayOneClearLine()
{
    QFETCH(QString, display);
    QTemporaryDir folder;
    QProcess process;
    QVERIFY(prepare(folder, process, 1));
    QProcessEnvironment environment = process.processEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    QVERIFY(process.waitForFinished(15000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(), QByteArray("no display: set DISPLAY or run under Xvfb\n"));
    QVERIFY(!QFile::exists(folder.filePath("Z540.dmp")));
}

QTEST_GUILESS_MAIN(tst_Z540Program)
#include "tst_Z540Program.moc"
