#ifndef MKDOCUMENTFILE_H
#define MKDOCUMENTFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class MkShapeManager;
class QFile;

// Mark files (.sld): exactly the shape manager's document stream, nothing
// before or after it. A save never leaves a half-written file: the stream is
// made in memory and checked, written to a temporary file beside the target,
// flushed, synced, read back and compared, and only then renamed over the
// target; on any failure the target stays as it was and the temporary file
// goes. An open reads the file whole and checks it in a scratch document
// first, so that a damaged file never touches the open document.
class MkDocumentFile
{
    Q_DECLARE_TR_FUNCTIONS(MkDocumentFile)

public:
    // The path with ".sld" appended unless its last four characters are
    // ".sld" (case-sensitive: "JOB.SLD" becomes "JOB.SLD.sld").
    static QString withSuffix(const QString &path);

    // Writes the document to target; false with the reason when it failed.
    static bool save(MkShapeManager &manager, const QString &target, QString *error = nullptr);
    // The whole file at path when it holds a document that loads; false
    // with the reason otherwise. Nothing of the file stays in any document.
    static bool read(const QString &path, QByteArray *bytes, QString *error = nullptr);

    // The document's stream in memory; false when the stream failed.
    static bool serialise(MkShapeManager &manager, QByteArray *bytes);
    // The temporary-file write, verify and rename of save.
    static bool write(const QByteArray &bytes, const QString &target, QString *error = nullptr);

    // Test seam: how the temporary file is written and read back. A member
    // left empty uses the file itself; setIo({}) restores both.
    struct Io
    {
        std::function<qint64(QFile &file, const QByteArray &bytes)> write;
        std::function<QByteArray(QFile &file)> readBack;
    };
    static void setIo(const Io &io);

private:
    MkDocumentFile() = delete;
};

#endif // MKDOCUMENTFILE_H
