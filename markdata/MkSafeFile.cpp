#include "MkSafeFile.h"

#include "MkLogging.h"
#include "MkSystemError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

MK_LOGGING_CATEGORY(MkSafeFile)

namespace {
// The temporary file a write is about to rename, on the thread writing it.
thread_local QString currentReplacement;
thread_local QString replacementRefused;

const QLatin1String marker(".z540-partial-");
const int suffixLength = 6;

MkSafeFile::Io &io()
{
    static MkSafeFile::Io installed;
    return installed;
}

bool fail(const QString &target, QString *error, const QString &reason)
{
    qCWarning(lcMk).noquote() << "cannot save" << QDir::toNativeSeparators(target) << "-" << reason;
    if (error)
        *error = reason;
    return false;
}

QString systemError()
{
    return MkSystemError::text(errno);
}

QString randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < suffixLength; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

QString temporaryPrefix(const QString &name)
{
    return QLatin1Char('.') + name + marker;
}

// Temporary files an interrupted save of target left beside it. Looked for
// at the first save of each file in a run: a save of this run that fails
// removes its own, so the folder need not be listed at every save.
void removeOwnLeftovers(QDir folder, const QString &name)
{
    static QMutex mutex;
    static QSet<QString> looked;
    {
        const QMutexLocker lock(&mutex);
        if (looked.contains(folder.filePath(name)))
            return;
        looked.insert(folder.filePath(name));
    }
    const QStringList left = folder.entryList({temporaryPrefix(name) + QLatin1Char('*')},
                                              QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : left) {
        if (MkSafeFile::isTemporary(file) && folder.remove(file))
            qCInfo(lcMk) << "removed the temporary file of an interrupted save:" << folder.filePath(file);
    }
}
// Whether the file holds the pieces one after the other and nothing more,
// compared a piece of the file at a time so that a large file is not held
// twice.
bool readsBackAs(const QString &path, const QByteArrayList &pieces)
{
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly))
        return false;
    if (io().readBack)
        return io().readBack(check) == pieces.join();
    qint64 size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    constexpr qint64 Chunk = 1 << 20;
    QByteArray chunk(int(qMin<qint64>(Chunk, size) + 1), Qt::Uninitialized);
    // Where the next byte read is expected: this piece, at this offset.
    int piece = 0;
    qint64 offset = 0;
    qint64 at = 0;
    for (;;) {
        const qint64 got = check.read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            return at == size;
        if (at + got > size)
            return false;
        for (qint64 compared = 0; compared < got;) {
            while (offset == pieces.at(piece).size()) {
                ++piece;
                offset = 0;
            }
            const qint64 n = qMin(got - compared, qint64(pieces.at(piece).size()) - offset);
            if (std::memcmp(chunk.constData() + compared, pieces.at(piece).constData() + offset, size_t(n)) != 0)
                return false;
            compared += n;
            offset += n;
        }
        at += got;
    }
}

// readsBackAs of size bytes: a large file in a thread of its own, while
// the caller goes on (a small one, or one no thread can be started for,
// when the result is asked).
std::future<bool> compareBeside(const QString &path, const QByteArrayList &pieces, qint64 size)
{
    constexpr qint64 BesideFrom = 1 << 20;
    const auto compare = [&path, &pieces] { return readsBackAs(path, pieces); };
    if (size >= BesideFrom) {
        try {
            return std::async(std::launch::async, compare);
        } catch (const std::system_error &) {
        }
    }
    return std::async(std::launch::deferred, compare);
}

// Writes the pieces one after the other; the bytes written, or -1.
qint64 writePieces(QFile &file, const QByteArrayList &pieces)
{
    if (io().write)
        return io().write(file, pieces.join());
    qint64 written = 0;
    for (const QByteArray &piece : pieces) {
        const qint64 n = file.write(piece);
        if (n < 0)
            return -1;
        written += n;
        if (n != piece.size())
            break;
    }
    return written;
}
} // namespace

void MkSafeFile::setIo(const Io &value)
{
    io() = value;
}

bool MkSafeFile::isTemporary(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.z540-partial-[A-Za-z0-9]{%1}$").arg(suffixLength));
    return pattern.match(fileName).hasMatch();
}

