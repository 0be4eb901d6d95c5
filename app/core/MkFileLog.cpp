#include "MkFileLog.h"

#include "MkClock.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

MK_LOGGING_CATEGORY(MkFileLog)

namespace {
const int rotateSeconds = 2 * 60 * 60;
const QString stampFormat = QStringLiteral("yyyy_MM_dd hh_mm_ss");
} // namespace

MkFileLog::MkFileLog(qint64 folderLimit)
    : folderLimit(folderLimit)
{
}

MkFileLog::~MkFileLog() = default;

QString MkFileLog::folder()
{
    return MkProgramFolder::filePath(QStringLiteral("log"));
}

QString MkFileLog::fileName(const QDateTime &start)
{
    return QStringLiteral("%1/log/%2.log").arg(MkProgramFolder::path(), start.toString(stampFormat));
}

void MkFileLog::myMessageOutput(Msg msg)
{
    write(format(msg));
}

qint64 MkFileLog::fileLimit() const
{
    return folderLimit / 8;
}

void MkFileLog::write(const QByteArray &line)
{
    const QDateTime now = MkClock::now();
    const bool full = file.isOpen() && fileSize + line.size() > fileLimit()
                      && fileName(now) != file.fileName();
    if (startTime.isNull()) {
        startTime = now;
    } else if (qAbs(startTime.secsTo(now)) >= rotateSeconds || full) {
        // Two hours either way: a clock set back far begins a file too.
        startTime = now;
        file.close();
    }
    if (!file.isOpen())
        openLogFile();
    if (file.isOpen())
        append(line);
    else
        lineLost = true;
}

bool MkFileLog::sync()
{
    bool kept = !lineLost && file.isOpen() && file.flush() && ::fdatasync(file.handle()) == 0;
    if (kept && !folderSynced) {
        // A file begun since: its name outlasts a power cut too.
        folderSynced = MkSafeFile::syncFolder(folder());
        kept = folderSynced;
    }
    lineLost = false;
    return kept;
}

void MkFileLog::openLogFile()
{
    QDir().mkpath(folder());
    if (!file.isOpen()) {
        // A second file begun within the same second continues the first.
        file.setFileName(fileName(startTime));
        const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (!opened && !openFailed)
            qCWarning(lcMk) << "cannot open log file" << file.fileName() << file.errorString();
        openFailed = !opened;
        fileSize = opened ? file.size() : 0;
        folderSynced = false;
        const QString path = QFileInfo(file).absoluteFilePath();
        if (opened && !written.contains(path))
            written << path;
    }
    removeOldLogs();
}

void MkFileLog::removeOldLogs()
{
    const QDir dir(folder());
    // Only our own logs are ever deleted; anything else in the folder is left
    // alone, does not hold up the purge and does not count.
    QFileInfoList logs;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                    QDir::Time | QDir::Reversed);
    const QDate today = MkClock::today();
    const QString current = QFileInfo(file).absoluteFilePath();
    bool tooOld = true;
    for (const QFileInfo &entry : entries) {
        const QDateTime stamp = QDateTime::fromString(entry.baseName(), stampFormat);
        const QString path = entry.absoluteFilePath();
        if (!stamp.isValid() || path == current)
            continue;
        // This run's files hold its records, whatever the clock says of their
        // names since (set forward or back); and a name the clock has not
        // reached tells nothing of how old the others are.
        const int days = stamp.date().daysTo(today);
        if (written.contains(path) || days < 0) {
            logs << entry;
            continue;
        }
        tooOld = tooOld && days > daysToKeep;
        if (tooOld)
            removeLog(path);
        else
            logs << entry;
    }

    // The size bound: the oldest go until the others leave the current file
    // room to grow to its limit. Those of runs before go first, by name;
    // then this run's, in the order it wrote them.
    auto order = [this](const QFileInfo &log) { return written.indexOf(log.absoluteFilePath()); };
    std::sort(logs.begin(), logs.end(), [&order](const QFileInfo &a, const QFileInfo &b) {
        const int runA = order(a);
        const int runB = order(b);
        return runA != runB ? runA < runB : a.fileName() < b.fileName();
    });
    qint64 others = 0;
    for (const QFileInfo &log : qAsConst(logs))
        others += log.size();
    for (const QFileInfo &log : qAsConst(logs)) {
        if (others <= folderLimit - fileLimit())
            break;
        others -= log.size();
        removeLog(log.absoluteFilePath());
    }
}

void MkFileLog::removeLog(const QString &path)
{
    if (!QFile::remove(path))
        return;
    written.removeOne(path);
    if (file.isOpen())
        append(timeText(MkClock::now()).toLatin1() + " remove log:" + path.toUtf8() + "\r\n");
}

void MkFileLog::append(const QByteArray &line)
{
    const qint64 written = file.write(line);
    fileSize += qMax<qint64>(0, written);
    if (written != line.size() || !file.flush())
        lineLost = true;
}
