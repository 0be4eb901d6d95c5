#ifndef MKDOCUMENTREADER_H
#define MKDOCUMENTREADER_H

#include "MkDrawEngineLibGlobal.h"
#include "MkSlicedQueueReading.h"
#include "MkVariantTextManager.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QList>
#include <QPointF>
#include <QVector>

class MkAbstractGraphicsItem;

// Reads a document stream into items of no document yet, in steps that each
// end by a deadline, so that a large document is read while the event loop
// runs. Each item is made once: the items read and checked are the items the
// document takes (MkShapeManager::take). The item count is weighed before
// any item is made: a count the bytes that follow cannot hold (each item
// takes at least its smallest record) is damage; more than MaxItems, or more
// memory than a quarter of the machine's, refuses the document. On a file,
// the header alone tells that before the rest is read. The long queues that
// device sources store are read in the same steps (MkSlicedQueueReading): a
// record whose queue passes the deadline is read again in the next step,
// going on where the queue stood, so that no step outlasts its deadline by
// more than a little.
//     MkDocumentReader reader(bytes);
//     while (reader.step(QDeadlineTimer(40)))
//         ...;                           // the event loop runs between steps
//     if (reader.state() == MkDocumentReader::State::Ready)
//         manager.take(reader);
class MKDRAWENGINELIB_EXPORT MkDocumentReader
{
public:
    // The most items a document may hold.
    static constexpr int MaxItems = 100000;
    // The smallest stored item: type byte, position, and the smallest shape
    // record (a polygon's side count).
    static constexpr qint64 MinItemBytes = 1 + 16 + 4;
    // The memory a document needs, estimated before any item is made: per
    // item (item, shape, drawn outline, object-list row, scene index; a
    // rectangle takes about 3 KB) and per byte of its stream (what records
    // of many points or long texts become once drawn).
    static constexpr qint64 ItemBytes = 4 * 1024;
    static constexpr qint64 BytesPerStreamByte = 4;

    enum class State {
        Reading,   // records are read and checked
        Building,  // the items' shapes are drawn
        Ready,     // everything read and drawn: a document takes it
        Taken,     // a document took every item
        Refused,   // too many items, or too much memory: no item was made
        Damaged    // not a whole document (a count beyond its bytes among them)
    };

    // A whole document: it must end where bytes end.
    explicit MkDocumentReader(const QByteArray &bytes);
    // A document in a stream that may go on after it; the stream must
    // outlive the reader.
    explicit MkDocumentReader(QDataStream &stream);
    // Deletes every item not taken.
    ~MkDocumentReader();
    MkDocumentReader(const MkDocumentReader &) = delete;
    MkDocumentReader &operator=(const MkDocumentReader &) = delete;

    // Reads records only (no device attached, no file opened), draws
    // nothing and keeps no item: Ready means the document would load.
    void setCheckOnly(bool on);

    // Works until the deadline has passed; true while work remains. The
    // header (variable texts, counter and item count) comes first; an
    // expired deadline reads it alone, and only as far as its stored queues
    // let a step go (itemCount stays -1 until it is read whole).
    bool step(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    State state() const;
    // 0 to 100, in order.
    int progress() const;
    // The stored item count; -1 until the header is read.
    qint64 itemCount() const;
    // Why a damaged stream was refused.
    const char *damage() const;
    // Where each item's record begins in the stream's device, in the order
    // read, and where the last one ends; known once the items are read
    // (empty for a stream that tells no positions).
    const QVector<qint64> &recordStarts() const;
    qint64 itemsEnd() const;

    // The memory a document of items and stream bytes needs at most.
    static qint64 neededMemory(qint64 items, qint64 streamBytes);
    // The machine's physical memory; setMachineMemory replaces it (0: the
    // machine's own again).
    static qint64 machineMemory();
    static void setMachineMemory(qint64 bytes);
    // The memory a document may take: a quarter of the machine's.
    static qint64 memoryLimit();
    // The memory the document read needs; 0 until the header is read.
    qint64 neededMemory() const;

private:
    friend class MkShapeManager;

    struct Pending
    {
        MkAbstractGraphicsItem *item = nullptr;
        QPointF pos;
    };

    void readHeader();
    // The variable-text table at tableAt; false when it failed or paused.
    bool readTable(qint64 tableAt);
    // After a record that failed: true when it only paused, the stream put
    // back at its start (at) to read it again in the next step.
    bool pausedAt(qint64 at);
    // Progress of MkShapeManager::takeStep.
    void itemsTaken(int items);
    void updateProgress();
    void finishTaking();
    bool readItem();
    void fail(const char *why);
    void deleteAll();
    qint64 streamBytes() const;

    QByteArray ownBytes;
    QBuffer ownBuffer;
    QDataStream ownStream;
    QDataStream *stream = nullptr;
    bool whole = false;
    bool checkOnly = false;
    State current = State::Reading;
    const char *why = nullptr;
    qint64 count = -1;
    // Units of work done: each item is read, drawn and taken.
    qint64 done = 0;
    int taken = 0;
    bool headerTaken = false;
    int shown = 0;
    // Stored header.
    qint32 lastVariantId = 0;
    qint32 storedCounter = 0;
    QList<MkVariantTextManager::Entry> variantEntries;
    QList<Pending> pending;
    QVector<qint64> starts;
    qint64 endOfItems = -1;
    // How far the stored queues of the record being read have come.
    MkSlicedQueueReading queues;
};

#endif // MKDOCUMENTREADER_H
