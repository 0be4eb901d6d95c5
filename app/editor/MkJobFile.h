#ifndef MKJOBFILE_H
#define MKJOBFILE_H

#include "MkCountingPlaces.h"
#include "MkFileStamp.h"
#include "MkJobValues.h"
#include "MkValueJournal.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class MkAbstractGraphicsItem;
class MkShapeManager;
class QAbstractItemModel;

// The job's file: the mark file the document was opened from or last saved
// to, known as the program last read or wrote it (MkFileStamp: which file,
// its size and times; and its bytes, kept) with the record that holds each
// item of the document. Whatever the program writes into it on its own (the
// numbers a job takes, the save a mark makes, what closing keeps) goes only
// into that file as it knows it: a file replaced, changed or removed outside
// the program since takes nothing (one removed may be written anew whole).
// Nothing reads the file again to know it: a store costs about what writing
// the file costs. Every write is whole or nothing and synced to the disk
// (MkSafeFile). A write is made ready on the screen's thread (prepare...),
// done on any thread (perform), and its outcome taken back (take):
//     job.reading(path, bytes);                // the bytes an open read
//     job.opened(path, items, records);        // once the document holds them
//     MkJobFile::Write write;
//     if (MkJobFile::Problem problem = job.prepareCounts(items, false, &write))
//         refuse(problem.text());
//     job.take(write, MkJobFile::perform(write));   // perform beside the screen
class MkJobFile
{
    Q_DECLARE_TR_FUNCTIONS(MkJobFile)

public:
    // What kept the job's file from taking what was asked.
    struct Problem
    {
        enum Kind {
            None,
            // An item counts that the file holds no record of: added since.
            NotInFile,
            // An item's counting text is not as the file holds it.
            Changed,
            // The file is not as the program last read or wrote it: replaced,
            // changed outside the program.
            ChangedOutside,
            // The file was removed outside the program.
            Gone,
            // The file cannot be read, or its document cannot take the counts.
            Unreadable,
            // The file could not be written (a full disk, a file-size limit).
            NotWritten
        };
        Kind kind = None;
        // Worded when shown, items named as the object list numbers them then.
        std::function<QString()> words;
        // The system's reason of a file that could not be written or read.
        QString reason;

        explicit operator bool() const { return kind != None; }
        QString text() const { return words ? words() : QString(); }
        // A change of the document the file does not hold (or a file
        // removed): saving the job whole mends it.
        bool mendedBySave() const { return kind == NotInFile || kind == Changed || kind == Gone; }
    };

    // One write of the job's file.
    struct Write
    {
        QString path;
        // What is written, in order: most of a file whose counts alone are
        // carried is the file's own bytes, which pieces share with base.
        QByteArrayList pieces;
        QByteArray base;
        // Where pieces are joined for the file as known once written: the
        // buffer of an earlier write, taken by perform (its pages reused,
        // not fresh ones for every store of a large file).
        std::shared_ptr<QByteArray> joinInto;
        QVector<MkCountingPlaces::Record> records;
        // The file as it must still be when written; may it be gone (then
        // written anew)?
        MkFileStamp expected;
        bool mayBeGone = false;
        // The job it belongs to (job()).
        int job = 0;
        // The file becomes the job's file once written (a save to a name).
        bool becomesJobFile = false;
        // How far it holds the device values the journal kept.
        MkValueJournal::Capture journal;
        // Nothing to write: the file holds it already.
        bool isEmpty() const { return path.isEmpty(); }
    };
    struct Written
    {
        Problem problem;
        MkFileStamp stamp;
        // The bytes written, in one piece.
        QByteArray bytes;
    };

    MkJobFile() = default;

    // The object list whose rows name the items of a problem.
    void setObjectList(QAbstractItemModel *list);

    // Empty while the document is untitled.
    QString path() const;
    // Counts the jobs: another one each time a file is opened or the
    // document becomes untitled.
    int job() const;

    // The document is untitled: no file is known.
    void forget();
    // An open read bytes from path; opened follows once they are the document.
    void reading(const QString &path, const QByteArray &bytes);
    // The device frames the journal kept for the file being read, which it
    // does not hold: its texts take them behind what it stores.
    QList<MkValueJournal::Frame> framesToReadBack() const;
    // The document read from path holds items, in the order of the file's
    // records, which stand where records says (when known), and the frames
    // read back into them (kept on in the job's journal).
    void opened(const QString &path, const QList<MkAbstractGraphicsItem *> &items,
                const QVector<MkCountingPlaces::Record> &records = {},
                const QList<MkValueJournal::Frame> &readBack = {});

