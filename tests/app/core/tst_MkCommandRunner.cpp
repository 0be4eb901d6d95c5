/*
 * Runs the real command runner on common programs of the machine and checks each field of its
 * result: whether the program started, its exit code, separate or merged output channels, time and
 * output bounds, detached launches and the count of processes still running. The helpers in the
 * anonymous namespace build a command from a program and its arguments and send it through
 * MkCommandRunner::instance(), so whatever runner is installed at that moment answers. run blocks
 * until the result is ready, while start returns at once and calls back later from the event loop.
 * The _data rows repeat the bound tests on both paths. The last test shows that a
 * MkRecordingCommandRunner takes the instance's place while it lives.
 */
#include "MkCommandRunner.h"
#include "MkRecordingCommandRunner.h"
#include "MkTestWait.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
// Only program and arguments are set; the time bound, output bound, environment and flags keep
// their defaults.
MkCommandRunner::Command command(const QString &program, const QStringList &arguments = {})
{
    MkCommandRunner::Command command;
    command.program = program;
    command.arguments = arguments;
    return command;
}

MkCommandRunner::Result run(const MkCommandRunner::Command &command)
{
    // Asks instance() on every call, so a recording runner installed later is the one that
    // answers.
    return MkCommandRunner::instance()->run(command);
}
} // namespace

