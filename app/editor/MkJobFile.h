#ifndef MKJOBFILE_H
#define MKJOBFILE_H

#include "MkCountingPlaces.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class MkAbstractGraphicsItem;
class MkShapeManager;
class QAbstractItemModel;

// The job's file: the mark file the document was opened from or last saved
// to, known as the program last read or wrote it (its size, time and
// content) with the record that holds each item of the document. Whatever
// the program writes into it on its own (the numbers a job takes, the save
// after a mark, what closing keeps) goes only into that file as it knows it:
// a file replaced, changed or removed outside the program since takes
// nothing (one removed may be written anew whole). Every write is whole or nothing and flushed to the disk
// (MkDocumentFile, MkSafeFile).
//     job.reading(path, bytes);                // the bytes an open read
//     job.opened(path, manager.storedItems()); // once the document holds them
//     if (MkJobFile::Problem problem = job.storeCounts(items))
//         refuse(problem.text());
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

        explicit operator bool() const { return kind != None; }
        QString text() const { return words ? words() : QString(); }
        // A change of the document the file does not hold (or a file
        // removed): saving the job whole mends it.
        bool mendedBySave() const { return kind == NotInFile || kind == Changed || kind == Gone; }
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
    // The document read from path holds items, in the order of the file's records.
    void opened(const QString &path, const QList<MkAbstractGraphicsItem *> &items);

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
                        QStringList *notStored = nullptr);
    // What storeCounts would refuse now, writing nothing.
    Problem countsProblem(const QList<MkAbstractGraphicsItem *> &items);

private:
    // The file as the program last read or wrote it.
    struct Known
    {
        qint64 size = -1;
        QDateTime modified;
        QByteArray digest;
        // Where its records stand; empty until looked for.
        QVector<MkCountingPlaces::Record> records;
        int items = 0;
    };
    struct Held
    {
        QPointer<MkAbstractGraphicsItem> item;
        int record = -1;
    };

    void knowWritten(const QString &target, const QByteArray &bytes, const QVector<MkCountingPlaces::Record> &records);
    void holdItems(const QList<MkAbstractGraphicsItem *> &items);
    // The whole file while it is as known; the problem otherwise.
    bool readAsKnown(QByteArray *bytes, Problem *problem) const;
    // The file and the counts carried into it.
    Problem carry(const QList<MkAbstractGraphicsItem *> &items, bool skipUnmatched, QByteArray *file,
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
    // Items whose record keeps the text it showed, as last logged.
    QSet<const MkAbstractGraphicsItem *> textKeptLogged;
    // What an open is reading.
    QString readingPath;
    Known readingKnown;
};

#endif // MKJOBFILE_H
