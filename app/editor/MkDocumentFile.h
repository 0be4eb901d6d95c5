#ifndef MKDOCUMENTFILE_H
#define MKDOCUMENTFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

#include "MkSafeFile.h"

class MkAbstractGraphicsItem;
class MkDocumentReader;
class MkShapeManager;

// Mark files (.sld): exactly the shape manager's document stream, nothing
// before or after it. A save never leaves a half-written file: the stream is
// made in memory and checked, then written by MkSafeFile, so that on any
// failure the target stays as it was. An open reads the file whole and
// checks it (MkDocumentReader) before the open document is touched, so that
// a damaged file never touches it. A file larger than MaxBytes is refused
// before it is read, and so is one whose head declares more items than its
// size can hold (damaged) or than a document may hold; one that is not a
// document stream from its first byte to its last (a file of zeros) is
// refused once read.
class MkDocumentFile
{
    Q_DECLARE_TR_FUNCTIONS(MkDocumentFile)

public:
    // The largest mark file that is read.
    static constexpr qint64 MaxBytes = 256 * 1024 * 1024;

    // The path with ".sld" appended unless its last four characters are
    // ".sld" (case-sensitive: "JOB.SLD" becomes "JOB.SLD.sld").
    static QString withSuffix(const QString &path);

    // Writes the document to target; false with the reason when it failed.
    static bool save(MkShapeManager &manager, const QString &target, QString *error = nullptr);
    // The whole file at path when it holds a document that loads; false
    // with the reason otherwise. Nothing of the file stays in any document.
    static bool read(const QString &path, QByteArray *bytes, QString *error = nullptr);
    // Whether the file at path may be read: it exists, is a file, is no
    // larger than MaxBytes and its head passes checkHead; its size in *size.
    static bool measure(const QString &path, qint64 *size, QString *error = nullptr);
    // Reads the head of the file at path (variable-text table, counter, item
    // count) and weighs its item count against the file's size and what a
    // document may hold, before the rest is read (MkDocumentReader). A head
    // whose stored queues take longer than one step is let through, to be
    // weighed once the file is read.
    static bool checkHead(const QString &path, QString *error = nullptr);
    // The reason given when the file at path could not be read.
    static QString cannotRead(const QString &path, const QString &reason);
    // Whether content, read from path, is one whole document.
    static bool check(const QString &path, const QByteArray &content, QString *error = nullptr);
    // The whole file at path, unchecked, when measure lets it be read.
    static bool readAll(const QString &path, QByteArray *bytes, QString *error = nullptr);
    // Why the document of path that reader read is refused or damaged.
    static QString refusal(const QString &path, const MkDocumentReader &reader);

    // The document's stream in memory; false when the stream failed.
    static bool serialise(MkShapeManager &manager, QByteArray *bytes);
    // The same with these items as the document's (in storedItems order);
    // *offsets receives where each item's record begins. False with the
    // reason when the stream failed (an item that would not open again).
    static bool serialise(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items, QByteArray *bytes,
                          QVector<qint64> *offsets, QString *error = nullptr);
    // The checked write of save (MkSafeFile::write), the bytes whole or in pieces.
    static bool write(const QByteArray &bytes, const QString &target, QString *error = nullptr,
                      const std::function<void()> &beforeReplace = {});
    static bool write(const QByteArrayList &pieces, const QString &target, QString *error = nullptr,
                      const std::function<void()> &beforeReplace = {});

    // Test seam of the write (MkSafeFile's).
    using Io = MkSafeFile::Io;
    static void setIo(const Io &io);

private:
    MkDocumentFile() = delete;
};

#endif // MKDOCUMENTFILE_H
