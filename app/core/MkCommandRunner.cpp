/*
 * Runs commands through QProcess for MkCommandRunner. launch builds a CommandRun shared by all of
 * its process's signal handlers and keeps it in underWay until the process is seen to end. It
 * reports through reportRun, whose reported flag lets only the first of finish, start failure,
 * time bound or output bound through. run turns launch into a wait by running a local event loop
 * until the callback fires. Detached commands skip all this and go through runDetached.
 */
#include "MkCommandRunner.h"

#include "MkLogging.h"

#include <QEventLoop>
#include <QPointer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include <signal.h>

MK_LOGGING_CATEGORY(MkCommandRunner)

namespace {
// Atomic, so install and instance swap and read the pointer without a data race.
std::atomic<MkCommandRunner *> s_installed{nullptr};

QProcessEnvironment environmentOf(const MkCommandRunner::Command &command)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : command.environment) {
        // Only the first '=' splits: "A=b=c" sets A to "b=c"; an entry with no '=' or no name
        // before it is skipped.
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    return environment;
}

// One command under way. The process is nobody's child: it is deleted once
// it has ended, never while it runs (QProcess's destructor would wait for it).
struct CommandRun
{
    MkCommandRunner::Command command;
    MkCommandRunner::Result result;
    QPointer<QObject> context;
    MkCommandRunner::Done done;
    QProcess *process = nullptr;
    QTimer *bound = nullptr;
    // Set by the first reportRun; output and finish data that come later are then dropped.
    bool reported = false;
    // Set only when the run is killed for a bound; stillRunning uses it to prune runs whose
    // process is gone.
    bool givenUp = false;
};
using CommandRunPtr = std::shared_ptr<CommandRun>;

// The commands begun and not seen to end, given up or not.
QList<CommandRunPtr> &underWay()
{
    static QList<CommandRunPtr> runs;
    return runs;
}

void runEnded(const CommandRunPtr &running)
{
    // Drops only the list's shared pointer; the handler lambdas keep the run alive until the
    // process is deleted.
    underWay().removeAll(running);
}

// Whether the process of a command given up is still there: a zombie holds
// nothing, and a process that cannot be stopped (one waiting on a device
// that hangs) is.
bool stillThere(const CommandRunPtr &running)
{
    const qint64 pid = running->process->processId();
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return ::kill(pid_t(pid), 0) == 0;
    // "pid (comm) state ...": the state follows the last parenthesis.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // Example: in "412 (my prog) S 1 ..." the last ')' is at index 12, so the state 'S' is at 14;
    // a line with no state byte counts as gone.
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

// Tells the caller once, from its event loop, while its context lives.
void reportRun(const CommandRunPtr &running)
{
    if (running->reported)
        return;
    running->reported = true;
    // Stopping the bound keeps a finish that comes first from being followed by a timeout kill.
    if (running->bound)
        running->bound->stop();
    qCDebug(lcMk) << MkCommandRunner::commandLine(running->command) << "ended:" << running->result.exitCode
                  << running->result.errorString;
    if (!running->context || !running->done)
        return;
    // Copies go into the queued call because the run may change before it runs, and the context is
    // checked again then because it can be deleted meanwhile.
    const QPointer<QObject> context = running->context;
    const MkCommandRunner::Done done = running->done;
    const MkCommandRunner::Result result = running->result;
    // Queued, so done never runs inside start or inside the handler that ended the run.
    QMetaObject::invokeMethod(
        context.data(),
        [context, done, result] {
            if (context)
                done(result);
        },
        Qt::QueuedConnection);
}

// Reported at once and killed; the process ends when the system lets it.
void giveUpRun(const CommandRunPtr &running, const QString &why)
{
    running->result.started = true;
    running->result.errorString = why;
    running->givenUp = true;
    // The report goes out before the kill, so the caller never waits for a process that may not
    // die.
    reportRun(running);
    running->process->kill();
}

// What a channel holds now, within the output bound.
void takeOutput(const CommandRunPtr &running, QProcess::ProcessChannel channel)
{
    // The channel is still read after the report so its buffer does not grow, but the bytes are
    // then dropped.
    const QByteArray bytes = channel == QProcess::StandardOutput ? running->process->readAllStandardOutput()
                                                                 : running->process->readAllStandardError();
    if (running->reported || bytes.isEmpty())
        return;
    QByteArray &kept = channel == QProcess::StandardOutput ? running->result.output : running->result.errorOutput;
    const qint64 bound = running->command.maxOutputBytes;
    if (bound > 0 && kept.size() + bytes.size() > bound) {
        // Only the part up to the bound is kept: with a bound of 100 and 80 bytes kept, 30 new
        // bytes keep 20 and give the run up.
        kept.append(bytes.left(int(bound - kept.size())));
        running->result.outputOverflow = true;
        giveUpRun(running, QStringLiteral("wrote more than %1 bytes").arg(bound));
        return;
    }
    kept.append(bytes);
}

MkCommandRunner::Result runDetached(const MkCommandRunner::Command &command)
{
    MkCommandRunner::Result result;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.environment.isEmpty())
        process.setProcessEnvironment(environmentOf(command));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Nothing is collected from a detached process, so a started one always reports exit code 0.
    result.started = process.startDetached();
    result.exitCode = result.started ? 0 : -1;
    if (!result.started) {
        // UnknownError after a failed detached start is reported as a program that is missing or
        // not executable.
        result.errorString = process.error() == QProcess::UnknownError ? QStringLiteral("not found or not executable")
                                                                        : process.errorString();
        qCDebug(lcMk) << "cannot start" << command.program << result.errorString;
    }
    return result;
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
    if (command.detached) {
        qCDebug(lcMk) << "run" << commandLine(command);
        return runDetached(command);
    }
    QEventLoop loop;
    Result result;
    bool ended = false;
    launch(command, &loop, [&](const Result &outcome) {
        result = outcome;
        ended = true;
        loop.quit();
    });
    while (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

int MkCommandRunner::stillRunning(const QString &program)
{
    // One given up whose process is gone is forgotten, whether or not the
    // process object heard of its end.
    QList<CommandRunPtr> &runs = underWay();
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const CommandRunPtr &run) { return run->givenUp && !stillThere(run); }),
               runs.end());
    // Counts by exact program text, so a full path and a bare name of the same program are counted
    // apart.
    return int(std::count_if(runs.cbegin(), runs.cend(),
                             [&program](const CommandRunPtr &run) { return run->command.program == program; }));
}

