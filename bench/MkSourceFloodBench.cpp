/*
 * Runs the program in a child process of this same executable and floods its TCP source. run
 * starts a fake controller on a thread of its own, writes the startup files, picks a free port and
 * launches the child. It then talks to the child in lines over stdin and stdout: wait for "ready",
 * send one frame and time a quiet "mark", send "start", flood from eight peers while sampling the
 * child's memory, time one mark halfway through, ask "report", and end the child with SIGTERM.
 * child builds and saves the one-text job and answers those lines from its event loop.
 */
#include "MkSourceFloodBench.h"

#include "MkAbstractMarkDevice.h"
#include "MkEventLoopPulse.h"
#include "MkFakeController.h"
#include "MkFileDialogs.h"
#include "MkFloodPeers.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsTextItem.h"
#include "MkMarkDeviceMap.h"
#include "MkProgramFolder.h"
#include "MkResidentMemory.h"
#include "MkShapeManager.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkTcpSource.h"
#include "MkVariantText.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Flushed at once because stdout goes to the parent through a pipe, and ask waits for whole lines
// within a timeout.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// The child's answer to one command: the first line it prints that begins
// with the word, within the time.
bool ask(QProcess &child, const QByteArray &command, const QByteArray &word, int timeoutMs, QByteArray *answer)
{
    // With an empty command nothing is sent and it only waits, which is how run waits for "ready".
    if (!command.isEmpty())
        child.write(command + '\n');
    QByteArray lines;
    QElapsedTimer clock;
    clock.start();
    // Lines that do not begin with word are read and dropped. Waiting ends early if the child
    // exits.
    while (clock.elapsed() < timeoutMs && child.state() == QProcess::Running) {
        child.waitForReadyRead(50);
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith(word)) {
                *answer = line.mid(word.size()).trimmed();
                return true;
            }
        }
    }
    return false;
}

// One frame as the flood sends them, for the mark before the flood.
bool sendOneFrame(QTcpSocket &socket, quint16 port)
{
    // The caller keeps the socket open. The 500 ms wait lets the child take in the frame before
    // the quiet mark.
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool sent = socket.waitForConnected(5000) && socket.write(MkFloodPeers::frames(1)) > 0
                      && socket.waitForBytesWritten(5000);
    QTest::qWait(500);
    return sent;
}

} // namespace

// Each setup step that fails returns its own code, from 2 to 5, which becomes the child's exit
// code.
int MkSourceFloodBench::child(QApplication &app, const QString &folder, quint16 port)
{
    // The log as the program writes it: warnings and information.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    MkProgramFolder::setPath(folder);
    MkStartup startup(app);
    if (!startup.run({QStringLiteral("Z540")}))
        return 2;
    Z540 *window = startup.mainWindow();
    auto *editor = window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"));
    const QString job = folder + QStringLiteral("/job.sld");
    MkFileDialogs::Choosers choosers;
    // Makes the save button write folder/job.sld without a dialog; the existence check below
    // confirms the save.
    choosers.saveFile = [job](QWidget *) { return job; };
    MkFileDialogs::install(choosers);

    // One text fed by a TCP server source, saved: a named document.
    auto *text = dynamic_cast<MkGraphicsTextItem *>(
        editor->document()->itemMag()->addShape(ShapeType::Text, QRectF(-1, -1, 10, 10)));
    if (!text)
        return 3;
    // Centred on the field as it shows a value of the flood.
    text->setText(QStringLiteral("000000"));
    // The six-character value is set first, so the shift by the bounding rectangle's centre puts
    // that value's centre on the scene origin.
    text->setPos(text->pos() - text->sceneBoundingRect().center());
    text->setEnableVariantText(true);
    auto *tcp = new MkTcpSource;
    tcp->setTcpType(MkTcpSource::Server);
    tcp->setUrl(QUrl(QStringLiteral("tcp://127.0.0.1:%1").arg(port)));
    if (!tcp->init())
        return 4;
    text->getVariantText()->addSource(tcp);
    editor->findChild<QAbstractButton *>(QStringLiteral("btnSaveFile"))->click();
    if (!QFile::exists(job))
        return 5;

    MkAbstractMarkDevice *device = findMarkDevice("device_z540");
    auto *markPage = window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking"));
    MkEventLoopPulse pulse(20);
    QElapsedTimer markClock;
    bool marking = false;
    QTimer markWatch;
    // Every 2 ms: the first busy tick sets marking, and the first idle tick after that prints the
    // time since the click. The time therefore covers start latency and the whole mark until the
    // device is idle again.
    markWatch.setInterval(2);
    QObject::connect(&markWatch, &QTimer::timeout, [&] {
        if (!device->isIdle())
            marking = true;
        else if (marking) {
            markWatch.stop();
            say(QStringLiteral("mark %1").arg(markClock.nsecsElapsed() / 1e6, 0, 'f', 1));
        }
    });
    QObject::connect(device, &MkAbstractMarkDevice::sigMarkFailed,
                     [&](MkAbstractMarkDevice::MarkFailure, const QString &why) {
                         markWatch.stop();
                         say(QStringLiteral("mark failed: %1").arg(why));
                     });

    // Commands, one a line on the standard input.
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(bytes, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command == "mark") {
                // Switches to the marking page first, then resets the watch state and starts the
                // clock before pressing Mark.
                window->findChild<QAbstractButton *>(QStringLiteral("btnMarking"))->click();
                marking = false;
                markClock.start();
                markWatch.start();
                markPage->findChild<QAbstractButton *>(QStringLiteral("btnMark"))->click();
            } else if (command == "start") {
                // The stall measure starts only now, so it covers the flood and not the program's
                // startup.
                pulse.start();
            } else if (command == "report") {
                say(QStringLiteral("stall %1").arg(pulse.longestStallMs()));
            }
        }
    });
    say(QStringLiteral("ready"));
    const int code = app.exec();
    startup.finish();
    return code;
}

