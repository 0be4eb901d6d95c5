#include "MkDocumentFile.h"

#include "MkLogging.h"
#include "MkShapeManager.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

MK_LOGGING_CATEGORY(MkDocumentFile)

namespace {
MkDocumentFile::Io &io()
{
    static MkDocumentFile::Io installed;
    return installed;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Forces the file's bytes to the disk.
bool syncFile(QFile &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file)
    return true;
#endif
}

// Makes a rename in the folder durable; failures only cost durability.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder)
#endif
}
} // namespace

QString MkDocumentFile::withSuffix(const QString &path)
{
    return path.endsWith(QLatin1String(".sld"), Qt::CaseSensitive) ? path : path + QLatin1String(".sld");
}

void MkDocumentFile::setIo(const Io &value)
{
    io() = value;
}

bool MkDocumentFile::serialise(MkShapeManager &manager, QByteArray *bytes)
{
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&buffer);
    manager.save(stream);
    return stream.status() == QDataStream::Ok;
}

bool MkDocumentFile::save(MkShapeManager &manager, const QString &target, QString *error)
{
    QByteArray bytes;
    if (!serialise(manager, &bytes))
        return fail(error, tr("the document could not be written to memory"));
    return write(bytes, target, error);
}

bool MkDocumentFile::write(const QByteArray &bytes, const QString &target, QString *error)
{
    const QString folder = QFileInfo(target).absolutePath();
    const QString temporary = QDir(folder).filePath(QUuid::createUuid().toString());
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, tr("no file can be made in %1: %2").arg(QDir::toNativeSeparators(folder), file.errorString()));

    const qint64 written = io().write ? io().write(file, bytes) : file.write(bytes);
    bool ok = written == bytes.size() && file.flush() && syncFile(file);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) {
        const QString reason = file.errorString();
        QFile::remove(temporary);
        return fail(error, tr("writing failed: %1").arg(reason));
    }

    QFile check(temporary);
    QByteArray back;
    if (check.open(QIODevice::ReadOnly))
        back = io().readBack ? io().readBack(check) : check.readAll();
    check.close();
    if (back != bytes) {
        QFile::remove(temporary);
        return fail(error, tr("the written file does not read back as written"));
    }

    // rename replaces the target in one step; the old file stays until then.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return fail(error, tr("%1 cannot be replaced: %2").arg(QDir::toNativeSeparators(target), reason));
    }
    syncFolder(folder);
    return true;
}

bool MkDocumentFile::read(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists())
        return fail(error, tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), tr("it does not exist")));
    if (!info.isFile())
        return fail(error, tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), tr("it is a folder")));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

    // A scratch document reads the stream whole and keeps nothing of it.
    bool loads = false;
    {
        MkShapeManager scratch;
        QDataStream stream(content);
        loads = scratch.check(stream);
    }
    if (!loads) {
        qCWarning(lcMk) << "refused" << path;
        return fail(error, tr("%1 is damaged or not a mark file").arg(QDir::toNativeSeparators(path)));
    }
    *bytes = content;
    return true;
}
