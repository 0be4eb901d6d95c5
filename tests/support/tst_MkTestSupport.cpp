/*
 * Tests the helpers that the page and dialog tests share: screenshot saving, the event-loop pulse,
 * and the slot-name guard. The guard test runs this same executable again as a child process with
 * "--form <name>". In that case main runs GuardedForm, whose one slot builds a Form while an
 * MkSlotNameGuard exists. The parent reads the child's merged output and exit code and compares
 * them with the data row. The pulse test drives one blocking turn of the event loop with a
 * single-shot timer and checks the longest busy and waiting times that the pulse reports.
 */
#include "MkEventLoopPulse.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A form as setupUi leaves it: named children, then slots connected by name.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(const QString &buttonName)
    {
        auto *button = new QPushButton(QStringLiteral("OK"), this);
        button->setObjectName(buttonName);
        // This runs after the button exists and has its name. With the name "confirmButton", no
        // child matches on_okButton_clicked. The data row then expects the child test to exit with
        // 1 and to print "No matching signal for on_okButton_clicked()".
        QMetaObject::connectSlotsByName(this);
    }

private slots:
    // The body is empty because only the slot's name matters to connectSlotsByName.
    void on_okButton_clicked() {}
};

// Run in a child process: builds a form under the guard.
class GuardedForm : public QObject
{
    Q_OBJECT

public:
    explicit GuardedForm(const QString &buttonName)
        : buttonName(buttonName)
    {
    }

private slots:
    void buildTheForm()
    {
        // The guard is created before the form, so it exists while Form's constructor calls
        // connectSlotsByName.
        MkSlotNameGuard slotNames;
        Form form(buttonName);
    }

private:
    QString buttonName;
};
} // namespace

// The helpers the page and dialog tests share.
class tst_MkTestSupport : public QObject
{
    Q_OBJECT

private slots:
    void aScreenshotIsThePngOfTheWidget()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(new QLabel(QStringLiteral("Power 50 %")));
        page.resize(160, 48);
        // The old file is removed first, so reading it back below proves that this save wrote it.
        QFile::remove(MkScreenshot::path(QStringLiteral("test-support")));

        QVERIFY(MkScreenshot::save(&page, QStringLiteral("test-support")));
        const QImage image(MkScreenshot::path(QStringLiteral("test-support")));
        QCOMPARE(image.size(), QSize(160, 48));
        QVERIFY(MkScreenshot::path(QStringLiteral("x")).endsWith(QLatin1String("/screenshots/x.png")));
        QVERIFY(!MkScreenshot::save(nullptr, QStringLiteral("none")));
    }

    void aSlotWithoutItsObjectFailsTheTest_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // An empty message puts no demand on the output, so this row checks only exit code 0.
        QTest::newRow("the object is there") << "okButton" << 0 << QString();
        QTest::newRow("the object was renamed") << "confirmButton" << 1
                                                << "No matching signal for on_okButton_clicked()";
    }

    // The pulse judges the screen's answering by what its thread did
    // between two beats: worked, or waited blocked (on a sleep, another
    // thread, a slow disk). Its own wait for the next beat, and the QTest
    // waits that turn the loop, are not the thread's doing.
    void thePulseCountsWorkAndWaitsAlike_data()
    {
        QTest::addColumn<QString>("turn");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("belowMs");
        QTest::newRow("an idle loop") << "idle" << 0 << 100;
        // The work turn and the sleep turn each block for 400 ms, so either must show at least 250
        // ms busy. The 100000 bound only catches an absurd reading.
        QTest::newRow("a turn that works") << "work" << 250 << 100000;
        QTest::newRow("a turn that sleeps") << "sleep" << 250 << 100000;
    }
    void thePulseCountsWorkAndWaitsAlike()
    {
        QFETCH(QString, turn);
        QFETCH(int, atLeastMs);
        QFETCH(int, belowMs);
        if (!MkThreadTimes::now().known())
            QSKIP("this kernel keeps no scheduler times: the pulse counts work alone");
        MkEventLoopPulse pulse(100);
        pulse.start();
        // The timer fires inside the loop that qWaitFor turns, so the turn blocks the very thread
        // the pulse watches.
        QTimer::singleShot(150, [turn] {
            if (turn == QLatin1String("sleep")) {
                QThread::msleep(400);
            } else if (turn == QLatin1String("work")) {
                // The loop runs until the thread's own CPU time reaches 400 ms, so it does 400 ms
                // of work even on a loaded machine. The volatile sum keeps the loop from being
                // optimised away.
                MkThreadCpuTimer cpu;
                volatile quint64 sum = 0;
                while (cpu.elapsedMs() < 400)
                    sum = sum + 1;
            }
        });
        // Waiting for eight beats makes sure the 150 ms timer and its 400 ms turn are over, with
        // beats after them.
        QVERIFY(QTest::qWaitFor([&pulse] { return pulse.beatCount() >= 8; }, 60000));
        pulse.stop();
        const QByteArray said = QByteArray::number(pulse.longestBusyMs()) + " ms busy, "
            + QByteArray::number(pulse.longestWaitMs()) + " ms of it waiting";
        QVERIFY2(pulse.longestBusyMs() >= atLeastMs, said);
        QVERIFY2(pulse.longestBusyMs() < belowMs, said);
        // Only the sleeping turn must have its busy time counted as waiting.
        if (turn == QLatin1String("sleep"))
            QVERIFY2(pulse.longestWaitMs() >= atLeastMs, said);
    }

    void aSlotWithoutItsObjectFailsTheTest()
    {
        QFETCH(QString, buttonName);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child is this executable, given exactly two arguments, so main takes the "--form"
        // branch.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--form"), buttonName});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        // A crash in the child ends as CrashExit; the child's output is printed when this fails.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(output));
        QCOMPARE(child.exitCode(), exitCode);
        QVERIFY2(output.contains(message), qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--form") == 0) {
        GuardedForm test(QString::fromLocal8Bit(argv[2]));
        // Passing argc 1 keeps QTest from reading "--form <name>" as its own options. Only
        // GuardedForm's slot runs, so the exit code reflects that one form.
        return QTest::qExec(&test, 1, argv);
    }
    tst_MkTestSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MkTestSupport.moc"
