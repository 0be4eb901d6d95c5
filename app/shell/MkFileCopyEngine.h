#ifndef MKFILECOPYENGINE_H
#define MKFILECOPYENGINE_H

#include "MkSafeFile.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QStringList>

class MkFileAreas;
class QFile;
class QIODevice;

// Copies or moves files and folder trees for the file manager's "Paste", in
// the GUI thread: data goes in chunks sized to take about 100 ms each, and
// the event loop runs between chunks so that the progress shows. A move
// removes a source only after its copy was written, synced and read back
// equal; whatever fails keeps its source, is logged and counted. Given file
// areas, it writes and removes only where they allow, at every level of a
// folder tree. Each failure keeps its reason in words, the system's own in
// the interface's language (a full disk, a read-only drive, a file-size
// limit, a source gone), for the screen.
class MkFileCopyEngine : public QObject
{
    Q_OBJECT

public:
    enum Operation { Copy = 0, Move = 1 };

    // Each file starts with this chunk; the chunk then stays within the bounds.
    static constexpr qint64 FirstChunk = 1024 * 1024;
    static constexpr qint64 MinChunk = 64 * 1024;
    static constexpr qint64 MaxChunk = 64 * 1024 * 1024;

    explicit MkFileCopyEngine(QObject *parent = nullptr);

    // The areas every paste keeps to (not owned); none: no limits.
    void setAreas(const MkFileAreas *areas);

    // One file or folder that was not pasted, and why.
    struct Failure
    {
        QString path;
        QString reason;
    };

    // Pastes each named entry of the source folder into the destination
    // folder; returns how many files and folders failed (failures() says
    // which and why).
    int pasteItems(const QString &destinationFolder, const QString &sourceFolder, const QStringList &names,
                   int operation);
    // The failures of the last pasteItems or copyFile, in order.
    QList<Failure> failures() const;
    // Copies one file to the destination or, when that exists, to the first
    // free numbered name beside it; with verify the copy is read back and
    // compared. False when nothing or no complete copy was made (a partial
    // file is removed).
    bool copyFile(const QString &destination, const QString &source, bool verify = false);
    // Streams the source's size() bytes into the destination; false on the
    // first read or write that falls short, with its reason in *reason.
    bool copyData(QIODevice &source, QIODevice &destination, QString *reason = nullptr);

    // The path itself when nothing is there, else the folder + base name (up
    // to the first dot) + n + "." + suffix (after the last dot) with the
    // first n from 1 that is free.
    static QString freeFileName(const QString &path);
    // The name a file renamed to typed takes: typed itself when it ends in
    // the old name's suffix (".sld", in any case) or the old name has none,
    // else typed with the old suffix added ("qr2" and "qr2.txt" for qr.sld
    // give "qr2.sld" and "qr2.txt.sld"), so that a file stays in the lists
    // of its kind.
    static QString keptSuffixName(const QString &oldName, const QString &typed);
    // The chunk that follows one of the given size that took elapsedMs:
    // unchanged from 90 to 110 ms, else scaled by 100 / elapsedMs within
    // 0.5 and 2 (0 ms doubles), and held within MinChunk and MaxChunk.
    static qint64 nextChunk(qint64 chunk, qint64 elapsedMs);

    // The path written last; empty when copyFile made nothing.
    QString lastDestination() const;

    // Test seam: how the copy's data is written (MkSafeFile's kind of seam,
    // its write only). setIo({}) writes to the file itself.
    static void setIo(const MkSafeFile::Io &io);

signals:
    void currentFileChanged(const QString &path);
    void progressChanged(int percent);

private:
    int pasteFolder(const QString &destination, const QString &source, int operation);
    int pasteFile(const QString &destination, const QString &source, int operation);
    bool openNewFile(QFile &file, const QString &wanted);
    static bool finishFile(QFile &file, QString *reason);
    // Counts one failure with its reason (logged as well).
    int fail(const QString &path, const QString &reason);
    static bool sameContent(const QString &first, const QString &second);
    // Why the areas forbid the paste; empty when they allow it.
    QString forbidden(const QString &destination, const QString &source, int operation) const;

    bool copyInto(const QString &destination, const QString &source, bool verify);
    int pasteEntries(const QString &destinationFolder, const QString &sourceFolder, const QStringList &names,
                     int operation);

    QString written;
    QList<Failure> failed;
    const MkFileAreas *areas = nullptr;
};

#endif // MKFILECOPYENGINE_H
