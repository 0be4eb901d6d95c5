#ifndef MKFILELOG_H
#define MKFILELOG_H

#include "MkLog.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

// The log file sink: one line per record in "log/<yyyy_MM_dd hh_mm_ss>.log"
// of the program folder, named by the time of the file's first record. A
// record two hours or more after that time (or before it: a clock set
// back) begins a new file, and so does one
// that would take the file past an eighth of the folder limit. Each new file
// first deletes the log files of runs before named more than one day
// (midnight) back, never those this run wrote whatever the clock does since,
// nor one named for a day the clock has not reached; then the oldest ones
// (runs before first) until the others leave room for it within the folder
// limit. Each line is flushed to the system at once; sync puts the file on
// the disk. Runs in the log manager's thread only.
class MkFileLog : public MkLog
{
public:
    static constexpr qint64 defaultFolderLimit = 64 * 1024 * 1024;

    explicit MkFileLog(qint64 folderLimit = defaultFolderLimit);
    ~MkFileLog() override;

    void myMessageOutput(Msg msg) override;
    void write(const QByteArray &line);
    // Every line since the last sync written, and the file (and, once, its
    // folder entry) on the disk.
    bool sync() override;

    static QString folder();
    static QString fileName(const QDateTime &start);

private:
    void openLogFile();
    void removeOldLogs();
    void removeLog(const QString &path);
    void append(const QByteArray &line);
    qint64 fileLimit() const;

    int daysToKeep = 1;
    qint64 folderLimit;
    QDateTime startTime;
    QFile file;
    // The files this run has written, in that order: the purge by age never
    // deletes them.
    QStringList written;
    qint64 fileSize = 0;
    bool openFailed = false;
    // A line lost since the last sync (none written, or the file not open);
    // the file's folder entry not synced since it was opened.
    bool lineLost = false;
    bool folderSynced = false;
};

#endif // MKFILELOG_H
