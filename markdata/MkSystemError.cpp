/*
 * Maps system error numbers and texts to English wordings the program owns, which tr translates in
 * the MkSystemError context. The known table pairs each errno value with its wording; entries
 * marked noNumber hold Qt's socket error texts, which have no number and can only be matched by
 * text. Both text overloads look an error up in the table and return its translation, falling back
 * to strerror or to the given text. number works the other way, finding which errno a stored
 * reason mentions so that it can be worded again later.
 */
#include "MkSystemError.h"

#include <cerrno>
#include <cstring>

namespace {
// Marks table rows that have no errno; number skips them.
const int noNumber = -1;

// One table row: an errno value or noNumber, and the English wording, which is also the source
// text for translation.
struct Known
{
    int number;
    const char *wording;
};

// The errors a file, a folder or a device of the panel may report.
const Known known[] = {
    {ENOSPC, QT_TRANSLATE_NOOP("MkSystemError", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("MkSystemError", "Disk quota exceeded")},
    {EFBIG, QT_TRANSLATE_NOOP("MkSystemError", "File too large")},
    {EACCES, QT_TRANSLATE_NOOP("MkSystemError", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("MkSystemError", "Operation not permitted")},
    {EROFS, QT_TRANSLATE_NOOP("MkSystemError", "Read-only file system")},
    {ENOENT, QT_TRANSLATE_NOOP("MkSystemError", "No such file or directory")},
    {EEXIST, QT_TRANSLATE_NOOP("MkSystemError", "File exists")},
    {EISDIR, QT_TRANSLATE_NOOP("MkSystemError", "Is a directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("MkSystemError", "Not a directory")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("MkSystemError", "Directory not empty")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("MkSystemError", "File name too long")},
    {ELOOP, QT_TRANSLATE_NOOP("MkSystemError", "Too many levels of symbolic links")},
    {EXDEV, QT_TRANSLATE_NOOP("MkSystemError", "Invalid cross-device link")},
    {EIO, QT_TRANSLATE_NOOP("MkSystemError", "Input/output error")},
    {EBUSY, QT_TRANSLATE_NOOP("MkSystemError", "Device or resource busy")},
    {ENODEV, QT_TRANSLATE_NOOP("MkSystemError", "No such device")},
    {ENXIO, QT_TRANSLATE_NOOP("MkSystemError", "No such device or address")},
    {EMFILE, QT_TRANSLATE_NOOP("MkSystemError", "Too many open files")},
    {ENFILE, QT_TRANSLATE_NOOP("MkSystemError", "Too many open files in system")},
    {ENOMEM, QT_TRANSLATE_NOOP("MkSystemError", "Cannot allocate memory")},
    {EINVAL, QT_TRANSLATE_NOOP("MkSystemError", "Invalid argument")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("MkSystemError", "Connection timed out")},
    {ECONNREFUSED, QT_TRANSLATE_NOOP("MkSystemError", "Connection refused")},
    {EHOSTUNREACH, QT_TRANSLATE_NOOP("MkSystemError", "No route to host")},
    {ENETUNREACH, QT_TRANSLATE_NOOP("MkSystemError", "Network is unreachable")},
    {EADDRINUSE, QT_TRANSLATE_NOOP("MkSystemError", "Address already in use")},
    // Qt's own texts of socket errors.
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "The remote host closed the connection")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Network operation timed out")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Socket operation timed out")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Host unreachable")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Network unreachable")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Host not found")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "The bound address is already in use")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "The address is not available")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "The address is protected")},
    {noNumber, QT_TRANSLATE_NOOP("MkSystemError", "Network error")},
};
} // namespace

QString MkSystemError::text(int number)
{
    // The first row with this number wins; for a number not in the table, the C library's message
    // is returned, converted from the local 8-bit encoding.
    for (const Known &error : known) {
        if (error.number == number)
            return tr(error.wording);
    }
    return QString::fromLocal8Bit(std::strerror(number));
}

QString MkSystemError::text(const QString &systemText)
{
    for (const Known &error : known) {
        // A text matches a row either as the program's English wording or as the text strerror
        // gives for that row's number, which can differ from the wording; either way the
        // translated wording is returned.
        if (systemText == QLatin1String(error.wording)
            || (error.number != noNumber && systemText == QString::fromLocal8Bit(std::strerror(error.number))))
            return tr(error.wording);
    }
    // Texts the table does not know pass through unchanged.
    return systemText;
}

int MkSystemError::number(const QString &reason)
{
    int found = 0;
    int longest = 0;
    for (const Known &error : known) {
        // Rows without a number cannot yield one, so they are not searched.
        if (error.number == noNumber)
            continue;
        // Each number is tried in three forms: the English wording, its current translation and
        // strerror's text, so a reason stored in any of them is recognised.
        const QString wordings[] = {QLatin1String(error.wording), tr(error.wording),
                                    QString::fromLocal8Bit(std::strerror(error.number))};
        for (const QString &wording : wordings) {
            // The longest wording found wins, and only a strictly longer one replaces it: "Too
            // many open files in system" contains the wordings of both EMFILE and ENFILE, and
            // ENFILE's, the longer one, is kept.
            if (wording.size() > longest && reason.contains(wording)) {
                found = error.number;
                longest = wording.size();
            }
        }
    }
    // 0 when no wording of any numbered row occurs in reason.
    return found;
}
