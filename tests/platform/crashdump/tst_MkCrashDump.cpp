/*
 * Tests the crash layer from outside a dying process: runChild forks and execs the crashing child
 * program in one mode, waits for it, and reports whether it ended by a signal and which one. The
 * crash tests then read the dump file the child left in a temporary folder and the text a
 * shell-script notice stub recorded, so writeNoticeStub must run before runChild, whose third
 * argument is the stub's path. The last test installs a layer in this process and checks that the
 * SIGSEGV action changes while it lives and comes back when it is destroyed.
 */
#include "MkCrashDump.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How the child ended; signalled stays false when fork or waitpid fails, when the child exits
// normally, or when execv fails and it leaves with 127.
struct ChildEnd
{
    bool signalled = false;
    int signal = 0;
};

// Runs the crashing child and waits for its end.
ChildEnd runChild(const QString &mode, const QString &dumpFolder, const QString &notice)
{
    // MK_CRASHCHILD is a path the build must define as a string literal.
    const QByteArray program = MK_CRASHCHILD;
    // The byte arrays are made before fork so the child's argv pointers point into memory that
    // stays valid until execv replaces the process.
    const QByteArray a1 = mode.toUtf8(), a2 = dumpFolder.toUtf8(), a3 = notice.toUtf8();
    ChildEnd end;
    const pid_t pid = fork();
    if (pid == 0) {
        char *const argv[] = { const_cast<char *>(program.constData()), const_cast<char *>(a1.constData()),
                               const_cast<char *>(a2.constData()), const_cast<char *>(a3.constData()), nullptr };
        execv(program.constData(), argv);
        // Reached only if execv failed; _exit ends the child without running the parent's exit
        // handlers or Qt destructors, and the normal exit makes the test fail on end.signalled.
        _exit(127);
    }
    int status = 0;
    // A negative pid means fork failed, and a child that exits instead of dying by a signal leaves
    // end unsignalled as well.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFSIGNALED(status)) {
        end.signalled = true;
        end.signal = WTERMSIG(status);
    }
    return end;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unopenable or missing file gives an empty array, so the content checks fail instead of
    // the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_MkCrashDump : public QObject
{
    Q_OBJECT

private slots:
    void crashWritesDumpAndNotice_data();
    void crashWritesDumpAndNotice();
    void unwritableFolderGivesFailureText();
    void endRestoresPreviousActions();

private:
    // A notice stub that records the text it was given.
    QString writeNoticeStub(const QTemporaryDir &dir)
    {
        const QString stub = dir.filePath("notice.sh");
        QFile file(stub);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // The stub writes its first argument with printf '%s', adding no newline, into notice.txt
        // beside itself, so the file can be compared exactly with the notice text.
        file.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/notice.txt\"\n");
        file.close();
        // Owner execute permission is needed because the child runs the stub as a program.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return stub;
    }
};

void tst_MkCrashDump::crashWritesDumpAndNotice_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("signalName");
    QTest::addColumn<QByteArray>("function");
    QTest::newRow("null pointer") << "null" << int(SIGSEGV) << QByteArray("SIGSEGV") << QByteArray("crashThroughNullPointer");
    QTest::newRow("abort") << "abort" << int(SIGABRT) << QByteArray("SIGABRT") << QByteArray("crashByAbort");
    QTest::newRow("uncaught exception") << "throw" << int(SIGABRT) << QByteArray("SIGABRT") << QByteArray("crashByUncaughtException");
}

void tst_MkCrashDump::crashWritesDumpAndNotice()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(QByteArray, signalName);
    QFETCH(QByteArray, function);
    QTemporaryDir dir;
    const QString stub = writeNoticeStub(dir);
    // An old dump is replaced.
    QFile old(dir.filePath("mk-crashchild.dmp"));
    // The dump is expected under the child program's name, mk-crashchild.dmp, in the given folder.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old dump");
    old.close();

    const ChildEnd end = runChild(mode, dir.path(), stub);
    // The layer must still let the child die by its original signal; an uncaught exception is
    // expected to end as SIGABRT.
    QVERIFY(end.signalled);
    QCOMPARE(end.signal, signal);

    const QByteArray dump = readAll(dir.filePath("mk-crashchild.dmp"));
    QVERIFY(!dump.contains("old dump"));
    // On failure the first 300 bytes of the dump are printed to show what was written instead.
    QVERIFY2(dump.contains("Signal: " + signalName), dump.left(300).constData());
    QVERIFY(dump.contains("Fault address: 0x"));
    QVERIFY(dump.contains("Time: 2"));
    QVERIFY2(dump.contains(function), dump.constData());
    QVERIFY(dump.contains("Memory map:\n"));
    // The memory map is expected to list the crash layer's own shared library.
    QVERIFY(dump.contains("libMkCrashDump.so"));
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("notice.txt"))),
             QString::fromUtf8(MkCrashDump::successText()));
    // Pins the success text to its exact wording, so any change to that text has to change this
    // test too.
    QCOMPARE(QString::fromUtf8(MkCrashDump::successText()),
             QStringLiteral("本程序遇到未处理的异常，MiniDump文件已经生成在程序的目录。"));
}

void tst_MkCrashDump::unwritableFolderGivesFailureText()
{
    QTemporaryDir dir;
    const QString stub = writeNoticeStub(dir);
    // A folder that does not exist cannot take the dump, whoever runs the test.
    const ChildEnd end = runChild("null", dir.filePath("missing"), stub);
    QVERIFY(end.signalled);
    QCOMPARE(end.signal, int(SIGSEGV));
    // When the dump cannot be written, the notice program is still run, with the failure text
    // instead of the success text.
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("notice.txt"))),
             QStringLiteral("本程序遇到未处理的异常，生成MiniDump文件失败。"));
}

void tst_MkCrashDump::endRestoresPreviousActions()
{
    struct sigaction before;
    // With a null new action, sigaction only reads the current one, to compare against later.
    sigaction(SIGSEGV, nullptr, &before);
    {
        // Constructing a layer installs its handlers; leaving the block destroys it.
        MkCrashDump layer;
        QVERIFY(MkCrashDump::isInstalled());
        struct sigaction during;
        sigaction(SIGSEGV, nullptr, &during);
        // SA_ONSTACK makes the handler run on an alternate signal stack, so a crash caused by
        // stack exhaustion can still be handled.
        QVERIFY(during.sa_flags & SA_ONSTACK);
        QVERIFY(during.sa_sigaction != before.sa_sigaction);
        // Without setDumpFolder, the dump path is expected to end in the running program's name
        // with .dmp.
        QVERIFY(QByteArray(MkCrashDump::dumpPath()).endsWith("/tst_MkCrashDump.dmp"));
        QVERIFY(QByteArray(MkCrashDump::noticeProgram()).endsWith("/z540-crashnotice"));
    }
    QVERIFY(!MkCrashDump::isInstalled());
    struct sigaction after;
    sigaction(SIGSEGV, nullptr, &after);
    // The handlers are compared as void pointers, since QCOMPARE cannot print function pointers;
    // the flags must also match the ones from before.
    QCOMPARE(reinterpret_cast<void *>(after.sa_sigaction), reinterpret_cast<void *>(before.sa_sigaction));
    QCOMPARE(after.sa_flags, before.sa_flags);
}

// The crash tests need no display, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_MkCrashDump)
#include "tst_MkCrashDump.moc"
