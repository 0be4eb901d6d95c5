#ifndef MKFULLDISK_H
#define MKFULLDISK_H

#include "MkDocumentFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

// A write seam under which every write of the file named fails as on a
// full disk (ENOSPC); every other file is written:
//     MkDocumentFile::setIo(mkFullDiskFor(QStringLiteral("job.sld")));
inline MkDocumentFile::Io mkFullDiskFor(const QString &fileName)
{
    MkDocumentFile::Io io;
    // A safe write goes to ".<name>.z540-partial-..." beside its target.
    const QString temporary = QLatin1Char('.') + fileName + QLatin1Char('.');
    io.write = [temporary](QFile &file, const QByteArray &bytes) -> qint64 {
        const QString writing = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
        if (!QFileInfo(writing).fileName().startsWith(temporary))
            return file.write(bytes);
        errno = ENOSPC;
        return qint64(-1);
    };
    return io;
}

// A write seam under which every write of the file named fails with that
// error (a full disk unless told), for a writer that writes its file in
// place (the file manager's copies); every other file is written:
//     MkFileCopyEngine::setIo(mkFailingWritesFor(QStringLiteral("a.sld"), EROFS));
inline MkSafeFile::Io mkFailingWritesFor(const QString &fileName, int error = ENOSPC)
{
    MkSafeFile::Io io;
    io.write = [fileName, error](QFile &file, const QByteArray &bytes) -> qint64 {
        if (QFileInfo(file.fileName()).fileName() != fileName)
            return file.write(bytes);
        errno = error;
        return qint64(-1);
    };
    return io;
}

#endif // MKFULLDISK_H
