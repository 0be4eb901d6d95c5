#include "MkFakeController.h"
#include "MkLoopbackPeer.h"
#include "MkResidentMemory.h"
#include "MkStartupFiles.h"
#include "MkTestWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

// The built program, copied into a program folder of its own and run as a
// process, its libraries from the build.
class tst_Z540Program : public QObject
{
    Q_OBJECT

private slots:
    void runsUntilStoppedAndEndsCleanly();
    void aFloodingControllerIsDroppedAndSigtermStillEndsIt();
    void aTerminationWhileItStartsEndsItOnceUp();
    void aFileSizeLimitEndsNoWriteAndNotTheProgram();
    void noticesOfTheLastClosingPastWhatItWritesAreKeptAside_data();
    void noticesOfTheLastClosingPastWhatItWritesAreKeptAside();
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

    // The program started in folder with arguments, its controller at port.
    bool start(QTemporaryDir &folder, QProcess &process, quint16 controllerPort,
               const QStringList &arguments = {"-d"})
    {
        if (!prepare(folder, process, controllerPort))
            return false;
        process.setArguments(arguments);
        process.start();
        return process.waitForStarted();
    }

    // Reads what the program writes until text shows or it ends; whether
    // text showed.
    static bool readUntil(QProcess &process, QByteArray &output, const QByteArray &text)
    {
        return QTest::qWaitFor([&]() {
            output += process.readAll();
            return output.contains(text) || process.state() == QProcess::NotRunning;
        }, MkTestWait::LongMs) && output.contains(text);
    }

    // SIGTERM: whether the program then ended by itself, with status 0.
    static bool endsCleanlyOnTermination(QProcess &process, QByteArray &output)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        const bool ended = process.waitForFinished(MkTestWait::LongMs);
        output += process.readAll();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The program writes one log file into its folder: its content, empty
    // when there is none or more than one.
    static QByteArray onlyLog(const QTemporaryDir &folder)
    {
        const QStringList logs = QDir(folder.filePath("log")).entryList({ "*.log" }, QDir::Files);
        if (logs.size() != 1)
            return QByteArray();
        QFile log(folder.filePath("log/" + logs.first()));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
};

void tst_Z540Program::runsUntilStoppedAndEndsCleanly()
{
    QTemporaryDir folder;
    MkFakeController controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(start(folder, process, controller.port()));

    QByteArray output;
    QVERIFY2(readUntil(process, output, "--------init allWidgets..."), output.constData());
    // The controller hears from it: the link thread runs.
    QVERIFY(QTest::qWaitFor([&]() { return !controller.payloads().isEmpty(); }, MkTestWait::LongMs));
    QTest::qWait(500);
    QCOMPARE(process.state(), QProcess::Running);

    int at = 0;
    for (const char *step : { "init...", "init style1...", "init initStyleSheet...", "init readAll...",
                              "init setStyleSheet...", "init regType...", "init regShape...",
                              "init regRecvCmd...", "init fonts...", "init Z540...", "init setupUi...", "init allWidgets..." }) {
        const int found = output.indexOf(QByteArray("--------") + step, at);
        QVERIFY2(found >= 0, step);
        at = found + 1;
    }

    // Terminated, it stores the settings as its shutdown button does.
    const QString settings = folder.filePath("admini_Setting");
    QFile::remove(settings);
    QVERIFY2(endsCleanlyOnTermination(process, output), output.right(700).constData());
    QVERIFY2(!output.contains("QThread: Destroyed while thread is still running"), output.constData());
    QVERIFY(QFile::exists(settings));

    // The log manager delivered to the end: the last lines are in the file.
    QVERIFY(onlyLog(folder).contains("terminated; ending"));
}

// A controller that floods the program with cut-short replies as fast as
// the connection takes them: the memory stays within 20 MB of where it was,
// the controller is dropped after three seconds of it and found again, and
// SIGTERM, the flood still running, ends the program within 2 s with its
// settings stored and its log to the end.
void tst_Z540Program::aFloodingControllerIsDroppedAndSigtermStillEndsIt()
{
    QTemporaryDir folder;
    MkLoopbackPeer controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(start(folder, process, controller.port(), {}));
    QByteArray output;
    const qint64 pid = process.processId();

    // Started and talking to the controller: its parameters have arrived.
    QVERIFY2(QTest::qWaitFor([&]() {
        output += process.readAll();
        return controller.frames() > 0 || process.state() == QProcess::NotRunning;
    }, MkTestWait::LongMs) && controller.frames() > 0, output.constData());
    QTest::qWait(1500);
    const qint64 before = mkResidentKb(pid);
    QVERIFY(before > 0);

    controller.startFlood(MkLoopbackPeer::cutShortReplies(64 * 1024, 51));
    qint64 peak = before;
    QVERIFY2(QTest::qWaitFor([&]() {
        output += process.readAll();
        peak = qMax(peak, mkResidentKb(pid));
        return controller.connections() >= 2 || process.state() == QProcess::NotRunning;
    }, MkTestWait::LongMs) && controller.connections() >= 2, output.constData());
    QTest::qWait(300);
    peak = qMax(peak, mkResidentKb(pid));
    QCOMPARE(process.state(), QProcess::Running);

    const QString settings = folder.filePath("admini_Setting");
    QFile::remove(settings);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(pid), SIGTERM);
    QVERIFY(process.waitForFinished(15000));
    const qint64 endedInMs = ending.elapsed();
    controller.stopFlood();
    output += process.readAll();
    qInfo() << controller.floodedBytes() / 1024 << "KiB of replies; memory" << before << "to" << peak
            << "KiB; ended in" << endedInMs << "ms";
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(endedInMs < 2000, qPrintable(QString::number(endedInMs)));
    QVERIFY(QFile::exists(settings));
    QVERIFY2(peak - before < 20 * 1024, qPrintable(QString::number(peak - before)));

