/*
 * Carries out the file manager's paste and single-file copies. pasteItems clears the failure list
 * and hands the names to pasteEntries, which checks each name, skips protected entries and asks
 * forbidden about the areas. Folders then go to pasteFolder and files to pasteFile, and
 * pasteFolder calls pasteEntries again, so the checks hold at every depth. Every file goes through
 * copyInto: openNewFile takes a name nobody holds, copyData streams the bytes in timed chunks and
 * finishFile flushes and syncs. The size and, for a move, the content are then checked before the
 * source goes. Failures collect in failed through fail, and written holds the last complete copy.
 */
#include "MkFileCopyEngine.h"

#include "MkClock.h"
#include "MkFileAreas.h"
#include "MkLogging.h"
#include "MkSystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

MK_LOGGING_CATEGORY(MkFileCopyEngine)

namespace {
qint64 nowMs()
{
    return MkClock::now().toMSecsSinceEpoch();
}

// Something is there, a dangling link included.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// One seam shared by every engine: setIo replaces it, and copyData uses its write only when it is
// set and the destination is a QFile.
MkSafeFile::Io &copyIo()
{
    static MkSafeFile::Io installed;
    return installed;
}

// A file's failed operation in words: Qt's error text, else the errno of
// the call that failed (a seam sets only that).
QString fileError(const QFileDevice &file, int error)
{
    if (file.error() != QFileDevice::NoError)
        return MkSystemError::text(file.errorString());
    return MkSystemError::text(error != 0 ? error : EIO);
}
} // namespace

void MkFileCopyEngine::setIo(const MkSafeFile::Io &io)
{
    copyIo() = io;
}

QList<MkFileCopyEngine::Failure> MkFileCopyEngine::failures() const
{
    return failed;
}

// Returns 1 so callers can add it to a failure count; only pasteItems and copyFile clear the list,
// so failures from nested folders add up.
int MkFileCopyEngine::fail(const QString &path, const QString &reason)
{
    qCWarning(lcMk).noquote() << "not pasted:" << path << "-" << reason;
    failed.append({path, reason});
    return 1;
}

MkFileCopyEngine::MkFileCopyEngine(QObject *parent)
    : QObject(parent)
{
}

void MkFileCopyEngine::setAreas(const MkFileAreas *value)
{
    areas = value;
}

// The first refusal met is reported. The destination's folder must be writable, and for a move so
// must the source's folder, since the source is removed from it; then the source must be one that
// may be pasted.
QString MkFileCopyEngine::forbidden(const QString &destination, const QString &source, int operation) const
{
    if (!areas)
        return QString();
    const QString into = QFileInfo(destination).path();
    if (!areas->mayWriteIn(into))
        return tr("nothing may be written in %1").arg(into);
    if (operation == Move && !areas->mayWriteIn(QFileInfo(source).path()))
        return tr("nothing may be removed from %1").arg(QFileInfo(source).path());
    if (!areas->mayPaste(source))
        return tr("only font files are imported");
    return QString();
}

QString MkFileCopyEngine::lastDestination() const
{
    return written;
}

QString MkFileCopyEngine::freeFileName(const QString &path)
{
    if (!occupied(path))
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Example: with "scan.v2.png" taken, the base is "scan" and the suffix "png", so "scan1.png",
    // "scan2.png" and on are tried until one is free.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const int lastDot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = lastDot < 0 ? QString() : name.mid(lastDot + 1);
    const QString folder = info.path();
    for (qint64 n = 1;; ++n) {
        const QString candidate = folder + QLatin1Char('/') + base + QString::number(n) + QLatin1Char('.') + suffix;
        if (!occupied(candidate))
            return candidate;
    }
}

qint64 MkFileCopyEngine::nextChunk(qint64 chunk, qint64 elapsedMs)
{
    if (elapsedMs >= 90 && elapsedMs <= 110)
        return std::clamp(chunk, MinChunk, MaxChunk);
    // Example: 1 MiB in 200 ms scales by 0.5 to 512 KiB; 1 MiB in 25 ms would scale by 4, held to
    // 2, so 2 MiB.
    const double factor = elapsedMs <= 0 ? 2.0 : std::clamp(100.0 / double(elapsedMs), 0.5, 2.0);
    return std::clamp(qint64(double(chunk) * factor), MinChunk, MaxChunk);
}

