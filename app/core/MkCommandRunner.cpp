#include "MkCommandRunner.h"

#include "MkLogging.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <atomic>

MK_LOGGING_CATEGORY(MkCommandRunner)

namespace {
std::atomic<MkCommandRunner *> s_installed{nullptr};

const int killWaitMs = 2000;

QProcessEnvironment environmentOf(const MkCommandRunner::Command &command)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : command.environment) {
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    return environment;
}
} // namespace

MkCommandRunner *MkCommandRunner::instance()
{
    static MkCommandRunner real;
    MkCommandRunner *runner = s_installed;
    return runner ? runner : &real;
}

MkCommandRunner *MkCommandRunner::install(MkCommandRunner *runner)
{
    return s_installed.exchange(runner);
}

QString MkCommandRunner::commandLine(const Command &command)
{
    return (QStringList(command.program) + command.arguments).join(QLatin1Char(' '));
}

MkCommandRunner::Result MkCommandRunner::run(const Command &command)
{
    qCDebug(lcMk) << "run" << commandLine(command);
    Result result;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.environment.isEmpty())
        process.setProcessEnvironment(environmentOf(command));

    if (command.detached) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        result.started = process.startDetached();
        result.exitCode = result.started ? 0 : -1;
        if (!result.started) {
            result.errorString = process.error() == QProcess::UnknownError ? QStringLiteral("not found or not executable")
                                                                            : process.errorString();
            qCWarning(lcMk) << "cannot start" << command.program << result.errorString;
        }
        return result;
    }

    if (command.mergeOutput)
        process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.start(QIODevice::ReadOnly);
    if (command.timeoutMs != noTimeLimit)
        bound.start(command.timeoutMs);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (process.error() == QProcess::FailedToStart) {
        result.errorString = process.errorString();
        qCWarning(lcMk) << "cannot start" << command.program << result.errorString;
        return result;
    }
    result.started = true;
    if (process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        result.errorString = process.errorString();
        qCWarning(lcMk) << commandLine(command) << "did not finish within" << command.timeoutMs << "ms";
        process.kill();
        process.waitForFinished(killWaitMs);
    } else {
        result.crashed = process.exitStatus() == QProcess::CrashExit;
        result.exitCode = process.exitCode();
        if (result.crashed)
            result.errorString = process.errorString();
    }
    result.output = process.readAllStandardOutput();
    if (!command.mergeOutput)
        result.errorOutput = process.readAllStandardError();
    if (!result.timedOut && !result.succeeded())
        qCWarning(lcMk) << commandLine(command) << "ended with" << result.exitCode << result.errorOutput;
    return result;
}
