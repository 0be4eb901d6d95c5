#ifndef MKCOUNTINGPLACES_H
#define MKCOUNTINGPLACES_H

#include "MkDrawEngineLibGlobal.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>

class MkAbstractGraphicsItem;
class MkTextRecord;

// Where the counting sources of items stand (serial numbers, lines of files,
// values from devices; MkAbstractDataSource::isCounting), carried into the
// document stream of their file, which keeps every other item's bytes as it
// has them: what is stored of a job before it is sent, and when the
// operator's edits may not be saved.
//
// Each item is matched with the record of the file that holds it (the
// caller knows which: the record the item was read from or written to), of
// the same type, whose variable text has as many sources, and at the place
// of each counting source one of the same kind set up the same way. Only
// the record's text part is read (MkTextRecord: nothing built, its sources
// as records only), and only what an operator can change counts: the text
// the record shows (the source's name, none, an older value) never does.
// The record then takes the places of the item's counting sources (a queue
// the reader cut to its bound is carried as cut) and shows the text the next
// mark gives: the live counting sources' next values, the file's own
// others; every other byte of the record stays as the file holds it, but
// what a code makes of its text (a 2D code's own text and modules, made
// anew as a whole save writes them). A next text the reader would refuse
// (too long to be laid out) leaves the text the record showed.
//     QVector<MkCountingPlaces::Record> records;
//     MkCountingPlaces::index(fileBytes, &records);
//     MkCountingPlaces::Result result = MkCountingPlaces::carry(fileBytes, records, {{item, 3}});
//     if (result.outcome == MkCountingPlaces::Result::Carried)
//         write(result.pieces);
class MKDRAWENGINELIB_EXPORT MkCountingPlaces
{
public:
    // Where one item's record stands in a document stream: [begin, end).
    struct Record
    {
        qint64 begin = 0;
        qint64 end = 0;
    };
    // An item and the record of the file that holds it; -1: none does.
    struct Place
    {
        MkAbstractGraphicsItem *item = nullptr;
        int record = -1;
    };

    struct Result
    {
        enum Outcome {
            // pieces hold the file's document with the places carried (the
            // file's own bytes when no item counts); records where its items
            // stand now.
            Carried,
            // item counts, and the file holds no record of it: it was added
            // after the file was written.
            NotInFile,
            // item's counting text is not as its record holds it: set up
            // anew, or of another kind.
            Changed,
            // The file's document cannot take them (reason, for the log).
            Unreadable
        };
        // An item left as the file holds it (skipUnmatched), and why.
        struct Skipped
        {
            MkAbstractGraphicsItem *item = nullptr;
            Outcome outcome = Unreadable;
            QString reason;
        };
        Outcome outcome = Unreadable;
        // The document in order: the file's own bytes between the records
        // carried (sharing its data: valid while the file's bytes are kept)
        // and the records carried; the file itself when none is.
        QByteArrayList pieces;
        QVector<Record> records;
        MkAbstractGraphicsItem *item = nullptr;
        QString reason;
        QList<Skipped> skipped;
        // Whether any record took new places (stream differs from the file).
        bool changed = false;
        // Items whose record keeps the text the file showed, its counts
        // carried: the reader would refuse their next text.
        QList<MkAbstractGraphicsItem *> textKept;

        // The pieces as one stream.
        QByteArray stream() const;
    };

    // The records of a stream whose item records begin at offsets and whose
    // last one ends at end.
    static QVector<Record> recordsAt(const QVector<qint64> &offsets, qint64 end);
    // Where each item record of a whole document stream stands; false, with
    // the reason, when the bytes are no whole document.
    static bool index(const QByteArray &file, QVector<Record> *records, QString *reason = nullptr);
    // file: a whole document stream; records: its index. An item that does
    // not match its record refuses the whole (NotInFile, Changed), unless
    // skipUnmatched, which leaves its record as the file holds it.
    // checkOnly tells the outcome and makes no pieces.
    static Result carry(const QByteArray &file, const QVector<Record> &records, const QList<Place> &places,
                        bool skipUnmatched = false, bool checkOnly = false);
    // Whether the item counts: its variable text is in use and holds a counting source.
    static bool counts(const MkAbstractGraphicsItem *item);
    // The text part of the file's record of item (records[record]) as
    // carry matches it, read as records only: null when there is none of
    // the item's type whose variable text counts.
    static std::unique_ptr<MkTextRecord> storedText(const QByteArray &file, const QVector<Record> &records,
                                                    int record, const MkAbstractGraphicsItem *item);

private:
    MkCountingPlaces() = delete;
};

#endif // MKCOUNTINGPLACES_H