    // Writes the document (manager's head, the items as they stand, in
    // storedItems order) to target, which becomes the job's file; false
    // with the reason.
    bool save(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items, const QString &target,
              QString *error = nullptr);
    // The same into the job's own file, only while it is as the program
    // knows it, or gone (nothing is overwritten then).
    Problem saveInPlace(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items);

    // Where the counting sources of items stand, carried into the job's
    // file as it stands (MkCountingPlaces); nothing when no item counts, or
    // the document is untitled. An item the file cannot take refuses the
    // whole, unless skipUnmatched leaves it as the file holds it (logged,
    // named in notStored) and stores the others.
    Problem storeCounts(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched = false,
                        QList<MkAbstractGraphicsItem *> *notStored = nullptr);
    // What storeCounts would refuse now, writing nothing.
    Problem countsProblem(const QList<MkAbstractGraphicsItem *> &items);

    // The write of storeCounts, made ready: empty when nothing is to be written.
    Problem prepareCounts(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched, Write *write,
                          QList<MkAbstractGraphicsItem *> *notStored = nullptr);
    // A whole document stream the document writer made (bytes, where each
    // of its items' records begins), with the counts of items carried, into
    // the job's own file as it is known or gone.
    Problem prepareSave(const QByteArray &bytes, const QVector<qint64> &offsets,
                        const QList<MkAbstractGraphicsItem *> &items, Write *write);
    // The same stream written to target whatever it holds (the operator's
    // Save): target becomes the job's file once written.
    void prepareSaveAs(const QString &target, const QByteArray &bytes, const QVector<qint64> &offsets,
                       Write *write) const;
    // Writes on any thread: only into the file as write expects it;
    // beforeReplace as MkSafeFile::write has it. The pieces are joined
    // beside the write, for the file as known once written.
    static Written perform(const Write &write, const std::function<void()> &beforeReplace = {});
    // What perform did, back on the screen's thread: the file is known as
    // written, its records now held by items when given (a whole save).
    // Nothing changes for another job than the write's, nor for another
    // file unless the write makes it the job's.
    Problem take(const Write &write, const Written &written, const QList<MkAbstractGraphicsItem *> &items = {});

    // What of the counting sources of items a next start would not find in
    // the job's file on the disk (MkJobValues::notHeld): judged against the
    // file as known, or as read again when it was changed outside the
    // program. A file gone, or an untitled job, holds none of them; one
    // whose records cannot be told apart may hold any: each is named then.
    QList<MkJobValues::CountingSource> notHeld(const QList<MkAbstractGraphicsItem *> &items);

    // The number the object list shows for the item.
    int itemNumber(MkAbstractGraphicsItem *item) const;
    // The file at path could not be written, for reason.
    static Problem notWritten(const QString &path, const QString &reason);

private:
    // The file as the program last read or wrote it.
    struct Known
    {
        MkFileStamp stamp;
        QByteArray bytes;
        // Where its records stand; empty until looked for.
        QVector<MkCountingPlaces::Record> records;
        int items = 0;
    };
    struct Held
    {
        QPointer<MkAbstractGraphicsItem> item;
        int record = -1;
    };

    void holdItems(const QList<MkAbstractGraphicsItem *> &items);
    // Whether the file is as known (or gone, with mayBeGone); the problem otherwise.
    bool isAsKnown(Problem *problem, bool mayBeGone = false) const;
    // The counts carried into the file as known.
    Problem carry(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched, bool checkOnly,
                  MkCountingPlaces::Result *result);
    int recordOf(MkAbstractGraphicsItem *item) const;
    Problem itemProblem(Problem::Kind kind, MkAbstractGraphicsItem *item) const;
    // The item as the object list names it.
    QString itemName(MkAbstractGraphicsItem *item) const;
    static QString itemName(QAbstractItemModel *list, MkAbstractGraphicsItem *item);
    static Problem fileProblem(Problem::Kind kind, const QString &path, const QString &reason = QString());

    QPointer<QAbstractItemModel> objectList;
    QString filePath;
    int jobs = 0;
    Known known;
    QHash<const MkAbstractGraphicsItem *, Held> held;
    // The bytes the file was known by before its last write, for the next
    // write to join its pieces into.
    QByteArray spare;
    // Items whose record keeps the text it showed, as last logged.
    QSet<const MkAbstractGraphicsItem *> textKeptLogged;
    // What an open is reading.
    QString readingPath;
    Known readingKnown;
    MkValueJournal::Replay readingReplay;
};

#endif // MKJOBFILE_H
