#ifndef MKCOUNTINGPLACES_H
#define MKCOUNTINGPLACES_H

#include "MkDrawEngineLibGlobal.h"

#include <QByteArray>
#include <QList>
#include <QString>

class MkAbstractGraphicsItem;

// Where the counting sources of a job stand (serial numbers, lines of files,
// values from devices; MkAbstractDataSource::isCounting), carried into the
// document stream of the job's file, which keeps every other byte as it has
// it: what a mark stores when the operator's edits may not be saved.
//
// An item of the job counts when its variable text is in use and holds a
// counting source. It is matched with the file's item of the same shape id
// and type whose variable text has as many sources, and at the place of each
// counting source one of the same kind set up the same way; only the places
// of those sources change in the file: the item's variable text, read as
// records only (no device attached, no file opened), must write back exactly
// as the file holds it, and only its record is replaced.
//     MkCountingPlaces::Result result = MkCountingPlaces::carry(fileBytes, jobItems);
//     if (result.outcome == MkCountingPlaces::Result::Carried)
//         write(result.stream);
class MKDRAWENGINELIB_EXPORT MkCountingPlaces
{
public:
    struct Result
    {
        enum Outcome {
            // stream holds the file's document with the places carried (the
            // file's own bytes when no item of the job counts).
            Carried,
            // item, of the job, has no match in the file: the operator changed
            // its counting text, or the file no longer holds it.
            Unmatched,
            // The file's document cannot take them (reason, for the log).
            Unreadable
        };
        Outcome outcome = Unreadable;
        QByteArray stream;
        MkAbstractGraphicsItem *item = nullptr;
        QString reason;
    };

    // file: a whole document stream, as its file holds it.
    static Result carry(const QByteArray &file, const QList<MkAbstractGraphicsItem *> &items);
    // Whether the item counts: its variable text is in use and holds a counting source.
    static bool counts(const MkAbstractGraphicsItem *item);

private:
    MkCountingPlaces() = delete;
};

#endif // MKCOUNTINGPLACES_H