int MkSafeFile::removeLeftovers(const QString &folder, bool recursive)
{
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral(".*") + marker + QLatin1Char('*')},
                    QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isTemporary(it.fileName()) && QFile::remove(path)) {
            qCInfo(lcMk) << "removed the temporary file of an interrupted save:" << path;
            ++removed;
        }
    }
    return removed;
}

bool MkSafeFile::flush(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file)
        return true;
    if (!file->flush() || file->error() != QFileDevice::NoError) {
        qCWarning(lcMk) << "cannot write" << file->fileName() << file->errorString();
        return false;
    }
    return true;
}

bool MkSafeFile::write(const QString &path, const QByteArray &content, QString *error, Access access,
                       const std::function<void()> &beforeReplace)
{
    return write(path, QByteArrayList{content}, error, access, beforeReplace);
}

bool MkSafeFile::write(const QString &path, const QByteArrayList &pieces, QString *error, Access access,
                       const std::function<void()> &beforeReplace)
{
    // A link stays a link: the file it leads to is replaced.
    const QString resolved = QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : QString();
    const QString target = resolved.isEmpty() ? path : resolved;
    const QFileInfo info(target);
    const QString folderPath = info.absolutePath();
    QDir folder(folderPath);
    if (info.isDir())
        return fail(target, error, tr("%1 cannot be replaced: %2").arg(QDir::toNativeSeparators(target), tr("it is a folder")));
    removeOwnLeftovers(folder, info.fileName());

    mode_t mode = 0666; // less the umask
    struct stat existing;
    if (access == OwnerOnly)
        mode = 0600;
    else if (::stat(QFile::encodeName(target).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;

    QString temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = folder.filePath(temporaryPrefix(info.fileName()) + randomSuffix());
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(target, error, tr("no file can be made in %1: %2").arg(QDir::toNativeSeparators(folderPath), systemError()));
    // The creation mode went through the umask; an existing file's or the
    // owner-only mode is set as it is.
    if (mode != 0666)
        ::fchmod(fd, mode);

    QFile file;
    bool ok = file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    if (!ok)
        ::close(fd);
    qint64 size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    const qint64 written = ok ? writePieces(file, pieces) : -1;
    ok = ok && written == size && file.error() == QFileDevice::NoError;
    // Read back and compared while the bytes go to the disk: a read gives
    // the same bytes before the sync as after it, and the target changes
    // only once both are done.
    std::future<bool> readBack;
    if (ok)
        readBack = compareBeside(temporary, pieces, size);
    ok = ok && ::fsync(file.handle()) == 0;
    const QString reason = file.error() != QFileDevice::NoError ? MkSystemError::text(file.errorString())
                           : written >= 0 && written != size ? tr("only %1 of %2 bytes were written").arg(written).arg(size)
                                                             : systemError();
    file.close();
    if (!ok) {
        // A comparison under way ends first; one not begun never runs.
        readBack = std::future<bool>();
        QFile::remove(temporary);
        return fail(target, error, tr("writing failed: %1").arg(reason));
    }

    if (beforeReplace) {
        currentReplacement = temporary;
        replacementRefused.clear();
        beforeReplace();
        currentReplacement.clear();
        if (!replacementRefused.isEmpty()) {
            readBack = std::future<bool>();
            QFile::remove(temporary);
            const QString reason = replacementRefused;
            replacementRefused.clear();
            return fail(target, error, reason);
        }
    }
    if (!readBack.get()) {
        QFile::remove(temporary);
        return fail(target, error, tr("the written file does not read back as written"));
    }

    // rename replaces the target in one step; the old file stays until then.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemError();
        QFile::remove(temporary);
        return fail(target, error, tr("%1 cannot be replaced: %2").arg(QDir::toNativeSeparators(target), reason));
    }
    // Failures here only cost durability.
    syncFolder(folderPath);
    return true;
}

QString MkSafeFile::replacement()
{
    return currentReplacement;
}

void MkSafeFile::refuseReplacement(const QString &reason)
{
    replacementRefused = reason.isEmpty() ? QStringLiteral("refused") : reason;
}

bool MkSafeFile::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
