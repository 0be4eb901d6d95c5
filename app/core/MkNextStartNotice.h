#ifndef MKNEXTSTARTNOTICE_H
#define MKNEXTSTARTNOTICE_H

#include <QCoreApplication>
#include <QList>
#include <QString>

// What the operator must know of something that happened while the program
// closed, when nobody was left to tell: kept in the program folder's
// "Notices.ini" until the next start posts it as an operator notice
// (MkOperatorNotice), worded then in the language shown, and removes the
// file. Only what the program writes is read: a larger file is kept aside
// as "Notices.ini.bad" and logged.
//     MkNextStartNotice::Closing closing;                 // closing
//     closing.jobFile = path;
//     closing.lost << MkNextStartNotice::Lost{3, "Text", "Udp 127.0.0.1:6002", 5};
//     MkNextStartNotice::notStoredAtClosing(closing);
//     MkNextStartNotice::postKept();                      // next start
class MkNextStartNotice
{
    Q_DECLARE_TR_FUNCTIONS(MkNextStartNotice)

public:
    // One counting source whose place the job file did not take.
    struct Lost
    {
        // The item's number in the object list, and its type as stored ("Text").
        int item = 0;
        QString type;
        // The source as the log names it ("Udp 127.0.0.1:6002").
        QString source;
        // Values a device sent, answered "ok", that were not kept; -1: a
        // source of numbers (serial numbers, lines of a file), which may repeat.
        int values = -1;
    };
    // Why the job file took nothing.
    enum class Cause { None, NotWritten, ChangedOutside, Gone, Unreadable };
    struct Closing
    {
        QString jobFile;
        // The job's save failed: its changes since it was last saved are gone.
        bool changesLost = false;
        // Why the file took none of the counts (the system's reason with
        // NotWritten and Unreadable); None: it took all but the lost.
        Cause cause = Cause::None;
        QString reason;
        QList<Lost> lost;
    };

    // The sources named at most; more are counted.
    static constexpr int maxNamed = 20;
    // Texts are kept to these many characters: a path, the others.
    static constexpr int maxPathChars = 4096;
    static constexpr int maxTextChars = 256;
    // Far above what the program writes: every text at its bound, each
    // character escaped as Qt's INI format may (6 bytes), with the keys.
    static constexpr qint64 maxFileBytes = 128 * 1024;

    static QString filePath();

    // Keeps what closing lost of the job file for the next start.
    static void notStoredAtClosing(const Closing &closing);
    // Posts what was kept and forgets it.
    static void postKept();

private:
    MkNextStartNotice() = delete;
};

#endif // MKNEXTSTARTNOTICE_H
