/*
 * Reads a document stream in deadline-bounded steps through the states Reading, Building and
 * Ready. The header (variable-text table, counter, item count) comes first, then each item record
 * into pending, then buildShape on every pending item. The counter done spans all three phases: 0
 * to count while reading, count to 2·count while building, and further through itemsTaken while
 * MkShapeManager takes the items. Any damage goes through fail, which records the reason and
 * deletes every entry and item made so far. A record whose stored queue paused rewinds the device
 * to its start, so the next step reads that record again.
 */
#include "MkDocumentReader.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsItemFactory.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"

#include <QtMath>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <unistd.h>

MK_LOGGING_CATEGORY(MkDocumentReader)

namespace {
// The deadline is looked at after this many items.
constexpr int itemsBetweenLooks = 8;

// Set through setMachineMemory; 0 means the operating system is asked.
qint64 injectedMemory = 0;
}

// whole is set because the byte array holds nothing but the document, so step treats trailing
// bytes as damage.
MkDocumentReader::MkDocumentReader(const QByteArray &bytes)
    : ownBytes(bytes)
    , ownBuffer(&ownBytes)
    , whole(true)
{
    ownBuffer.open(QIODevice::ReadOnly);
    ownStream.setDevice(&ownBuffer);
    stream = &ownStream;
}

// The stream is borrowed and whole stays false, so the document may be followed by other data.
MkDocumentReader::MkDocumentReader(QDataStream &borrowed)
    : stream(&borrowed)
{
}

// Items before index taken were handed to a document and belong to it. They are dropped from
// pending so deleteAll frees only the rest.
MkDocumentReader::~MkDocumentReader()
{
    // Items a document took are its own.
    pending.erase(pending.begin(), pending.begin() + taken);
    deleteAll();
}

void MkDocumentReader::setCheckOnly(bool on)
{
    checkOnly = on;
}

MkDocumentReader::State MkDocumentReader::state() const
{
    return current;
}

qint64 MkDocumentReader::itemCount() const
{
    return count;
}

const char *MkDocumentReader::damage() const
{
    return why;
}

int MkDocumentReader::progress() const
{
    return shown;
}

qint64 MkDocumentReader::streamBytes() const
{
    QIODevice *device = stream->device();
    // A sequential device reports no usable size, so its stream bytes count as 0 and the estimate
    // rests on the item count alone.
    return device && !device->isSequential() ? device->size() : 0;
}

qint64 MkDocumentReader::neededMemory(qint64 items, qint64 bytes)
{
    // For example, 1000 items and a 2 MB stream give 1000·4096 + 2097152·4 = 12484608 bytes, about
    // 12 MB.
    return qMax<qint64>(items, 0) * ItemBytes + qMax<qint64>(bytes, 0) * BytesPerStreamByte;
}

qint64 MkDocumentReader::neededMemory() const
{
    return count < 0 ? 0 : neededMemory(count, streamBytes());
}

qint64 MkDocumentReader::machineMemory()
{
    if (injectedMemory > 0)
        return injectedMemory;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // A failing sysconf gives 0, which memoryLimit treats as no limit.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * qint64(pageSize);
}

void MkDocumentReader::setMachineMemory(qint64 bytes)
{
    // A negative value is clamped to 0, which restores the machine's own figure.
    injectedMemory = qMax<qint64>(bytes, 0);
}

qint64 MkDocumentReader::memoryLimit()
{
    // A machine that tells nothing sets no limit but the count.
    const qint64 memory = machineMemory();
    // A 16 GB machine gives a limit of 4 GB.
    return memory > 0 ? memory / 4 : std::numeric_limits<qint64>::max();
}

void MkDocumentReader::fail(const char *reason)
{
    qCWarning(lcMk) << "document not loaded:" << reason;
    why = reason;
    current = State::Damaged;
    deleteAll();
}

void MkDocumentReader::deleteAll()
{
    MkVariantTextManager::deleteEntries(variantEntries);
    for (Pending &p : pending)
        delete p.item;
    pending.clear();
}

