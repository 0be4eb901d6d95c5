/*
 * Static helpers for mark files. save serialises the manager into memory through QDataStream, then
 * writes the bytes through MkSafeFile with KeepAccess. Reading goes through measure (kind, size
 * and head of the file), then readAll, then check, which runs a check-only MkDocumentReader over
 * the whole content. refusal turns a reader's Refused or Damaged state into the message shown to
 * the operator. cannotRead wraps system error text with the native path.
 */
#include "MkDocumentFile.h"

#include "MkDocumentReader.h"
#include "MkLogging.h"
#include "MkShapeManager.h"
#include "MkSystemError.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

MK_LOGGING_CATEGORY(MkDocumentFile)

namespace {
// Stores reason only when a caller asked for one and returns false, so each check ends in a single
// return.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

QString MkDocumentFile::withSuffix(const QString &path)
{
    // Example: "job" becomes "job.sld", while "job.sld" comes back unchanged.
    return path.endsWith(QLatin1String(".sld"), Qt::CaseSensitive) ? path : path + QLatin1String(".sld");
}

void MkDocumentFile::setIo(const Io &value)
{
    MkSafeFile::setIo(value);
}

bool MkDocumentFile::serialise(MkShapeManager &manager, QByteArray *bytes)
{
    // No offsets and no error text: only the returned bool tells the caller.
    return serialise(manager, manager.storedItems(), bytes, nullptr);
}

bool MkDocumentFile::serialise(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items,
                               QByteArray *bytes, QVector<qint64> *offsets, QString *error)
{
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return fail(error, tr("the document could not be written to memory"));
    QDataStream stream(&buffer);
    manager.save(stream, items, offsets);
    // The stream's status is the only success test. A failure prefers the manager's own
    // saveProblem text and falls back to a generic one when that is empty.
    if (stream.status() == QDataStream::Ok)
        return true;
    const QString problem = manager.saveProblem();
    return fail(error, problem.isEmpty() ? tr("the document could not be written to memory") : problem);
}

bool MkDocumentFile::save(MkShapeManager &manager, const QString &target, QString *error)
{
    QByteArray bytes;
    // Short-circuit: nothing is written when serialising fails, so the target stays untouched.
    return serialise(manager, manager.storedItems(), &bytes, nullptr, error) && write(bytes, target, error);
}

bool MkDocumentFile::write(const QByteArray &bytes, const QString &target, QString *error,
                           const std::function<void()> &beforeReplace)
{
    // Both overloads pass KeepAccess and hand beforeReplace on unchanged, so whole and piecewise
    // writes behave alike.
    return MkSafeFile::write(target, bytes, error, MkSafeFile::KeepAccess, beforeReplace);
}

bool MkDocumentFile::write(const QByteArrayList &pieces, const QString &target, QString *error,
                           const std::function<void()> &beforeReplace)
{
    return MkSafeFile::write(target, pieces, error, MkSafeFile::KeepAccess, beforeReplace);
}

QString MkDocumentFile::cannotRead(const QString &path, const QString &reason)
{
    return tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool MkDocumentFile::measure(const QString &path, qint64 *size, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fail(error, cannotRead(path, tr("it does not exist")));
    if (info.isDir())
        return fail(error, cannotRead(path, tr("it is a folder")));
    // A FIFO, socket or device: reading one may never end.
    if (!info.isFile())
        return fail(error, cannotRead(path, tr("it is not a regular file")));
    // The size in MB is rounded up, so a file just over the limit never reads as equal to it:
    // MaxBytes + 1 bytes shows as 257 MB against 256.
    if (info.size() > MaxBytes) {
        const qint64 megabyte = 1024 * 1024;
        qCWarning(lcMk) << "refused" << path << "of" << info.size() << "bytes";
        return fail(error, tr("%1 is %2 MB, more than the %3 MB a mark file may take")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg((info.size() + megabyte - 1) / megabyte)
                                   .arg(MaxBytes / megabyte));
    }
    // The head is opened last, after the cheap file-info tests, so a missing, special or oversized
    // file is refused without being opened.
    if (!checkHead(path, error))
        return false;
    if (size)
        *size = info.size();
    return true;
}

bool MkDocumentFile::checkHead(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, cannotRead(path, MkSystemError::text(file.errorString())));
    QDataStream stream(&file);
    // Check-only and reading straight from the open file: nothing of the document is built to
    // weigh its head.
    MkDocumentReader reader(stream);
    reader.setCheckOnly(true);
    // An expired deadline: the header only.
    reader.step(QDeadlineTimer(0));
    const MkDocumentReader::State state = reader.state();
    if (state == MkDocumentReader::State::Refused || state == MkDocumentReader::State::Damaged) {
        qCWarning(lcMk) << "refused" << path << "by its head";
        return fail(error, refusal(path, reader));
    }
    // Long stored queues in the head: it is weighed once the file is read,
    // in the builder's slices.
    if (reader.itemCount() < 0)
        qCDebug(lcMk) << "the head of" << path << "is weighed once the file is read";
    return true;
}

bool MkDocumentFile::readAll(const QString &path, QByteArray *bytes, QString *error)
{
    // measure runs first, so a file it refuses is never read whole.
    if (!measure(path, nullptr, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, cannotRead(path, MkSystemError::text(file.errorString())));
    const QByteArray content = file.readAll();
    // The error state decides, not what read returned, so a partial read never reaches *bytes.
    if (file.error() != QFileDevice::NoError)
        return fail(error, cannotRead(path, MkSystemError::text(file.errorString())));
    *bytes = content;
    return true;
}

bool MkDocumentFile::read(const QString &path, QByteArray *bytes, QString *error)
{
    QByteArray content;
    // content goes to *bytes only after both readAll and check pass; on any refusal the caller's
    // buffer is left as it was.
    if (!readAll(path, &content, error) || !check(path, content, error))
        return false;
    *bytes = content;
    return true;
}

QString MkDocumentFile::refusal(const QString &path, const MkDocumentReader &reader)
{
    const QString name = QDir::toNativeSeparators(path);
    // Any state other than Refused gets the damaged text.
    if (reader.state() != MkDocumentReader::State::Refused)
        return tr("%1 is damaged or not a mark file").arg(name);
    // A fixed English locale makes the grouped numbers the same on every system, e.g. 1,500,000.
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    const qint64 count = reader.itemCount();
    // An item count over MaxItems is named first. Otherwise the refusal is for memory: the needed
    // size is rounded up to whole megabytes and the machine's memory rounded down.
    if (count > MkDocumentReader::MaxItems)
        return tr("%1 holds %2 items, more than the %3 a document may hold")
            .arg(name, numbers.toString(count), numbers.toString(MkDocumentReader::MaxItems));
    const qint64 megabyte = 1024 * 1024;
    return tr("%1 holds %2 items, which would need about %3 MB, more than a quarter of the %4 MB of this machine")
        .arg(name, numbers.toString(count), numbers.toString((reader.neededMemory() + megabyte - 1) / megabyte),
             numbers.toString(MkDocumentReader::machineMemory() / megabyte));
}

bool MkDocumentFile::check(const QString &path, const QByteArray &content, QString *error)
{
    // Records only, nothing kept; a document ends where its file ends.
    MkDocumentReader reader(content);
    reader.setCheckOnly(true);
    // Any state other than Ready after this full step is a refusal.
    reader.step();
    if (reader.state() != MkDocumentReader::State::Ready) {
        qCWarning(lcMk) << "refused" << path;
        return fail(error, refusal(path, reader));
    }
    return true;
}
