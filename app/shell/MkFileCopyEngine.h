#ifndef MKFILECOPYENGINE_H
#define MKFILECOPYENGINE_H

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
// folder tree.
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

    // Pastes each named entry of the source folder into the destination
    // folder; returns how many files and folders failed.
    int pasteItems(const QString &destinationFolder, const QString &sourceFolder, const QStringList &names,
                   int operation);
    // Copies one file to the destination or, when that exists, to the first
    // free numbered name beside it; with verify the copy is read back and
    // compared. False when nothing or no complete copy was made (a partial
    // file is removed).
    bool copyFile(const QString &destination, const QString &source, bool verify = false);
    // Streams the source's size() bytes into the destination; false on the
    // first read or write that falls short.
    bool copyData(QIODevice &source, QIODevice &destination);

    // The path itself when nothing is there, else the folder + base name (up
    // to the first dot) + n + "." + suffix (after the last dot) with the
    // first n from 1 that is free.
    static QString freeFileName(const QString &path);
    // The chunk that follows one of the given size that took elapsedMs:
    // unchanged from 90 to 110 ms, else scaled by 100 / elapsedMs within
    // 0.5 and 2 (0 ms doubles), and held within MinChunk and MaxChunk.
    static qint64 nextChunk(qint64 chunk, qint64 elapsedMs);

    // The path written last; empty when copyFile made nothing.
    QString lastDestination() const;

signals:
    void currentFileChanged(const QString &path);
    void progressChanged(int percent);

private:
    int pasteFolder(const QString &destination, const QString &source, int operation);
    int pasteFile(const QString &destination, const QString &source, int operation);
    bool openNewFile(QFile &file, const QString &wanted);
    static bool finishFile(QFile &file);
    static bool sameContent(const QString &first, const QString &second);
    // False, with a log line, when the areas forbid the paste.
    bool allowed(const QString &destination, const QString &source, int operation) const;

    QString written;
    const MkFileAreas *areas = nullptr;
};

#endif // MKFILECOPYENGINE_H
