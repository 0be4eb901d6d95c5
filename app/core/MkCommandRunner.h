#ifndef MKCOMMANDRUNNER_H
#define MKCOMMANDRUNNER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// The one way the program runs an operating-system command: a program and
// its argument list through QProcess, never through a shell. run waits in a
// local event loop (timers and the screen's painting go on, touches wait)
// for at most the command's time bound; start runs it beside the caller,
// which goes on at once and is told when it ends. Output is read as it
// comes and bounded. Nothing waits for a process to end once it is given
// up: a command past its bound is killed and reported at once, and one the
// system cannot stop ends on its own, holding nothing.
//
// Tests install a runner of their own (tests/support/MkRecordingCommandRunner.h)
// that records the commands instead of running them.
class MkCommandRunner
{
public:
    struct Command
    {
        QString program;
        QStringList arguments;
        // Longest wait in milliseconds; noTimeLimit waits for as long as it takes.
        int timeoutMs = 30000;
        // Start it and return at once, leaving it running (nothing is collected).
        bool detached = false;
        // Error output goes into output as well.
        bool mergeOutput = false;
        // "NAME=value" entries added to the program's environment.
        QStringList environment;
        // Most bytes of output taken (each channel); a command that writes
        // more is killed and reported (outputOverflow). 0: no bound.
        qint64 maxOutputBytes = 0;
    };

    struct Result
    {
        bool started = false;
        bool timedOut = false;
        bool crashed = false;
        // Killed for writing more than its output bound.
        bool outputOverflow = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errorOutput;
        // Why it did not start or finish, in the system's words.
        QString errorString;

        // Started, finished in time and exited with 0.
        bool succeeded() const { return started && !timedOut && !crashed && !outputOverflow && exitCode == 0; }
    };

    using Done = std::function<void(const Result &result)>;

    static const int noTimeLimit = -1;

    MkCommandRunner() = default;
    virtual ~MkCommandRunner() = default;

    virtual Result run(const Command &command);
    // Starts the command and returns at once. done is called once, from the
    // event loop of the caller's thread (never inside start), unless context
    // has gone by then: when the command ended, could not start, passed its
    // time bound or its output bound (both kill it).
    virtual void start(const Command &command, QObject *context, Done done);
    // Processes of program that run or start began and that have not ended
    // yet, those given up included (one the system cannot stop).
    static int stillRunning(const QString &program);

    // The runner every caller uses: the installed one, else the real one.
    static MkCommandRunner *instance();
    // Installs a runner (nullptr: the real one again); returns the one it replaces.
    static MkCommandRunner *install(MkCommandRunner *runner);

    // "program arg1 arg2" for logs and error texts.
    static QString commandLine(const Command &command);

private:
    static void launch(const Command &command, QObject *context, Done done);

    MkCommandRunner(const MkCommandRunner &) = delete;
    MkCommandRunner &operator=(const MkCommandRunner &) = delete;
};

#endif // MKCOMMANDRUNNER_H
