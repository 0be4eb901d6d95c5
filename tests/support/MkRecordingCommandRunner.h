#ifndef MKRECORDINGCOMMANDRUNNER_H
#define MKRECORDINGCOMMANDRUNNER_H

#include "MkCommandRunner.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

// Stands in for the operating system while it lives: every command the
// program asks for is recorded instead of run, and answered with what the
// test set up (by default: started, exit code 0, no output).
//     MkRecordingCommandRunner commands;
//     commands.answer(QStringLiteral("hwclock"), MkRecordingCommandRunner::exited(1));
//     service.setDateTime(...);
//     QCOMPARE(commands.argv(), (QList<QStringList>{{"date", "-s", "12/31/2024"}, ...}));
class MkRecordingCommandRunner : public MkCommandRunner
{
public:
    MkRecordingCommandRunner() : previous(MkCommandRunner::install(this)) {}
    ~MkRecordingCommandRunner() override { MkCommandRunner::install(previous); }

    // Every later run of program gets this result.
    void answer(const QString &program, const Result &result) { answers.insert(program, result); }

    static Result exited(int exitCode, const QByteArray &output = QByteArray())
    {
        Result result;
        result.started = true;
        result.exitCode = exitCode;
        result.output = output;
        return result;
    }
    static Result notStarted()
    {
        Result result;
        result.errorString = QStringLiteral("No such file or directory");
        return result;
    }

    // Each command asked for, as its program followed by its arguments.
    QList<QStringList> argv() const
    {
        QList<QStringList> all;
        for (const Command &command : commands)
            all.append(QStringList(command.program) + command.arguments);
        return all;
    }

    Result run(const Command &command) override
    {
        commands.append(command);
        return answers.value(command.program, exited(0));
    }

    // Answered from the event loop, as the real runner does.
    void start(const Command &command, QObject *context, Done done) override
    {
        commands.append(command);
        const Result result = answers.value(command.program, exited(0));
        const QPointer<QObject> guard(context);
        QMetaObject::invokeMethod(
            context,
            [guard, done, result] {
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    }

    QList<Command> commands;

private:
    QHash<QString, Result> answers;
    MkCommandRunner *previous;
};

#endif // MKRECORDINGCOMMANDRUNNER_H
