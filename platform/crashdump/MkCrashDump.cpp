/*
 * Installs a handler for five fatal signals that writes a text crash record beside the program,
 * runs a helper program to tell the user, and then raises the signal again under the action that
 * was there before. installCrashFilter fills every path and name buffer, calls backtrace once and
 * sets up the alternate stack ahead of time, so onCrash only reads those buffers and makes plain
 * system calls. onCrash runs writeDump, then showNotice, then restorePrevious and raise. The
 * setters rewrite the same dumpFile and noticeFile buffers the handler reads, and installed keeps
 * install and restore from running twice.
 */
#include "MkCrashDump.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to execve so the notice program inherits the crashed process's environment.
extern char **environ;

// Everything the handler needs is prepared here at install: in a crashed
// process it may only call async-signal-safe functions.
namespace {

// Signals and SignalNames are parallel arrays: entry i of one names entry i of the other, and
// previous[i] holds the action replaced for Signals[i].
const int Signals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
const char *const SignalNames[] = { "SIGSEGV", "SIGBUS", "SIGILL", "SIGFPE", "SIGABRT" };
constexpr int SignalCount = sizeof(Signals) / sizeof(Signals[0]);
// Bounds every path buffer including its terminating zero, so the longest stored path is 4095
// bytes.
constexpr size_t PathSize = 4096;
// At most this many frames are recorded; a deeper stack loses its outermost frames.
constexpr int BacktraceDepth = 64;
// How long a notice may stay open before the crash goes on without it.
constexpr int NoticeWaitSeconds = 600;

// The helper's argument after a crash; successText and failureText return these same arrays.
const char Success[] = "本程序遇到未处理的异常，MiniDump文件已经生成在程序的目录。";
const char Failure[] = "本程序遇到未处理的异常，生成MiniDump文件失败。";

struct sigaction previous[SignalCount];
bool installed = false;
// Keeps this default when /proc/self/exe cannot be read; readProgramPath overwrites it only with a
// name of 1 to 255 bytes.
char programName[256] = "program";
// Its first byte is zero when the joined path would not fit; open then fails on the empty path and
// the dump counts as failed.
char dumpFile[PathSize];
// An empty path turns the notice off: showNotice returns at once.
char noticeFile[PathSize];
// A fixed 64 KiB stack for the handler, so a crash from stack overflow still has room to run it.
alignas(16) char alternateStack[64 * 1024];
// Set on the first entry into onCrash and never cleared, so only the first crash writes a dump.
volatile sig_atomic_t handling = 0;

// Counts bytes up to the terminating zero; the pointer must not be null.
size_t length(const char *text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

// Copies "folder/name" into target; false when it does not fit.
bool joinPath(char *target, const char *folder, const char *name)
{
    // For folder "/opt/app" (8 bytes) and name "app.dmp" (7) it needs 8 + 1 + 7 + 1 = 17 bytes,
    // the slash and the zero included.
    const size_t folderLength = length(folder);
    const size_t nameLength = length(name);
    if (folderLength + 1 + nameLength + 1 > PathSize)
        return false;
    memcpy(target, folder, folderLength);
    target[folderLength] = '/';
    // Copies the name's terminating zero as well.
    memcpy(target + folderLength + 1, name, nameLength + 1);
    return true;
}

// The program's folder and file name, from /proc/self/exe.
void readProgramPath(char *folder)
{
    char path[PathSize];
    // One byte is kept back because readlink writes no terminating zero.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // On failure the folder falls back to the working directory and programName keeps its default.
    if (n <= 0) {
        strcpy(folder, ".");
        return;
    }
    path[n] = '\0';
    char *slash = strrchr(path, '/');
    if (!slash) {
        strcpy(folder, ".");
        return;
    }
    *slash = '\0';
    // A name too long for programName leaves the default in place; the folder is still taken.
    const size_t nameLength = length(slash + 1);
    if (nameLength > 0 && nameLength < sizeof(programName))
        memcpy(programName, slash + 1, nameLength + 1);
    // An executable directly under the root, such as "/app", leaves path empty after the cut,
    // hence "/".
    strcpy(folder, path[0] ? path : "/");
}

// Writes to one descriptor with plain write calls and no heap. The first failed write sets ok to
// false, and every later call then writes nothing, so the caller checks ok once at the end.
class Writer
{
public:
    explicit Writer(int fd) : fd(fd) {}

    void text(const char *s) { bytes(s, length(s)); }

    void bytes(const char *s, size_t n)
    {
        // Loops because write may take fewer bytes than asked. EINTR retries; any other negative
        // result, or zero, stops the writer for good.
        while (ok && n > 0) {
            const ssize_t written = write(fd, s, n);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                ok = false;
                return;
            }
            s += written;
            n -= size_t(written);
        }
    }

    // Builds the digits least significant first, pads them with zeros up to width, then reverses.
    // Example: 7 with width 2 gives "70", reversed to "07"; a value already wider than width is
    // never cut. width must stay under 24.
    void number(unsigned long value, int width = 0)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (n < width)
            digits[n++] = '0';
        char out[24];
        for (int i = 0; i < n; ++i)
            out[i] = digits[n - 1 - i];
        bytes(out, size_t(n));
    }

