#include "MkAbstractGraphicsItem.h"
#include "MkFakeController.h"
#include "MkFileDialogs.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsScene.h"
#include "MkJobFile.h"
#include "MkJobStore.h"
#include "MkProgramFolder.h"
#include "MkRectangleStream.h"
#include "MkShapeManager.h"
#include "MkStartup.h"
#include "MkStartupFiles.h"
#include "MkTestProgramItemTypes.h"
#include "MkValueJournal.h"
#include "MkThreadTimes.h"
#include "MkWidgetEditor.h"
#include "MkWidgetMark.h"
#include "Z540.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

// How the program ends once closing has written its job, after large jobs
// went back and forth between the editor and the mark page. Each case runs
// the program as it starts (MkStartup) in a child process, this test
// again, which opens the jobs and closes; the child tells how long its
// screen's thread worked or waited (its own time and the time it was
// blocked, not the time it waited for a processor) from the moment the job
// file was written to the end of the process.
namespace {
const char childFlag[] = "--closing-end-child";
// The largest job the program opens.
constexpr int LargeJob = 86000;

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The screen's thread from the moment the job file was written: its time
// working or waiting, said as the process ends (nothing of the program
// runs after it).
MkThreadTimes writtenAt;
qint64 writtenWallNs = 0;
QElapsedTimer wall;

void sayEnd()
{
    if (writtenWallNs == 0)
        return;
    const MkThreadTimes now = MkThreadTimes::now();
    const qint64 wallNs = wall.nsecsElapsed() - writtenWallNs;
    const qint64 busyNs = wallNs - (now.queuedNs - writtenAt.queuedNs);
    char line[96];
    std::snprintf(line, sizeof line, "ended %lld ms after the file was written (%lld ms by the clock)",
                  static_cast<long long>(busyNs / 1000000), static_cast<long long>(wallNs / 1000000));
    say(line);
    // The device values' journal put what it queued on the disk and closed.
    say(MkValueJournal::instance() ? "journal open" : "journal closed");
}

bool waitFor(const std::function<bool()> &done, int ms = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// <test> --closing-end-child <program folder> <power|sigterm> <steps>
// The steps, comma-separated: "open:<file>:<items>" (Open File), "over"
// (the job to the mark page and back by Home), "mark page" (the job to the
// mark page, to stay), "select all" and "move" (every item one step to the
// right: one undo step). Then the power button (power), or nothing until
// the parent terminates it (sigterm).
int runChild(int argc, char **argv)
{
    if (argc < 5)
        return 3;
    wall.start();
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool power = qstrcmp(argv[3], "power") == 0;
    MkProgramFolder::setPath(folder);
    MkStartup startup(app);
    if (!startup.run({QStringLiteral("Z540")}))
        return 2;
    Z540 *window = startup.mainWindow();
    auto *editor = window->findChild<MkWidgetEditor *>(QStringLiteral("widgetEditor"));
    auto *markPage = window->findChild<MkWidgetMark *>(QStringLiteral("widgetMarking"));
    const auto button = [window](const char *name) {
        return window->findChild<QAbstractButton *>(QLatin1String(name));
    };
    // The file written: closing's store says so (-1 once it is over).
    QObject::connect(window->findChild<MkJobStore *>(), &MkJobStore::progress, [&](int percent) {
        if (percent < 0 && window->isClosing() && writtenWallNs == 0) {
            writtenAt = MkThreadTimes::now();
            writtenWallNs = wall.nsecsElapsed();
            say("written");
        }
    });

    bool ready = true;
    int items = 0;
    const auto onMarkPage = [&] {
        button("btnMarking")->click();
        return waitFor([&] { return !markPage->isTakingJob() && markPage->items().size() == items; });
    };
    for (const QString &step : QString::fromLocal8Bit(argv[4]).split(QLatin1Char(','))) {
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts.first() == QLatin1String("open")) {
            const QString path = folder + QLatin1Char('/') + parts.value(1);
            items = parts.value(2).toInt();
            MkFileDialogs::Choosers choosers;
            choosers.openMarkFile = [path](QWidget *) { return path; };
            MkFileDialogs::install(choosers);
            button("btnOpenFile")->click();
            ready = ready && waitFor([&] { return editor->currentFilePath() == path && editor->itemList().size() == items; });
        } else if (step == QLatin1String("over")) {
            ready = ready && onMarkPage();
            button("btnHome")->click();
            ready = ready && waitFor([&] { return markPage->isEmpty() && editor->itemList().size() == items; });
        } else if (step == QLatin1String("mark page")) {
            ready = ready && onMarkPage();
        } else if (step == QLatin1String("select all")) {
            QGraphicsScene *scene = editor->document()->scene();
            QPainterPath all;
            all.addRect(scene->itemsBoundingRect().adjusted(-1, -1, 1, 1));
            scene->setSelectionArea(all);
        } else if (step == QLatin1String("move")) {
            button("btnRight")->click();
        }
    }
    say(ready ? "ready" : "not ready");
    if (!ready)
        return 4;
    if (power)
        QTimer::singleShot(0, button("pushButton_5"), &QAbstractButton::click);
    // As the program ends.
    MkStartup::setBeforeExit(sayEnd);
    startup.end(app.exec());
}
} // namespace