// The result fields hold their defaults unless the steps that fill them are reached.
bool MkSourceFloodBench::run(int seconds, Result *result, QString *error)
{
    QTemporaryDir folder;
    // The controller runs here, answering each mark at once.
    QThread controllerThread;
    auto *controller = new MkFakeController;
    // The fake controller's mark duration is set to 5.
    controller->setMarkDuration(5);
    controller->moveToThread(&controllerThread);
    controllerThread.start();
    quint16 controllerPort = 0;
    // listen runs on the controller's thread while this thread waits for it; the port is 0 if
    // listening failed.
    QMetaObject::invokeMethod(controller, [&]() { controllerPort = controller->listen() ? controller->port() : 0; },
                              Qt::BlockingQueuedConnection);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Binding port 0 gets a free port, and the probe is closed so the child's source can bind it.
    const quint16 port = probe.serverPort();
    probe.close();

    bool ok = false;
    QProcess child;
    if (!controllerPort || !MkStartupFiles::write(folder.path(), controllerPort)) {
        *error = QStringLiteral("no controller");
    } else {
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--source-flood"), folder.path(), QString::number(port)});
        child.waitForStarted();
        QByteArray answer;
        const QString job = folder.filePath(QStringLiteral("job.sld"));
        const QString log = folder.filePath(QStringLiteral("log"));
        QTcpSocket first;
        // The child is given up to 60 s to start the whole program and print "ready".
        if (!ask(child, QByteArray(), "ready", 60000, &answer)) {
            *error = QStringLiteral("the program did not start: %1").arg(QString::fromLocal8Bit(child.readAllStandardError()));
        } else if (!sendOneFrame(first, port) || !ask(child, "mark", "mark", 20000, &answer) || answer.toDouble() <= 0) {
            *error = QStringLiteral("no mark before the flood: %1").arg(QString::fromLocal8Bit(answer));
        } else {
            result->markQuietMs = answer.toDouble();
            QTest::qWait(1000);
            const qint64 pid = child.processId();
            // The memory of the child process, by its pid, not this process's.
            const qint64 memoryBefore = mkResidentKb(pid);
            qint64 memoryPeak = memoryBefore;
            const qint64 logBefore = folderBytes(log);
            result->jobBytes = QFileInfo(job).size();
            // The stall measure starts before the peers do, so it includes the flood's onset.
            child.write("start\n");
            MkFloodPeers peers(MkFloodPeers::Tcp, port, 8, MkFloodPeers::frames(64 * 1024));
            QElapsedTimer clock;
            clock.start();
            bool marked = false;
            while (clock.elapsed() < seconds * 1000) {
                QTest::qWait(100);
                memoryPeak = qMax(memoryPeak, mkResidentKb(pid));
                // Halfway through: with 30 s, after 15 s. ask can block for up to 20 s, and no
                // memory samples are taken while it does.
                if (!marked && clock.elapsed() > seconds * 500) {
                    marked = true;
                    if (ask(child, "mark", "mark", 20000, &answer))
                        result->markFloodMs = answer.toDouble();
                    if (result->markFloodMs <= 0)
                        std::fprintf(stderr, "source flood: mark %s\n", answer.constData());
                }
            }
            result->seconds = clock.elapsed() / 1000.0;
            if (ask(child, "report", "stall", 5000, &answer))
                result->longestStallMs = answer.toDouble();
            result->memoryRiseMb = (memoryPeak - memoryBefore) / 1024.0;
            result->logBytes = folderBytes(log) - logBefore;
            QElapsedTimer ending;
            ending.start();
            ::kill(pid_t(pid), SIGTERM);
            const bool finished = child.waitForFinished(30000);
            result->sigtermMs = ending.nsecsElapsed() / 1e6;
            peers.stop();
            result->floodedMb = peers.sentBytes() / 1e6;
            // Compared with jobBytes to see what was saved on SIGTERM.
            result->jobBytesAfter = QFileInfo(job).size();
            result->ended = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
            // Only a missing end fails the run; an abnormal exit or nonzero code shows up only in
            // ended.
            ok = finished;
            if (!finished)
                *error = QStringLiteral("SIGTERM did not end the program");
        }
    }
    // Also covers the error paths, where the child may still be running.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    // The controller is deleted on the thread it was moved to, before that thread is stopped.
    QMetaObject::invokeMethod(controller, [controller]() { delete controller; }, Qt::BlockingQueuedConnection);
    controllerThread.quit();
    controllerThread.wait();
    return ok;
}