    // Prints from the top nibble down and skips leading zero nibbles; shift == 0 forces one digit,
    // so 0 prints as "0x0" and 0x1f0 as "0x1f0".
    void hex(unsigned long value)
    {
        char out[2 + 2 * sizeof(value)];
        out[0] = '0';
        out[1] = 'x';
        int n = 2;
        bool started = false;
        for (int shift = int(8 * sizeof(value)) - 4; shift >= 0; shift -= 4) {
            const unsigned digit = (value >> shift) & 0xf;
            if (digit || started || shift == 0) {
                out[n++] = "0123456789abcdef"[digit];
                started = true;
            }
        }
        bytes(out, size_t(n));
    }

    // Seconds since the epoch as "yyyy-MM-dd hh:mm:ss UTC".
    void utcTime(long seconds)
    {
        // Splits into whole days and seconds of the day; a negative remainder is moved into the
        // previous day so rest stays within 0..86399.
        long days = seconds / 86400;
        long rest = seconds % 86400;
        if (rest < 0) {
            rest += 86400;
            --days;
        }
        // Civil date from days since 1970-01-01 (proleptic Gregorian).
        days += 719468;
        // Traced for seconds 0: days becomes 719468, era 4, dayOfEra 135080, yearOfEra 369,
        // dayOfYear 306, mp 10, day 1, month 1, year 1970, giving 1970-01-01.
        const long era = (days >= 0 ? days : days - 146096) / 146097;
        const long dayOfEra = days - era * 146097;
        const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const long mp = (5 * dayOfYear + 2) / 153;
        const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
        const long month = mp < 10 ? mp + 3 : mp - 9;
        const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        number(unsigned(year), 4);
        text("-");
        number(unsigned(month), 2);
        text("-");
        number(unsigned(day), 2);
        text(" ");
        number(unsigned(rest / 3600), 2);
        text(":");
        number(unsigned(rest / 60 % 60), 2);
        text(":");
        number(unsigned(rest % 60), 2);
        text(" UTC");
    }

    int fd;
    bool ok = true;
};

// Streams a file into the writer in 4 KiB reads. An unopenable file leaves a note in the dump
// instead, and a read error ends the copy without a note.
void copyFile(Writer &out, const char *path)
{
    const int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        out.text("(cannot read ");
        out.text(path);
        out.text(")\n");
        return;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.bytes(buffer, size_t(n));
    }
    close(in);
}

const char *signalName(int sig)
{
    for (int i = 0; i < SignalCount; ++i) {
        if (Signals[i] == sig)
            return SignalNames[i];
    }
    return "signal";
}

// Writes the header lines, then the backtrace, then the memory map. Returns true only when every
// Writer call and the close succeeded.
bool writeDump(int sig, const siginfo_t *info)
{
    // O_TRUNC replaces the dump from any earlier crash.
    const int fd = open(dumpFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    Writer out(fd);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);

    out.text("Program: ");
    out.text(programName);
    out.text("\nTime: ");
    out.utcTime(long(now.tv_sec));
    out.text("\nSignal: ");
    out.text(signalName(sig));
    out.text(" (");
    out.number(unsigned(sig));
    out.text(")\nFault address: ");
    // info may be null; the address then prints as 0x0.
    out.hex(info ? reinterpret_cast<unsigned long>(info->si_addr) : 0ul);
    out.text("\nProcess: ");
    out.number(unsigned(getpid()));
    out.text("\n\nBacktrace:\n");
    // backtrace_symbols_fd writes to fd itself, not through Writer, so its failures do not reach
    // ok; it is skipped once a header write has failed.
    if (out.ok) {
        void *frames[BacktraceDepth];
        // The frames include this handler's own frames above the faulting one.
        const int count = backtrace(frames, BacktraceDepth);
        backtrace_symbols_fd(frames, count, fd);
    }
    out.text("\nMemory map:\n");
    copyFile(out, "/proc/self/maps");
    const bool closed = close(fd) == 0;
    return out.ok && closed;
}

// Forks and execs the helper with the text as argv[1], then polls waitpid every 50 ms for up to
// NoticeWaitSeconds. Returns at once when noticeFile is empty or fork fails.
void showNotice(bool written)
{
    if (!noticeFile[0])
        return;
    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        // argv[0] is the helper's own path; const_cast is there only because execve takes char
        // *const [].
        char *const argv[] = { noticeFile, const_cast<char *>(written ? Success : Failure), nullptr };
        execve(noticeFile, argv, environ);
        // _exit rather than exit, so a failed exec runs no atexit handlers and flushes no stdio
        // buffers copied from the crashed parent.
        _exit(127);
    }
    // Like a modal box: the program ends once the notice is closed.
    const struct timespec tick = { 0, 50 * 1000 * 1000 };
    // 600 × 20 ticks of 50 ms is ten minutes; after that the parent goes on and the helper is left
    // running.
    for (int i = 0; i < NoticeWaitSeconds * 20; ++i) {
        const pid_t done = waitpid(child, nullptr, WNOHANG);
        // A waitpid error other than EINTR, such as ECHILD, also ends the wait.
        if (done == child || (done < 0 && errno != EINTR))
            return;
        nanosleep(&tick, nullptr);
    }
}