class tst_Z540ClosingEnd : public QObject
{
    Q_OBJECT

private:
    // A job file of that many rectangles.
    static bool writeJob(const QString &path, int rectangles)
    {
        MkShapeManager manager;
        QDataStream in(rectangleStream(rectangles));
        return manager.load(in) && MkJobFile().save(manager, manager.storedItems(), path);
    }

private slots:
    void initTestCase() { registerProgramItemTypes(); }
    void theProgramEndsOnceItsJobIsWritten_data();
    void theProgramEndsOnceItsJobIsWritten();
};

void tst_Z540ClosingEnd::theProgramEndsOnceItsJobIsWritten_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("steps");
    // The job closing saves, and its items.
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("boundMs");
    // A named job with changes is saved whole at closing.
    QTest::newRow("the power button, the job selected in the editor")
        << "power" << "open:large.sld:86000,over,over,select all,move" << "large.sld" << LargeJob << 1000;
    QTest::newRow("the power button on the mark page")
        << "power" << "open:large.sld:86000,over,over,mark page" << "large.sld" << LargeJob << 1000;
    QTest::newRow("SIGTERM, the large job moved on the editor")
        << "sigterm" << "open:large.sld:86000,over,over,select all,move" << "large.sld" << LargeJob << 2000;
    QTest::newRow("SIGTERM, a small job opened after large ones")
        << "sigterm" << "open:large.sld:86000,over,select all,open:large2.sld:86000,over,over,select all,"
                        "open:small.sld:10,select all,move"
        << "small.sld" << 10 << 2000;
}

void tst_Z540ClosingEnd::theProgramEndsOnceItsJobIsWritten()
{
    QFETCH(QString, way);
    QFETCH(QString, steps);
    QFETCH(QString, job);
    QFETCH(int, items);
    QFETCH(int, boundMs);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    MkFakeController controller;
    QVERIFY(controller.listen());
    QVERIFY(MkStartupFiles::write(folder.path(), controller.port()));
    QVERIFY(writeJob(folder.filePath("large.sld"), LargeJob));
    QVERIFY(QFile::copy(folder.filePath("large.sld"), folder.filePath("large2.sld")));
    QVERIFY(writeJob(folder.filePath("small.sld"), 10));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {childFlag, folder.path(), way, steps});
    QVERIFY(child.waitForStarted());
    QStringList lines;
    const auto readLines = [&] {
        while (child.canReadLine())
            lines << QString::fromLocal8Bit(child.readLine()).trimmed();
    };
    QVERIFY2(QTest::qWaitFor([&] {
        child.waitForReadyRead(100);
        readLines();
        return !lines.filter("ready").isEmpty() || child.state() == QProcess::NotRunning;
    }, 180000), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("ready"), qPrintable(lines.join('\n')));
    if (way == "sigterm")
        ::kill(pid_t(child.processId()), SIGTERM);
    QVERIFY(child.waitForFinished(120000));
    readLines();
    qInfo("%s", qPrintable(lines.join(" / ")));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(lines.contains("written"));
    const QStringList ended = lines.filter("ended ");
    QCOMPARE(ended.size(), 1);
    QVERIFY(lines.contains("journal closed"));
    const int ms = ended.first().section(' ', 1, 1).toInt();
    QVERIFY2(ms < boundMs, qPrintable(ended.first()));

    // Nothing it owed is lost: the job saved whole, moved to the right, no
    // half-written file beside it, the log to its last line.
    MkShapeManager saved;
    QFile file(folder.filePath(job));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    QVERIFY(saved.load(in));
    QCOMPARE(saved.storedItems().size(), items);
    if (steps.endsWith("move"))
        QVERIFY(saved.storedItems().first()->pos().x() > -150);
    QCOMPARE(QDir(folder.path()).entryList({"*.z540-partial-*"}, QDir::Files | QDir::Hidden), QStringList());
    const QStringList logs = QDir(folder.filePath("log")).entryList({"*.log"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QFile log(folder.filePath("log/" + logs.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("written: \"" + folder.filePath(job).toUtf8() + '"'));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    tst_Z540ClosingEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Z540ClosingEnd.moc"