// The real runner on harmless programs of this machine.
class tst_MkCommandRunner : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("true") << "true" << true << 0 << true;
        QTest::newRow("false") << "false" << true << 1 << false;
        // A program that cannot be started gets exitCode -1 and a non-empty errorString, whether
        // it is looked up by name or given by absolute path.
        QTest::newRow("missing") << "z540-no-such-program" << false << -1 << false;
        QTest::newRow("missing by path") << "/nonexistent/z540-no-such-program" << false << -1 << false;
    }
    void outcomes()
    {
        QFETCH(QString, program);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(bool, succeeded);
        QElapsedTimer timer;
        timer.start();
        const MkCommandRunner::Result result = run(command(program));
        QCOMPARE(result.started, started);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.succeeded(), succeeded);
        // errorString is empty exactly when the program started, even for false, which ran but
        // failed.
        QCOMPARE(result.errorString.isEmpty(), started);
        // None waits for the default bound of 30 s.
        QVERIFY(timer.elapsed() < 15000);
    }

    void argumentsReachTheProgramAsGiven()
    {
        // Each string is one argv entry, so the space, the semicolon and $HOME must come back as
        // typed, which shows no shell split or expanded them; echo joins them with one space.
        const MkCommandRunner::Result result =
            run(command(QStringLiteral("echo"), {QStringLiteral("a b; reboot"), QStringLiteral("$HOME")}));
        QVERIFY(result.succeeded());
        QCOMPARE(result.output, QByteArray("a b; reboot $HOME\n"));
    }

    void errorOutputIsKeptApartUnlessMerged()
    {
        MkCommandRunner::Command list = command(QStringLiteral("ls"), {QStringLiteral("/nonexistent-z540")});
        MkCommandRunner::Result result = run(list);
        QVERIFY(result.started);
        QVERIFY(result.exitCode != 0);
        // Without merging, the complaint from ls goes only to errorOutput and output stays empty.
        QVERIFY(result.output.isEmpty());
        QVERIFY(result.errorOutput.contains("nonexistent-z540"));

        // mergeOutput folds the error channel into output.
        list.mergeOutput = true;
        result = run(list);
        QVERIFY(result.output.contains("nonexistent-z540"));
    }

    void environmentEntriesAreAdded()
    {
        MkCommandRunner::Command print = command(QStringLiteral("printenv"), {QStringLiteral("MK_RUNNER_TEST")});
        // Entries take the NAME=value form; printenv prints only the value, followed by a newline.
        print.environment << QStringLiteral("MK_RUNNER_TEST=:0");
        QCOMPARE(run(print).output, QByteArray(":0\n"));
    }

    void aCommandPastItsBoundIsStopped()
    {
        MkCommandRunner::Command sleep = command(QStringLiteral("sleep"), {QStringLiteral("30")});
        // A 300 ms bound on a 30 s sleep: the runner must stop it and set timedOut, and a
        // timed-out result never counts as succeeded.
        sleep.timeoutMs = 300;
        QElapsedTimer timer;
        timer.start();
        const MkCommandRunner::Result result = run(sleep);
        // Far below the 30 s it would sleep.
        QVERIFY(timer.elapsed() < 15000);
        QVERIFY(result.started);
        QVERIFY(result.timedOut);
        QVERIFY(!result.succeeded());
    }

    // Beside the caller: start returns at once, the result comes from the
    // event loop, with both channels.
    void startedCommandsAreReportedLater()
    {
        MkCommandRunner::Command shell =
            command(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 3")});
        bool told = false;
        MkCommandRunner::Result result;
        QObject context;
        MkCommandRunner::instance()->start(shell, &context, [&](const MkCommandRunner::Result &outcome) {
            result = outcome;
            told = true;
        });
        // Checked right after start: the callback must not run inside start itself, and the second
        // case shows this also holds for a program that fails to start.
        QVERIFY(!told);
        QTRY_VERIFY_WITH_TIMEOUT(told, MkTestWait::LongMs);
        QVERIFY(result.started);
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.output, QByteArray("out\n"));
        QCOMPARE(result.errorOutput, QByteArray("err\n"));

        // Reset so the second wait sees only the second callback.
        told = false;
        MkCommandRunner::instance()->start(command(QStringLiteral("z540-no-such-program")), &context,
                                           [&](const MkCommandRunner::Result &outcome) {
                                               result = outcome;
                                               told = true;
                                           });
        QVERIFY(!told);
        QTRY_VERIFY_WITH_TIMEOUT(told, MkTestWait::LongMs);
        QVERIFY(!result.started);
    }

    // A command that writes past its output bound is stopped: what it wrote
    // up to the bound is kept, memory stays bounded.
    void aCommandPastItsOutputBoundIsStopped_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("run") << false;
        QTest::newRow("start") << true;
    }
    void aCommandPastItsOutputBoundIsStopped()
    {
        QFETCH(bool, beside);
        MkCommandRunner::Command flood =
            command(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("104857600"), QStringLiteral("/dev/zero")});
        // head would write 104857600 bytes (100 MiB); with a bound of 64 * 1024 = 65536 bytes the
        // runner stops it and keeps exactly 65536, as the size check shows.
        flood.maxOutputBytes = 64 * 1024;
        MkCommandRunner::Result result;
        if (beside) {
            bool told = false;
            QObject context;
            MkCommandRunner::instance()->start(flood, &context, [&](const MkCommandRunner::Result &outcome) {
                result = outcome;
                told = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(told, MkTestWait::LongMs);
        } else {
            result = run(flood);
        }
        QVERIFY(result.started);
        // The overflow alone is enough for succeeded() to report false here.
        QVERIFY(result.outputOverflow);
        QVERIFY(!result.succeeded());
        QCOMPARE(result.output.size(), 64 * 1024);
    }

    // Past its time bound a command is killed and reported at once, also one
    // that ignores SIGTERM; nothing waits for it to end.
    void aCommandIgnoringTermIsGivenUpAtItsBound_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("run") << false;
        QTest::newRow("start") << true;
    }
    void aCommandIgnoringTermIsGivenUpAtItsBound()
    {
        QFETCH(bool, beside);
        MkCommandRunner::Command hang =
            command(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec sleep 120")});
        // The shell ignores TERM and then execs sleep, which inherits the ignored signal, so only
        // a kill can end it at the 300 ms bound.
        hang.timeoutMs = 300;
        QElapsedTimer timer;
        timer.start();
        MkCommandRunner::Result result;
        if (beside) {
            bool told = false;
            QObject context;
            MkCommandRunner::instance()->start(hang, &context, [&](const MkCommandRunner::Result &outcome) {
                result = outcome;
                told = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(told, 60000);
        } else {
            result = run(hang);
        }
        // Far below the 120 s it would sleep.
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
        // The result arrives at the bound, but the process is still counted by stillRunning until
        // it has really ended, which the wait below checks.
        QVERIFY(result.timedOut);
        QVERIFY(!result.succeeded());
        // Counted until it has really ended, given up as it is: a caller
        // that must not pile such processes up waits for that.
        QTRY_COMPARE_WITH_TIMEOUT(MkCommandRunner::stillRunning(QStringLiteral("sh")), 0, 60000);
    }

    void aCommandCountsAsRunningUntilItEnds()
    {
        MkCommandRunner::Command sleep = command(QStringLiteral("sleep"), {QStringLiteral("0.2")});
        bool told = false;
        QObject context;
        MkCommandRunner::instance()->start(sleep, &context, [&](const MkCommandRunner::Result &) { told = true; });
        // Counted as soon as start returns, before the event loop has run; stillRunning counts by
        // program name.
        QCOMPARE(MkCommandRunner::stillRunning(QStringLiteral("sleep")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(told, 60000);
        // Back to 0 once the callback has been delivered.
        QCOMPARE(MkCommandRunner::stillRunning(QStringLiteral("sleep")), 0);
    }

    void aDetachedCommandReturnsAtOnce()
    {
        MkCommandRunner::Command sleep = command(QStringLiteral("sleep"), {QStringLiteral("10")});
        // A detached command reports success as soon as it is launched, and the 10 s sleep goes on
        // after run returns.
        sleep.detached = true;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(run(sleep).succeeded());
        // Far below the 10 s it sleeps.
        QVERIFY(timer.elapsed() < 5000);

        MkCommandRunner::Command missing = command(QStringLiteral("z540-no-such-program"));
        missing.detached = true;
        // A detached launch of a missing program still reports that it did not start.
        QVERIFY(!run(missing).started);
    }

    void aTestRunnerStandsInWhileItLives()
    {
        MkCommandRunner *real = MkCommandRunner::instance();
        {
            // Constructing the recorder installs it as instance(); leaving the block destroys it
            // and brings the real runner back.
            MkRecordingCommandRunner recorder;
            QCOMPARE(MkCommandRunner::instance(), &recorder);
            // answer sets the result that reboot gets, here an exit of 1, so the run does not
            // succeed; argv() lists each command the recorder was asked to run, program first.
            recorder.answer(QStringLiteral("reboot"), MkRecordingCommandRunner::exited(1));
            QVERIFY(!run(command(QStringLiteral("reboot"))).succeeded());
            QCOMPARE(recorder.argv(), QList<QStringList>{{QStringLiteral("reboot")}});
        }
        QCOMPARE(MkCommandRunner::instance(), real);
    }
};

QTEST_GUILESS_MAIN(tst_MkCommandRunner)
#include "tst_MkCommandRunner.moc"