// Puts back only the action saved for this signal; the other four keep onCrash.
void restorePrevious(int sig)
{
    for (int i = 0; i < SignalCount; ++i) {
        if (Signals[i] == sig)
            sigaction(sig, &previous[i], nullptr);
    }
}

// Runs on the alternate stack with the crashing signal blocked, since SA_NODEFER is not set.
void onCrash(int sig, siginfo_t *info, void *)
{
    // A second crash while recording the first (or in another thread) only
    // ends the process the way the first one does.
    if (!handling) {
        // Set before anything else, so a fault inside writeDump or showNotice goes straight to the
        // raise below.
        handling = 1;
        // The path goes to stderr before the dump is written, so it is known even if writing the
        // dump crashes.
        const char intro[] = "Crash recorded in ";
        (void)!write(STDERR_FILENO, intro, sizeof(intro) - 1);
        (void)!write(STDERR_FILENO, dumpFile, length(dumpFile));
        (void)!write(STDERR_FILENO, "\n", 1);
        showNotice(writeDump(sig, info));
    }
    // The previous action must be back before the signal is unblocked and raised, or raise would
    // enter onCrash again.
    restorePrevious(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // The signal stays blocked while its handler runs; unblocking it lets raise deliver it now
    // rather than after the handler returns.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    // A previous action that returns: a fault then recurs under it.
}

} // namespace

// Installs the handlers; a second instance finds installed set and changes nothing.
MkCrashDump::MkCrashDump()
{
    installCrashFilter();
}

MkCrashDump::~MkCrashDump()
{
    // Puts back the actions saved at install, if the handlers are still installed.
    restoreCrashFilter();
}

void MkCrashDump::installCrashFilter()
{
    if (installed)
        return;
    char folder[PathSize];
    readProgramPath(folder);
    // Room for a 255-byte name plus ".dmp" and its zero; the second memcpy copies that zero too.
    char name[sizeof(programName) + 8];
    memcpy(name, programName, length(programName));
    memcpy(name + length(programName), ".dmp", 5);
    if (!joinPath(dumpFile, folder, name))
        dumpFile[0] = '\0';
    // The default helper lies beside the program; an empty noticeFile means no notice.
    if (!joinPath(noticeFile, folder, "z540-crashnotice"))
        noticeFile[0] = '\0';

    // The first backtrace loads the unwinder; a crash must not be the first.
    void *frames[4];
    backtrace(frames, 4);

    stack_t stack;
    memset(&stack, 0, sizeof(stack));
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    // Registers the stack for the calling thread; SA_ONSTACK below makes the handler run on it.
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = onCrash;
    // SA_SIGINFO supplies the fault address. There is no SA_RESETHAND, since onCrash puts the
    // previous action back itself.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // previous[i] receives the action that was replaced, for restorePrevious and
    // restoreCrashFilter.
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &action, &previous[i]);
    installed = true;
}

void MkCrashDump::restoreCrashFilter()
{
    if (!installed)
        return;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &previous[i], nullptr);
    installed = false;
}

bool MkCrashDump::setDumpFolder(const char *folder)
{
    // Builds "<folder>/<program>.dmp". A null, empty or too long folder leaves dumpFile unchanged
    // and returns false; the folder is not checked to exist.
    char name[sizeof(programName) + 8];
    memcpy(name, programName, length(programName));
    memcpy(name + length(programName), ".dmp", 5);
    char path[PathSize];
    if (!folder || !folder[0] || !joinPath(path, folder, name))
        return false;
    // Copied in only after the join succeeded, so a refused folder never leaves part of a path for
    // the handler.
    memcpy(dumpFile, path, length(path) + 1);
    return true;
}

bool MkCrashDump::setNoticeProgram(const char *path)
{
    // An empty path is accepted and turns the notice off.
    if (!path || length(path) >= PathSize)
        return false;
    memcpy(noticeFile, path, length(path) + 1);
    return true;
}

const char *MkCrashDump::dumpPath()
{
    // Points at the buffer the handler reads; its contents change with setDumpFolder.
    return dumpFile;
}

const char *MkCrashDump::noticeProgram()
{
    return noticeFile;
}

bool MkCrashDump::isInstalled()
{
    return installed;
}

const char *MkCrashDump::successText()
{
    return Success;
}

const char *MkCrashDump::failureText()
{
    return Failure;
}