    const QByteArray lines = onlyLog(folder);
    QVERIFY2(lines.contains("the controller keeps sending malformed replies"), lines.constData());
    QVERIFY(lines.contains("terminated; ending"));
    QVERIFY2(lines.size() < 64 * 1024, qPrintable(QString::number(lines.size())));
}

// SIGTERM while the program is still starting ends it in order once its
// window is up: the settings are stored as at any termination.
void tst_Z540Program::aTerminationWhileItStartsEndsItOnceUp()
{
    QTemporaryDir folder;
    MkFakeController controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(start(folder, process, controller.port()));
    QByteArray output;
    QVERIFY(readUntil(process, output, "--------init..."));
    QVERIFY2(endsCleanlyOnTermination(process, output), output.right(700).constData());
    QVERIFY(output.contains("--------init allWidgets..."));
    QVERIFY(QFile::exists(folder.filePath("admini_Setting")));
}

// Under a file-size limit that its log outgrows at once, with the limit's
// signal at its default, the program runs and ends by SIGTERM in order: a
// write past the limit fails as on a full disk, it never ends the program.
void tst_Z540Program::aFileSizeLimitEndsNoWriteAndNotTheProgram()
{
    QTemporaryDir folder;
    MkFakeController controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(prepare(folder, process, controller.port()));
    // 2 blocks of 512 bytes: the first lines of the log pass it.
    process.setArguments({ "-c", "trap - XFSZ; ulimit -f 2; exec \"$0\" -d", process.program() });
    process.setProgram("/bin/sh");
    process.start();
    QVERIFY(process.waitForStarted());
    QByteArray output;
    QVERIFY2(readUntil(process, output, "--------init allWidgets..."), output.right(700).constData());
    QVERIFY(QTest::qWaitFor([&]() { return !controller.payloads().isEmpty(); }, MkTestWait::LongMs));
    QCOMPARE(process.state(), QProcess::Running);
    QVERIFY2(endsCleanlyOnTermination(process, output), output.right(700).constData());
    QVERIFY(output.contains("terminated; ending"));
}

// The notices file of the last closing is read only as large as the program
// writes it: a larger one (200,000 items, made by hand) or one that is no
// file (a FIFO nobody writes, which would hold a reader for good) is kept
// aside, unread, with a line in the log, and the program comes up.
void tst_Z540Program::noticesOfTheLastClosingPastWhatItWritesAreKeptAside_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("200,000 items") << false;
    QTest::newRow("a FIFO") << true;
}

void tst_Z540Program::noticesOfTheLastClosingPastWhatItWritesAreKeptAside()
{
    QFETCH(bool, fifo);
    QTemporaryDir folder;
    MkFakeController controller;
    QVERIFY(controller.listen());
    QProcess process;
    QVERIFY(prepare(folder, process, controller.port()));
    const QString notices = folder.filePath("Notices.ini");
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(notices).constData(), 0600), 0);
    } else {
        QFile file(notices);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray items = "[CountsNotStored]\nFile=/data/lot.sld\nLost\\size=200000\n";
        for (int i = 1; i <= 200000; ++i)
            items += "Lost\\" + QByteArray::number(i) + "\\Source=SerialNumber 1-99999\n";
        QCOMPARE(file.write(items), qint64(items.size()));
    }
    process.setArguments({"-d"});
    process.start();
    QVERIFY(process.waitForStarted());

    QByteArray output;
    QVERIFY2(readUntil(process, output, "--------init allWidgets..."), output.right(700).constData());
    QVERIFY2(endsCleanlyOnTermination(process, output), output.right(700).constData());
    QVERIFY(!QFileInfo::exists(notices));
    QVERIFY(QFileInfo::exists(notices + ".bad"));
    QVERIFY2(onlyLog(folder).contains(QFile::encodeName(notices) + " is not read: "), onlyLog(folder).constData());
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
