#ifndef MKFILELOG_H
#define MKFILELOG_H

#include "MkLog.h"

#include <QDateTime>
#include <QFile>

// The log file sink: one line per record in "log/<yyyy_MM_dd hh_mm_ss>.log"
// of the program folder, named by the time of the file's first record. A
// record two hours or more after that time begins a new file; each new file
// first deletes the log files named more than one day (midnight) back.
// Runs in the log manager's thread only.
class MkFileLog : public MkLog
{
public:
    MkFileLog();
    ~MkFileLog() override;

    void myMessageOutput(Msg msg) override;
    void write(const QByteArray &line);

    static QString folder();
    static QString fileName(const QDateTime &start);

private:
    void openLogFile();
    void removeOldLogs();

    int daysToKeep = 1;
    QDateTime startTime;
    QFile file;
    bool openFailed = false;
};

#endif // MKFILELOG_H
