#include "MkCommandRunner.h"
#include "MkRecordingCommandRunner.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {
MkCommandRunner::Command command(const QString &program, const QStringList &arguments = {})
{
    MkCommandRunner::Command command;
    command.program = program;
    command.arguments = arguments;
    return command;
}

MkCommandRunner::Result run(const MkCommandRunner::Command &command)
{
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
        QCOMPARE(result.errorString.isEmpty(), started);
        QVERIFY(timer.elapsed() < 5000);
    }

    void argumentsReachTheProgramAsGiven()
    {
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
        QVERIFY(result.output.isEmpty());
        QVERIFY(result.errorOutput.contains("nonexistent-z540"));

        list.mergeOutput = true;
        result = run(list);
        QVERIFY(result.output.contains("nonexistent-z540"));
    }

    void environmentEntriesAreAdded()
    {
        MkCommandRunner::Command print = command(QStringLiteral("printenv"), {QStringLiteral("MK_RUNNER_TEST")});
        print.environment << QStringLiteral("MK_RUNNER_TEST=:0");
        QCOMPARE(run(print).output, QByteArray(":0\n"));
    }

    void aCommandPastItsBoundIsStopped()
    {
        MkCommandRunner::Command sleep = command(QStringLiteral("sleep"), {QStringLiteral("30")});
        sleep.timeoutMs = 300;
        QElapsedTimer timer;
        timer.start();
        const MkCommandRunner::Result result = run(sleep);
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(result.started);
        QVERIFY(result.timedOut);
        QVERIFY(!result.succeeded());
    }

    void aDetachedCommandReturnsAtOnce()
    {
        MkCommandRunner::Command sleep = command(QStringLiteral("sleep"), {QStringLiteral("2")});
        sleep.detached = true;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(run(sleep).succeeded());
        QVERIFY(timer.elapsed() < 1500);

        MkCommandRunner::Command missing = command(QStringLiteral("z540-no-such-program"));
        missing.detached = true;
        QVERIFY(!run(missing).started);
    }

    void aTestRunnerStandsInWhileItLives()
    {
        MkCommandRunner *real = MkCommandRunner::instance();
        {
            MkRecordingCommandRunner recorder;
            QCOMPARE(MkCommandRunner::instance(), &recorder);
            recorder.answer(QStringLiteral("reboot"), MkRecordingCommandRunner::exited(1));
            QVERIFY(!run(command(QStringLiteral("reboot"))).succeeded());
            QCOMPARE(recorder.argv(), QList<QStringList>{{QStringLiteral("reboot")}});
        }
        QCOMPARE(MkCommandRunner::instance(), real);
    }
};

QTEST_GUILESS_MAIN(tst_MkCommandRunner)
#include "tst_MkCommandRunner.moc"
