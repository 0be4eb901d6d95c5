#include "MkFileLog.h"

#include "MkClock.h"
#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QFileInfo>

MK_LOGGING_CATEGORY(MkFileLog)

namespace {
const int rotateSeconds = 2 * 60 * 60;
const QString stampFormat = QStringLiteral("yyyy_MM_dd hh_mm_ss");
} // namespace

MkFileLog::MkFileLog() = default;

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

void MkFileLog::write(const QByteArray &line)
{
    const QDateTime now = MkClock::now();
    if (startTime.isNull()) {
        startTime = now;
    } else if (startTime.secsTo(now) >= rotateSeconds) {
        startTime = now;
        file.close();
    }
    if (!file.isOpen())
        openLogFile();
    if (file.isOpen()) {
        file.write(line);
        file.flush();
    }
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
    }
    removeOldLogs();
}

void MkFileLog::removeOldLogs()
{
    const QDir dir(folder());
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                    QDir::Time | QDir::Reversed);
    const QDate today = MkClock::today();
    for (const QFileInfo &entry : entries) {
        // Only our own logs are ever deleted; anything else in the folder is
        // left alone and does not hold up the purge.
        const QDateTime stamp = QDateTime::fromString(entry.baseName(), stampFormat);
        if (!stamp.isValid())
            continue;
        if (stamp.date().daysTo(today) <= daysToKeep)
            break;
        if (!QFile::remove(entry.absoluteFilePath()))
            continue;
        if (file.isOpen()) {
            file.write("remove log:" + entry.absoluteFilePath().toUtf8() + "\r\n");
            file.flush();
        }
    }
}
