#ifndef MKCRASHDUMP_H
#define MKCRASHDUMP_H

#include <csignal>

// Records a crash of the program. The one instance is a global object of the
// program: its construction, when the program loads, installs handlers for
// SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (uncaught exceptions and fatal
// messages end in abort) on an alternate signal stack, keeping the previous
// actions; its destruction puts them back.
//
// A crash writes "<program>.dmp" into the dump folder (the program's own
// folder unless set): the time, the signal, the fault address, the
// symbolised backtrace and the memory map, with async-signal-safe calls
// only. It then runs the notice program with the success or failure text,
// waits for it to close, and raises the signal again under the previous
// action, so the system's core policy still applies.
//     MkCrashDump crashDump;   // at namespace scope in the program's main.cpp
class MkCrashDump
{
public:
    MkCrashDump();
    ~MkCrashDump();
    MkCrashDump(const MkCrashDump &) = delete;
    MkCrashDump &operator=(const MkCrashDump &) = delete;

    // Where the dump goes; the program's folder by default. Paths longer
    // than the layer keeps (4095 bytes) are refused: false.
    static bool setDumpFolder(const char *folder);
    // The program that shows the notice; "z540-crashnotice" beside the
    // program by default. It is run with the notice text as its one argument.
    static bool setNoticeProgram(const char *path);
    static const char *dumpPath();
    static const char *noticeProgram();
    static bool isInstalled();

    // The two notice texts.
    static const char *successText();
    static const char *failureText();

private:
    void installCrashFilter();
    void restoreCrashFilter();
};

#endif // MKCRASHDUMP_H
