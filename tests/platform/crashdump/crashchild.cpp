// mk-crashchild <null|abort|throw> <dump folder> <notice program>: crashes
// the way the mode says, with the crash layer installed as in the program.
#include "MkCrashDump.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>

MkCrashDump crashDump;

int *volatile nullTarget = nullptr;

extern "C" __attribute__((noinline)) void crashThroughNullPointer()
{
    *nullTarget = 42;
}

// Called through a pointer, so the frame's return address stays inside crashByAbort.
void (*volatile abortProgram)() = abort;

extern "C" __attribute__((noinline)) void crashByAbort()
{
    abortProgram();
}

__attribute__((noinline)) void crashByUncaughtException()
{
    throw std::runtime_error("not caught");
}

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    // No core file in the test folder.
    const struct rlimit none = { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);
    if (!MkCrashDump::setDumpFolder(argv[2]) || !MkCrashDump::setNoticeProgram(argv[3]))
        return 3;
    if (strcmp(argv[1], "null") == 0)
        crashThroughNullPointer();
    else if (strcmp(argv[1], "abort") == 0)
        crashByAbort();
    else if (strcmp(argv[1], "throw") == 0)
        crashByUncaughtException();
    return 0;
}
