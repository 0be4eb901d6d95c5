#ifndef MKCOMMANDRUNNER_H
#define MKCOMMANDRUNNER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one way the program runs an operating-system command: a program and
// its argument list through QProcess, never through a shell. The caller
// waits in a local event loop, so the interface keeps being served, for at
// most the command's time bound.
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
    };

    struct Result
    {
        bool started = false;
        bool timedOut = false;
        bool crashed = false;
        int exitCode = -1;
        QByteArray output;
        QByteArray errorOutput;
        // Why it did not start or finish, in the system's words.
        QString errorString;

        // Started, finished in time and exited with 0.
        bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    };

    static const int noTimeLimit = -1;

    MkCommandRunner() = default;
    virtual ~MkCommandRunner() = default;

    virtual Result run(const Command &command);

    // The runner every caller uses: the installed one, else the real one.
    static MkCommandRunner *instance();
    // Installs a runner (nullptr: the real one again); returns the one it replaces.
    static MkCommandRunner *install(MkCommandRunner *runner);

    // "program arg1 arg2" for logs and error texts.
    static QString commandLine(const Command &command);

private:
    MkCommandRunner(const MkCommandRunner &) = delete;
    MkCommandRunner &operator=(const MkCommandRunner &) = delete;
};

#endif // MKCOMMANDRUNNER_H
