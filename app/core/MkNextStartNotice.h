#ifndef MKNEXTSTARTNOTICE_H
#define MKNEXTSTARTNOTICE_H

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// What the operator must know of something that happened while the program
// closed, when nobody was left to tell: kept in the program folder's
// "Notices.ini" until the next start posts it as an operator notice to be
// read whole (MkOperatorNotice::postToRead), worded then in the language
// shown, and removes the file. It keeps facts, not words: the job file,
// whether its save failed and its changes are lost, why, and each counting
// source whose place its file does not hold. A file of an earlier version
// is told as it was meant; what is read is bounded (an item number, a count,
// a text), and a value past its bound is told plainly or not at all. A
// file larger than the program writes is kept as "Notices.ini.bad" unread.
//     MkNextStartNotice::Closing closing;                 // closing
//     closing.jobFile = path;
//     closing.lost << MkNextStartNotice::Lost{3, "Text", "Udp 127.0.0.1:6002", 5};
//     MkNextStartNotice::notStoredAtClosing(closing);
//     MkNextStartNotice::postKept();                      // next start
class MkNextStartNotice
{
    Q_DECLARE_TR_FUNCTIONS(MkNextStartNotice)

public:
    // One counting source whose place the job file does not hold.
    struct Lost
    {
        // The item's number in the object list (-1: none), and its type as
        // stored ("Text").
        int item = -1;
        QString type;
        // The source as the log names it ("Udp 127.0.0.1:6002").
        QString source;
        // Values a device sent that the file does not hold; -1: a source of
        // numbers (serial numbers, lines of a file) whose place the file
        // holds below where it stands: numbers may repeat.
        int values = -1;
    };
    // Why the job file took none of the counts.
    enum class Cause { None, NotWritten, ChangedOutside, Gone, Unreadable, Unknown };
    struct Closing
    {
        QString jobFile;
        // The closing save of the job failed; the document held changes its
        // file does not hold, which are lost.
        bool saveFailed = false;
        bool changesLost = false;
        Cause cause = Cause::None;
        // Why the save (else the store of the counts) failed, as worded at
        // closing, and the system error it names (MkSystemError::number), 0
        // for none: worded again in the language of the next start.
        QString reason;
        int systemError = 0;
        QList<Lost> lost;
        // Read from a file of the first version, which kept no more than
        // that numbers may repeat, and the texts whose may (worded then).
        bool firstVersion = false;
        QStringList texts;
        // Sources lost that are not named.
        int more = 0;
    };

    // The sources named at most; more are counted.
    static constexpr int maxNamed = 20;
    // Texts are kept to these many characters: a path, the others.
    static constexpr int maxPathChars = 4096;
    static constexpr int maxTextChars = 256;
    // The largest item number and count told as a number.
    static constexpr int maxNumber = 1000000;
    // Far above what the program writes: every text at its bound, each
    // character escaped as Qt's INI format may (6 bytes), with the keys.
    static constexpr qint64 maxFileBytes = 128 * 1024;

    static QString filePath();

    // Keeps what closing lost of the job for the next start.
    static void notStoredAtClosing(const Closing &closing);
    // Posts what was kept and forgets it.
    static void postKept();

private:
    MkNextStartNotice() = delete;
};

#endif // MKNEXTSTARTNOTICE_H
