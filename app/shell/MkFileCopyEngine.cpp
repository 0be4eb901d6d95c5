#include "MkFileCopyEngine.h"

#include "MkClock.h"
#include "MkFileAreas.h"
#include "MkLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
} // namespace

MkFileCopyEngine::MkFileCopyEngine(QObject *parent)
    : QObject(parent)
{
}

void MkFileCopyEngine::setAreas(const MkFileAreas *value)
{
    areas = value;
}

bool MkFileCopyEngine::allowed(const QString &destination, const QString &source, int operation) const
{
    if (!areas)
        return true;
    const QString into = QFileInfo(destination).path();
    if (!areas->mayWriteIn(into)) {
        qCWarning(lcMk) << "nothing may be written in" << into;
        return false;
    }
    if (operation == Move && !areas->mayWriteIn(QFileInfo(source).path())) {
        qCWarning(lcMk) << "nothing may be removed from" << QFileInfo(source).path();
        return false;
    }
    if (!areas->mayPaste(source)) {
        qCWarning(lcMk) << "not pasted here:" << source;
        return false;
    }
    return true;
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
    const double factor = elapsedMs <= 0 ? 2.0 : std::clamp(100.0 / double(elapsedMs), 0.5, 2.0);
    return std::clamp(qint64(double(chunk) * factor), MinChunk, MaxChunk);
}

int MkFileCopyEngine::pasteItems(const QString &destinationFolder, const QString &sourceFolder,
                                 const QStringList &names, int operation)
{
    int failed = 0;
    for (const QString &name : names) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/'))) {
            qCWarning(lcMk) << "not a name to paste:" << name;
            ++failed;
            continue;
        }
        const QString source = sourceFolder + QLatin1Char('/') + name;
        const QString destination = destinationFolder + QLatin1Char('/') + name;
        const QFileInfo info(source);
        if (MkFileAreas::isProtected(source)) {
            // Not shown by the file manager either: left out without a word.
            qCInfo(lcMk) << "not copied or moved:" << source;
            continue;
        }
        if (!allowed(destination, source, operation))
            ++failed;
        else if (info.isDir())
            failed += pasteFolder(destination, source, operation);
        else
            failed += pasteFile(destination, source, operation);
    }
    return failed;
}

int MkFileCopyEngine::pasteFolder(const QString &destination, const QString &source, int operation)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        qCWarning(lcMk) << "linked folder not pasted:" << source;
        return 1;
    }
    const QString into = QFileInfo(QFileInfo(destination).path()).canonicalFilePath();
    // A folder that no longer resolves is not pasted either.
    const QString itself = info.canonicalFilePath();
    if (itself.isEmpty() || MkFileAreas::isInside(into, itself)) {
        qCWarning(lcMk) << "folder not pasted into itself:" << source << "into" << into;
        return 1;
    }
    const QFileInfo target(destination);
    if (!occupied(destination)) {
        if (!QDir().mkdir(destination)) {
            qCWarning(lcMk) << "cannot make folder" << destination;
            return 1;
        }
    } else if (!target.isDir()) {
        qCWarning(lcMk) << "folder not pasted, a file has its name:" << destination;
        return 1;
    }

    const QStringList entries =
        QDir(source).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    const int failed = entries.isEmpty() ? 0 : pasteItems(destination, source, entries, operation);
    // Only an emptied folder goes; what was left behind keeps it.
    if (operation == Move)
        QDir().rmdir(source);
    return failed;
}

int MkFileCopyEngine::pasteFile(const QString &destination, const QString &source, int operation)
{
    if (!QFileInfo(source).isFile()) {
        qCWarning(lcMk) << "nothing to paste at" << source;
        return 1;
    }
    if (!copyFile(destination, source, operation == Move))
        return 1;
    if (operation == Move && !QFile::remove(source)) {
        qCWarning(lcMk) << "copied but cannot remove" << source;
        return 1;
    }
    return 0;
}

bool MkFileCopyEngine::openNewFile(QFile &file, const QString &wanted)
{
    QString path = freeFileName(wanted);
    // Another writer may take a free name first: never open over a file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!occupied(path))
            break;
        path = freeFileName(wanted);
    }
    qCWarning(lcMk) << "cannot create" << path << file.errorString();
    return false;
}

bool MkFileCopyEngine::finishFile(QFile &file)
{
    bool ok = file.flush();
    ok = ::fsync(file.handle()) == 0 && ok;
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool MkFileCopyEngine::copyFile(const QString &destination, const QString &source, bool verify)
{
    written.clear();
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        qCWarning(lcMk) << "cannot read" << source << input.errorString();
        return false;
    }
    QFile output;
    if (!openNewFile(output, destination))
        return false;
    const QString path = QFileInfo(output.fileName()).absoluteFilePath();
    emit currentFileChanged(path);

    bool ok = copyData(input, output);
    ok = finishFile(output) && ok;
    ok = ok && QFileInfo(path).size() == input.size();
    input.close();
    if (ok && verify)
        ok = sameContent(source, path);
    if (!ok) {
        qCWarning(lcMk) << "copy of" << source << "to" << path << "failed";
        QFile::remove(path);
        return false;
    }
    written = path;
    return true;
}

bool MkFileCopyEngine::copyData(QIODevice &source, QIODevice &destination)
{
    const qint64 total = source.size();
    qint64 chunk = std::min(total, FirstChunk);
    qint64 copied = 0;
    QByteArray buffer;
    qint64 noted = nowMs();
    while (copied < total) {
        if (copied > 0) {
            chunk = nextChunk(chunk, nowMs() - noted);
            QCoreApplication::processEvents();
            noted = nowMs();
            chunk = std::min(chunk, total - copied);
        }
        buffer.resize(int(chunk));
        const qint64 read = source.read(buffer.data(), chunk);
        if (read != chunk) {
            qCWarning(lcMk) << "read failed after" << copied << "bytes:" << source.errorString();
            return false;
        }
        if (destination.write(buffer.constData(), chunk) != chunk) {
            qCWarning(lcMk) << "write failed after" << copied << "bytes:" << destination.errorString();
            return false;
        }
        copied += chunk;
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
    while (!a.atEnd()) {
        const QByteArray left = a.read(FirstChunk);
        if (left.isEmpty() || b.read(FirstChunk) != left)
            return false;
    }
    return b.atEnd();
}
