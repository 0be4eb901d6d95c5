#ifndef MKSAFEFILE_H
#define MKSAFEFILE_H

#include "MkMarkDataManagerGlobal.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>

#include <functional>

class QFile;
class QIODevice;

// The one way the program replaces a file. The content goes to a temporary
// file beside the target (".<name>.z540-partial-XXXXXX"), unbuffered, every
// write checked; it is synced, read back and compared, and only then renamed
// over the target. On any failure the target stays exactly as it was, the
// temporary file goes, the reason is logged and handed to the caller. What
// must be on the disk before the target changes (a log line naming what it
// takes) goes there while the content is written: beforeReplace, run once
// the temporary file is synced, returns once it is.
// Temporary files left by an interrupted save are removed at the next save
// of the same file and by removeLeftovers at start-up.
class MKMARKDATAMANAGER_EXPORT MkSafeFile
{
    Q_DECLARE_TR_FUNCTIONS(MkSafeFile)

public:
    enum Access {
        KeepAccess, // an existing target's permissions, else the usual ones
        OwnerOnly   // readable and writable by the owner only (0600)
    };

    static bool write(const QString &target, const QByteArray &content, QString *error = nullptr,
                      Access access = KeepAccess, const std::function<void()> &beforeReplace = {});
    // The same, the content in pieces written one after the other (a large
    // file most of whose bytes another holds: nothing joins them first).
    static bool write(const QString &target, const QByteArrayList &pieces, QString *error = nullptr,
                      Access access = KeepAccess, const std::function<void()> &beforeReplace = {});

    // For serialisers that write into a device they are given (QSettings
    // formats): pushes the buffered bytes out now and says whether they all
    // went, which QSaveFile::commit does not check.
    static bool flush(QIODevice &device);

    // Inside beforeReplace: the temporary file that replaces the target
    // next (a stamp of it is the target's once renamed). Empty elsewhere.
    static QString replacement();
    // Inside beforeReplace: the target is not replaced after all; the write
    // fails with reason.
    static void refuseReplacement(const QString &reason);

    // Puts the folder's entries (a file renamed or begun in it) on the disk.
    static bool syncFolder(const QString &folder);

    // True for a name of the temporary-file pattern.
    static bool isTemporary(const QString &fileName);
    // Removes the temporary files of the pattern in folder (and below it
    // when recursive); returns how many went.
    static int removeLeftovers(const QString &folder, bool recursive = false);

    // Test seam: how the temporary file is written and read back, the
    // content given whole. A member left empty uses the file itself;
    // setIo({}) restores both.
    struct Io
    {
        std::function<qint64(QFile &file, const QByteArray &bytes)> write;
        std::function<QByteArray(QFile &file)> readBack;
    };
    static void setIo(const Io &io);

private:
    MkSafeFile() = delete;
};

#endif // MKSAFEFILE_H
