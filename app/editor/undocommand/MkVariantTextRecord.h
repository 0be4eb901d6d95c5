#ifndef MKVARIANTTEXTRECORD_H
#define MKVARIANTTEXTRECORD_H

#include <QByteArray>
#include <QVector>

class MkAbstractGraphicsTextItem;

// A variable text as a document stores it (MkVariantText::record): what an
// undo step keeps of the text before and after an edit. A record attaches
// no device and opens no file until it is put into an item.
//
// Where the counting sources stand (serial numbers, lines of files, values
// waiting from devices) never goes back past what a mark took: putting a
// record in, each of its sources that is a live source of the item
// (liveRows gives its row there) stays that live source when the record
// sets it up the same (a device stays open), and otherwise, counting,
// takes the live source's place when the live one has moved on since it
// was recorded; so undo and redo give back the sources' setup, not numbers
// already marked.
//     MkVariantTextRecord::put(item, before, after, liveRowsOfBefore); // undo
class MkVariantTextRecord
{
public:
    // Whether two records make the same text: the same sources in the same
    // order, set up the same. What the clock gives, the values a device
    // queued meanwhile and the count a source that counts nothing keeps
    // are no difference.
    static bool sameSetup(const QByteArray &a, const QByteArray &b);
    // The item's variable text becomes the one enter records, and shows its
    // next value; left becomes the record of the text it replaced, enter
    // the record of the text as it now stands. liveRows[i] is the row, in
    // the item's text, of source i of enter (-1 for none). Nothing changes
    // when the item is no text or enter does not load.
    static void put(MkAbstractGraphicsTextItem *item, QByteArray &enter, QByteArray &left,
                    const QVector<int> &liveRows);

private:
    MkVariantTextRecord() = delete;
};

#endif // MKVARIANTTEXTRECORD_H
