#include "MkStoreFloorBench.h"

#include "MkJobFile.h"
#include "MkJobValues.h"
#include "MkSafeFile.h"
#include "MkShapeManager.h"
#include "MkSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

typedef std::chrono::steady_clock Clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool systemFailure(const QString &what, QString *error)
{
    *error = QStringLiteral("%1: %2").arg(what, MkSystemError::text(errno));
    return false;
}

// The floor: content replaces target atomically and durably, and nothing more.
bool rewrite(const QString &target, const QByteArray &content, QString *error)
{
    const QByteArray path = QFile::encodeName(target);
    const QByteArray temporary = path + ".floor";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return systemFailure(QStringLiteral("floor: open"), error);
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return systemFailure(QStringLiteral("floor: write"), error);
        }
        written += n;
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return systemFailure(QStringLiteral("floor: fsync"), error);
    }
    ::close(fd);
    if (std::rename(temporary.constData(), path.constData()) != 0)
        return systemFailure(QStringLiteral("floor: rename"), error);
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        if (folder >= 0)
            ::close(folder);
        return systemFailure(QStringLiteral("floor: folder fsync"), error);
    }
    ::close(folder);
    return true;
}

// The texts of the job advanced for the next mark, as the device advances them.
QList<MkAbstractGraphicsItem *> advanced(const QList<MkAbstractGraphicsItem *> &items)
{
    MkJobValues values;
    values.take(items);
    const QList<MkAbstractGraphicsItem *> taken = values.items();
    values.keep();
    return taken;
}

} // namespace

bool MkStoreFloorBench::measure(MkShapeManager *document, const QString &folder, int runs, Result *result,
                                QString *error)
{
    const QString path = QDir(folder).filePath(QStringLiteral("job.sld"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("floor.sld"));
    const QList<MkAbstractGraphicsItem *> items = document->storedItems();
    MkJobFile job;
    if (!job.save(*document, items, path, error))
        return false;
    QFile saved(path);
    if (!saved.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the job file cannot be read back");
        return false;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();
    result->fileBytes = bytes.size();
    if (!rewrite(floorPath, bytes, error))
        return false;

    const auto store = [&job, &items, error](double *ms) {
        const QList<MkAbstractGraphicsItem *> taken = advanced(items);
        const Clock::time_point start = Clock::now();
        const MkJobFile::Problem problem = job.storeCounts(taken);
        *ms = msSince(start);
        if (problem)
            *error = QStringLiteral("store: %1 %2").arg(problem.text(), problem.reason);
        return !problem;
    };
    bool ok = true;
    for (int run = -1; ok && run < runs; ++run) {
        double floorMs = 0;
        double storeMs = 0;
        // Each goes first every other run.
        const Clock::time_point start = Clock::now();
        if (run % 2 == 0) {
            ok = rewrite(floorPath, bytes, error);
            floorMs = msSince(start);
            ok = ok && store(&storeMs);
        } else {
            ok = store(&storeMs);
            const Clock::time_point floorStart = Clock::now();
            ok = ok && rewrite(floorPath, bytes, error);
            floorMs = msSince(floorStart);
        }
        if (ok && run >= 0) {
            result->floorMs.append(floorMs);
            result->storeMs.append(storeMs);
        }
    }

    // The store in its parts; the temporary file is written as MkSafeFile
    // writes it, only timed.
    Result::Parts parts;
    MkSafeFile::Io io;
    io.write = [&parts](QFile &file, const QByteArray &content) {
        const Clock::time_point start = Clock::now();
        const qint64 written = file.write(content);
        parts.writeMs = msSince(start);
        return written;
    };
    MkSafeFile::setIo(io);
    for (int run = -1; ok && run < runs; ++run) {
        parts = Result::Parts();
        const QList<MkAbstractGraphicsItem *> taken = advanced(items);
        MkJobFile::Write write;
        Clock::time_point start = Clock::now();
        MkJobFile::Problem problem = job.prepareCounts(taken, false, &write);
        parts.prepareMs = msSince(start);
        if (!problem) {
            start = Clock::now();
            const MkJobFile::Written written = MkJobFile::perform(write);
            parts.performMs = msSince(start);
            start = Clock::now();
            problem = job.take(write, written);
            parts.takeMs = msSince(start);
        }
        if (problem || write.isEmpty()) {
            *error = problem ? QStringLiteral("store in parts: %1 %2").arg(problem.text(), problem.reason)
                             : QStringLiteral("store in parts: nothing to write");
            ok = false;
        } else if (run >= 0) {
            result->parts.append(parts);
        }
    }
    MkSafeFile::setIo({});
    QFile::remove(path);
    QFile::remove(floorPath);
    return ok;
}