QString MkFileCopyEngine::keptSuffixName(const QString &oldName, const QString &typed)
{
    const int dot = oldName.lastIndexOf(QLatin1Char('.'));
    // A name without a suffix, or one that only begins with a dot.
    if (dot <= 0 || dot == oldName.size() - 1)
        return typed;
    // The suffix keeps its dot, so qr.sld gives ".sld", and a typed "QR2.SLD" stays as it is
    // because the match ignores case.
    const QString suffix = oldName.mid(dot);
    return typed.endsWith(suffix, Qt::CaseInsensitive) ? typed : typed + suffix;
}

int MkFileCopyEngine::pasteItems(const QString &destinationFolder, const QString &sourceFolder,
                                 const QStringList &names, int operation)
{
    failed.clear();
    return pasteEntries(destinationFolder, sourceFolder, names, operation);
}

int MkFileCopyEngine::pasteEntries(const QString &destinationFolder, const QString &sourceFolder,
                                   const QStringList &names, int operation)
{
    int count = 0;
    for (const QString &name : names) {
        const QString source = sourceFolder + QLatin1Char('/') + name;
        // Refused: a name with a slash, or a dot name, would reach outside the source folder or
        // onto the folder itself.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/'))) {
            count += fail(source, tr("\"%1\" is not a name to paste").arg(name));
            continue;
        }
        const QString destination = destinationFolder + QLatin1Char('/') + name;
        const QFileInfo info(source);
        if (MkFileAreas::isProtected(source)) {
            // Not shown by the file manager either: left out without a word.
            qCInfo(lcMk) << "not copied or moved:" << source;
            continue;
        }
        const QString refusal = forbidden(destination, source, operation);
        if (!refusal.isEmpty())
            count += fail(source, refusal);
        else if (info.isDir())
            count += pasteFolder(destination, source, operation);
        else
            count += pasteFile(destination, source, operation);
    }
    return count;
}

int MkFileCopyEngine::pasteFolder(const QString &destination, const QString &source, int operation)
{
    const QFileInfo info(source);
    // A linked folder is refused before anything resolves it.
    if (info.isSymLink())
        return fail(source, tr("a linked folder is not pasted"));
    const QString into = QFileInfo(QFileInfo(destination).path()).canonicalFilePath();
    // A folder that no longer resolves is not pasted either.
    const QString itself = info.canonicalFilePath();
    if (itself.isEmpty())
        return fail(source, MkSystemError::text(ENOENT));
    // Compared as resolved paths: pasting a folder into itself or into one of its subfolders would
    // copy the tree into the tree being read.
    if (MkFileAreas::isInside(into, itself))
        return fail(source, tr("a folder is not pasted into itself"));
    const QFileInfo target(destination);
    // An existing folder is merged into; files whose names are taken there land under free
    // numbered names.
    if (!occupied(destination)) {
        errno = 0;
        if (!QDir().mkdir(destination))
            return fail(source, tr("the folder %1 cannot be made: %2").arg(destination, MkSystemError::text(errno ? errno : EIO)));
    } else if (!target.isDir()) {
        return fail(source, tr("a file has its name in %1").arg(QFileInfo(destination).path()));
    }

    const QStringList entries =
        QDir(source).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    const int count = entries.isEmpty() ? 0 : pasteEntries(destination, source, entries, operation);
    // Only an emptied folder goes; what was left behind keeps it.
    if (operation == Move)
        QDir().rmdir(source);
    return count;
}

int MkFileCopyEngine::pasteFile(const QString &destination, const QString &source, int operation)
{
    if (!QFileInfo(source).isFile())
        return fail(source, tr("the file is gone"));
    // A move verifies the copy by reading it back, so a source goes only after its copy proved
    // equal; copyInto has already recorded its own failure.
    if (!copyInto(destination, source, operation == Move))
        return 1;
    QFile original(source);
    if (operation == Move && !original.remove())
        return fail(source, tr("copied, but the source cannot be removed: %1").arg(MkSystemError::text(original.errorString())));
    return 0;
}

bool MkFileCopyEngine::openNewFile(QFile &file, const QString &wanted)
{
    QString path = freeFileName(wanted);
    // Another writer may take a free name first: never open over a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(path);
        // NewOnly refuses an existing file, so a name taken since freeFileName chose it is never
        // overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        // A failure while the name is still free comes from something other than a taken name, so
        // it is not retried.
        if (!occupied(path))
            break;
        path = freeFileName(wanted);
    }
    return false;
}