void MkCommandRunner::start(const Command &command, QObject *context, Done done)
{
    launch(command, context, std::move(done));
}

void MkCommandRunner::launch(const Command &command, QObject *context, Done done)
{
    qCDebug(lcMk) << "run" << commandLine(command);
    // Shared by every handler lambda, so the run outlives launch until its process is deleted.
    auto running = std::make_shared<CommandRun>();
    running->command = command;
    running->context = context;
    running->done = std::move(done);
    if (command.detached) {
        running->result = runDetached(command);
        reportRun(running);
        return;
    }

    auto *process = new QProcess;
    running->process = process;
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    if (!command.environment.isEmpty())
        process->setProcessEnvironment(environmentOf(command));
    if (command.mergeOutput)
        process->setProcessChannelMode(QProcess::MergedChannels);

    running->bound = new QTimer(process);
    running->bound->setSingleShot(true);
    // The handler's context is the process, so a bound that fires after the process is deleted is
    // never delivered.
    QObject::connect(running->bound, &QTimer::timeout, process, [running] {
        running->result.timedOut = true;
        giveUpRun(running, QStringLiteral("did not finish within %1 ms").arg(running->command.timeoutMs));
    });
    QObject::connect(process, &QProcess::started, process, [running] { running->result.started = true; });
    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [running] { takeOutput(running, QProcess::StandardOutput); });
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [running] { takeOutput(running, QProcess::StandardError); });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [running](int exitCode, QProcess::ExitStatus status) {
                         // Output still in the pipes at the end is collected before the exit code
                         // is stored.
                         takeOutput(running, QProcess::StandardOutput);
                         takeOutput(running, QProcess::StandardError);
                         // A run already given up keeps its timeout or overflow result, and the
                         // exit code of the kill is not stored.
                         if (!running->reported) {
                             running->result.started = true;
                             running->result.exitCode = exitCode;
                             running->result.crashed = status == QProcess::CrashExit;
                             if (running->result.crashed)
                                 running->result.errorString = running->process->errorString();
                         }
                         reportRun(running);
                         runEnded(running);
                         running->process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [running](QProcess::ProcessError error) {
        // Only a failed start ends the run here; a crash is reported through finished.
        if (error != QProcess::FailedToStart)
            return;
        running->result.started = false;
        running->result.errorString = running->process->errorString();
        reportRun(running);
        runEnded(running);
        running->process->deleteLater();
    });

    underWay().append(running);
    process->start(QIODevice::ReadOnly);
    // The bound starts only if a failed start has not already reported the run.
    if (command.timeoutMs != noTimeLimit && !running->reported)
        running->bound->start(command.timeoutMs);
}