bool MkDocumentReader::pausedAt(qint64 at)
{
    // Only a pause caused by the sliced queue reading is recoverable; any other failure returns
    // false so the caller fails.
    if (!queues.paused())
        return false;
    queues.clearPause();
    // The status is reset so the next step's status checks start from Ok.
    stream->resetStatus();
    // A stream that reports no position (at is -1) cannot be rewound, and the pause becomes
    // damage.
    if (at < 0 || !stream->device()->seek(at)) {
        stream->setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

bool MkDocumentReader::readTable(qint64 tableAt)
{
    if (MkVariantTextManager::read(*stream, lastVariantId, variantEntries))
        return true;
    if (!pausedAt(tableAt))
        fail("variable-text table damaged");
    return false;
}

void MkDocumentReader::readHeader()
{
    // The table comes before the count: where the stream can go back, it is
    // read as records only first, so that a refused document attaches no
    // device and opens no file.
    QIODevice *device = stream->device();
    // -1 marks a device that cannot seek back, so the table is read only once.
    const qint64 tableAt = device && !device->isSequential() ? device->pos() : -1;
    // On a seekable stream in a real load, the first pass reads records only, so a document
    // refused by its count has attached nothing.
    if (tableAt >= 0 && !checkOnly) {
        const MkRecordsOnlyScope recordsOnly;
        if (!readTable(tableAt))
            return;
    } else if (!readTable(tableAt)) {
        return;
    }
    qint32 n = 0;
    *stream >> storedCounter >> n;
    if (stream->status() != QDataStream::Ok)
        return fail("stream ends before the item count");
    if (n < 0)
        return fail("impossible item count");
    // A count the bytes that follow cannot hold is damage, whatever its size.
    if (device && !device->isSequential() && n > device->bytesAvailable() / MinItemBytes)
        return fail("item count beyond the bytes that follow");
    count = n;
    // Weighed before any item is made.
    if (count > MaxItems || neededMemory() > memoryLimit()) {
        qCWarning(lcMk) << "document refused:" << count << "items, about" << neededMemory() / (1024 * 1024)
                        << "MB; memory limit" << memoryLimit() / (1024 * 1024) << "MB";
        current = State::Refused;
        deleteAll();
        return;
    }
    if (tableAt >= 0 && !checkOnly) {
        // Weighed and taken: the table again, for real; its stored queues
        // were read whole the first time and are stepped over at once.
        const qint64 itemsAt = device->pos();
        // The records-only entries from the first pass are discarded before the table is read
        // again for real.
        MkVariantTextManager::deleteEntries(variantEntries);
        if (!device->seek(tableAt) || !MkVariantTextManager::read(*stream, lastVariantId, variantEntries)
            || !device->seek(itemsAt))
            return fail("variable-text table damaged");
    }
    // Clears the queue progress of the table so the first item record starts fresh.
    queues.clear();
    if (!checkOnly)
        pending.reserve(int(count));
}

bool MkDocumentReader::readItem()
{
    QIODevice *device = stream->device();
    // The record's start is kept both to rewind a paused read and to fill recordStarts.
    const qint64 itemAt = device && !device->isSequential() ? device->pos() : -1;
    quint8 type = 0;
    *stream >> type;
    if (stream->status() != QDataStream::Ok) {
        fail("stream ends before an item");
        return false;
    }
    const char *name = ShapeType2String(static_cast<ShapeType>(type));
    // ShapeType2String gives this name for any byte outside the enum.
    if (std::strcmp(name, "unknown") == 0) {
        fail("unknown item type");
        return false;
    }
    // Held in a unique_ptr so every failure path below deletes the item, and so does a check-only
    // read.
    std::unique_ptr<MkAbstractGraphicsItem> item(MkGraphicsItemFactory::create(name));
    if (!item) {
        fail("no factory for the item type");
        return false;
    }
    QPointF pos;
    *stream >> pos;
    item->readRecord(*stream);
    item->setShapeType(static_cast<ShapeType>(type));
    // The status is checked only after the whole record has been read, so a pause anywhere inside
    // it is caught here.
    if (stream->status() != QDataStream::Ok) {
        // An item whose stored queue paused is made again in the next step.
        if (!pausedAt(itemAt))
            fail("item record damaged");
        return false;
    }
    // A whole record was read, so the queue progress is reset for the next record.
    queues.clear();
    if (!qIsFinite(pos.x()) || !qIsFinite(pos.y())) {
        fail("item position not a number");
        return false;
    }
    if (!checkOnly)
        pending.append({item.release(), pos});
    // Positions are recorded only where the device tells them; endOfItems ends up at the end of
    // the last record.
    if (itemAt >= 0) {
        starts.append(itemAt);
        endOfItems = device->pos();
    }
    return true;
}

const QVector<qint64> &MkDocumentReader::recordStarts() const
{
    return starts;
}

qint64 MkDocumentReader::itemsEnd() const
{
    return endOfItems;
}

bool MkDocumentReader::step(QDeadlineTimer deadline)
{
    if (current != State::Reading && current != State::Building)
        return false;
    const int version = stream->version();
    // The stream version is forced while reading and restored at the end of the step, so a
    // borrowed stream keeps its own version.
    stream->setVersion(QDataStream::Qt_5_9);
    // A check reads records only: the load that follows attaches the
    // devices and opens the files, once.
    std::optional<MkRecordsOnlyScope> recordsOnly;
    if (checkOnly)
        recordsOnly.emplace();
    const MkSlicedQueueReading::Scope slicing(queues, deadline);

    // An expired deadline reads the header only.
    const bool headerOnly = count < 0 && deadline.hasExpired();
    if (count < 0)
        readHeader();
    int sinceLook = 0;
    while (!headerOnly && current == State::Reading && done < count) {
        if (!readItem())
            break;
        ++done;
        // The deadline is looked at only every eighth item, so a step can run up to seven items
        // past it.
        if (++sinceLook == itemsBetweenLooks) {
            sinceLook = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    if (!headerOnly && current == State::Reading && done == count) {
        // A byte-array document must end exactly after its last item.
        if (whole && !stream->atEnd()) {
            fail("bytes after the document");
        } else {
            current = checkOnly ? State::Ready : State::Building;
            if (checkOnly)
                deleteAll();
        }
    }
    while (current == State::Building && done < 2 * count) {
        // Building indexes pending by done − count: with a count of 10, done = 13 builds
        // pending[3].
        pending.at(int(done - count)).item->buildShape();
        ++done;
        if (++sinceLook == itemsBetweenLooks) {
            sinceLook = 0;
            if (deadline.hasExpired())
                break;
        }
    }
    if (current == State::Building && done == 2 * count)
        current = State::Ready;
    stream->setVersion(version);

    if (checkOnly && current == State::Ready)
        shown = 100;
    else
        updateProgress();
    // True while there is more reading or building to do, and false once the reader is Ready,
    // Refused or Damaged.
    return current == State::Reading || current == State::Building;
}

void MkDocumentReader::updateProgress()
{
    if (current == State::Refused || current == State::Damaged || count <= 0)
        return;
    // 64 bits: the product of a count and 100 must not overflow.
    const qint64 total = checkOnly ? count : 3 * count;
    // The value is capped at 99 until finishTaking, and qMax keeps it from going backwards.
    shown = qMax(shown, int(qMin<qint64>(99, done * 100 / total)));
}

void MkDocumentReader::itemsTaken(int items)
{
    done += items;
    updateProgress();
}

void MkDocumentReader::finishTaking()
{
    // Every item now belongs to a document, so pending is cleared without deleting any item. taken
    // is reset so the destructor erases nothing.
    pending.clear();
    taken = 0;
    current = State::Taken;
    shown = 100;
}