bool MkFileCopyEngine::finishFile(QFile &file, QString *reason)
{
    // Every step runs even after a failure, so the file is always closed; reason keeps only the
    // first failure's text.
    errno = 0;
    bool ok = file.flush();
    if (!ok)
        *reason = fileError(file, errno);
    errno = 0;
    // Syncs the data to the drive before a move removes its source.
    if (::fsync(file.handle()) != 0) {
        if (ok)
            *reason = MkSystemError::text(errno);
        ok = false;
    }
    file.close();
    if (ok && file.error() != QFileDevice::NoError) {
        *reason = MkSystemError::text(file.errorString());
        ok = false;
    }
    return ok;
}

bool MkFileCopyEngine::copyFile(const QString &destination, const QString &source, bool verify)
{
    failed.clear();
    return copyInto(destination, source, verify);
}

bool MkFileCopyEngine::copyInto(const QString &destination, const QString &source, bool verify)
{
    written.clear();
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        const bool gone = !QFileInfo(source).exists();
        fail(source, gone ? tr("the file is gone") : MkSystemError::text(input.errorString()));
        return false;
    }
    QFile output;
    if (!openNewFile(output, destination)) {
        fail(source, tr("no file can be made in %1: %2")
                         .arg(QFileInfo(destination).path(), MkSystemError::text(output.errorString())));
        return false;
    }
    // The name actually opened, possibly numbered: it is the one shown, checked and removed on
    // failure.
    const QString path = QFileInfo(output.fileName()).absoluteFilePath();
    emit currentFileChanged(path);

    QString reason;
    bool ok = copyData(input, output, &reason);
    QString finishing;
    // copyData's reason wins over finishFile's, being the earlier failure.
    ok = finishFile(output, &finishing) && ok;
    if (reason.isEmpty())
        reason = finishing;
    // A size unlike the source's catches a short copy that no call reported.
    if (ok && QFileInfo(path).size() != input.size()) {
        ok = false;
        reason = tr("the copy has %1 of the %2 bytes").arg(QFileInfo(path).size()).arg(input.size());
    }
    input.close();
    if (ok && verify && !sameContent(source, path)) {
        ok = false;
        reason = tr("the copy does not read back as the source");
    }
    if (!ok) {
        fail(source, reason.isEmpty() ? MkSystemError::text(EIO) : reason);
        // The incomplete copy is removed, and written stays empty.
        QFile::remove(path);
        return false;
    }
    written = path;
    return true;
}

bool MkFileCopyEngine::copyData(QIODevice &source, QIODevice &destination, QString *reason)
{
    const qint64 total = source.size();
    // An empty source skips the loop: no chunk and no progress signal.
    qint64 chunk = std::min(total, FirstChunk);
    qint64 copied = 0;
    QByteArray buffer;
    qint64 noted = nowMs();
    auto *file = qobject_cast<QFile *>(&destination);
    while (copied < total) {
        if (copied > 0) {
            // The next chunk is sized by the last chunk's time; noted is reset after
            // processEvents, so time spent in the event loop is not charged to the disk.
            chunk = nextChunk(chunk, nowMs() - noted);
            QCoreApplication::processEvents();
            noted = nowMs();
            // The last chunk is cut to what remains, so every read must return exactly chunk
            // bytes.
            chunk = std::min(chunk, total - copied);
        }
        buffer.resize(int(chunk));
        const qint64 read = source.read(buffer.data(), chunk);
        // A negative count is a read error; fewer bytes mean the source shrank during the copy.
        if (read != chunk) {
            const QString why = read < 0 ? MkSystemError::text(source.errorString())
                                         : tr("the source ended after %1 bytes").arg(copied + std::max<qint64>(read, 0));
            qCWarning(lcMk) << "read failed after" << copied << "bytes:" << why;
            if (reason)
                *reason = why;
            return false;
        }
        errno = 0;
        const qint64 wrote = file && copyIo().write ? copyIo().write(*file, buffer)
                                                    : destination.write(buffer.constData(), chunk);
        const int error = errno;
        if (wrote != chunk) {
            const QString why = file ? fileError(*file, error) : destination.errorString();
            qCWarning(lcMk) << "write failed after" << copied << "bytes:" << why;
            if (reason)
                *reason = why;
            return false;
        }
        copied += chunk;
        // 3 MiB of 4 MiB written gives 75.
        emit progressChanged(int(double(copied) / double(total) * 100.0));
    }
    return true;
}

bool MkFileCopyEngine::sameContent(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    // Read in FirstChunk pieces; b must end exactly where a does.
    while (!a.atEnd()) {
        const QByteArray left = a.read(FirstChunk);
        if (left.isEmpty() || b.read(FirstChunk) != left)
            return false;
    }
    return b.atEnd();
}
