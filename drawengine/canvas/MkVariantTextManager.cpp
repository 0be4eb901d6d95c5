/*
 * Keeps a list of entries, each holding an id, an owned MkVariantText and a list of shapes it does
 * not own. newItem draws ids from lastId, and every lookup scans the list. Loading is split into
 * read, which parses into a separate list and frees it on failure, and append, which merges that
 * list and raises lastId. Because of this split, a damaged table leaves load with nothing changed.
 * save writes lastId and the count, then each entry's id and text, writing an empty text for an
 * entry that has none.
 */
#include "MkVariantTextManager.h"

#include "MkLogging.h"
#include "MkSlicedQueueReading.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QDataStream>
#include <QIODevice>

MK_LOGGING_CATEGORY(MkVariantTextManager)

namespace {
// Smallest stored entry: its id, then an empty variable text (count, null
// text, empty name list).
constexpr qint64 minEntryBytes = 4 + 4 + 4 + 4;
}

MkVariantTextManager::MkVariantTextManager() = default;

MkVariantTextManager::~MkVariantTextManager()
{
    deleteEntries(entries);
}

int MkVariantTextManager::newItem(MkTextShapeBase *shape)
{
    if (!shape)
        return 0;
    // Ids count up from lastId, so the first shape after a reset gets 1. A real shape never gets
    // 0.
    ++lastId;
    Entry entry;
    entry.id = lastId;
    entry.variantText = new MkVariantText();
    entry.shapes.append(shape);
    entries.append(entry);
    return lastId;
}

void MkVariantTextManager::appendItem(int id, MkTextShapeBase *shape)
{
    if (!shape)
        return;
    // The shape is added to every entry with that id; an unknown id changes nothing.
    for (Entry &entry : entries) {
        if (entry.id == id)
            entry.shapes.append(shape);
    }
}

bool MkVariantTextManager::hasId(int id) const
{
    for (const Entry &entry : entries) {
        if (entry.id == id)
            return true;
    }
    return false;
}

MkVariantText *MkVariantTextManager::getVariantText(MkTextShapeBase *shape) const
{
    for (const Entry &entry : entries) {
        // The first entry that lists the shape wins.
        if (entry.shapes.contains(shape))
            return entry.variantText;
    }
    return nullptr;
}

void MkVariantTextManager::deleteItem(MkTextShapeBase *shape)
{
    for (int i = 0; i < entries.size(); ++i) {
        Entry &entry = entries[i];
        // Only one occurrence is removed. An entry and its text are deleted only when its shape
        // list empties, and scanning stops there.
        if (!entry.shapes.removeOne(shape))
            continue;
        if (entry.shapes.isEmpty()) {
            delete entry.variantText;
            entries.removeAt(i);
            return;
        }
    }
}

void MkVariantTextManager::deleteAll()
{
    // Resetting lastId makes the next newItem hand out 1 again.
    lastId = 0;
    deleteEntries(entries);
}

void MkVariantTextManager::forgetShape(MkTextShapeBase *shape)
{
    // Entries may be left with no shapes; they and their texts stay until deleteAll or
    // destruction.
    for (Entry &entry : entries)
        entry.shapes.removeAll(shape);
}

void MkVariantTextManager::flush()
{
    for (const Entry &entry : qAsConst(entries)) {
        if (!entry.variantText)
            continue;
        for (MkTextShapeBase *shape : entry.shapes) {
            // update runs once per shape, so an entry shared by three shapes advances three times
            // and each shape gets the next value.
            entry.variantText->update();
            shape->setText(entry.variantText->getText());
        }
    }
}

int MkVariantTextManager::getLastId() const
{
    return lastId;
}

int MkVariantTextManager::count() const
{
    return entries.size();
}

void MkVariantTextManager::save(QDataStream &stream) const
{
    stream << lastId << qint32(entries.size());
    for (const Entry &entry : entries) {
        stream << entry.id;
        if (entry.variantText) {
            entry.variantText->save(stream);
        } else {
            MkVariantText empty;
            empty.save(stream);
        }
    }
}

bool MkVariantTextManager::load(QDataStream &stream)
{
    qint32 readLastId = 0;
    QList<Entry> readEntries;
    if (!read(stream, readLastId, readEntries))
        return false;
    append(readLastId, readEntries);
    return true;
}

bool MkVariantTextManager::read(QDataStream &stream, qint32 &lastIdOut, QList<Entry> &out)
{
    qint32 storedLastId = 0;
    qint32 n = 0;
    stream >> storedLastId >> n;
    // A negative count is refused before any entry is read.
    if (stream.status() != QDataStream::Ok || n < 0) {
        qCWarning(lcMk) << "variable-text table damaged";
        return false;
    }
    QIODevice *device = stream.device();
    // For example, 100 bytes left allow at most 6 entries (100 / 16), so a count of 7 is refused
    // before any allocation. Sequential devices skip this bound.
    if (device && !device->isSequential() && n > device->bytesAvailable() / minEntryBytes) {
        qCWarning(lcMk) << "variable-text table count beyond the stream:" << n;
        return false;
    }
    QList<Entry> readEntries;
    for (qint32 i = 0; i < n; ++i) {
        Entry entry;
        stream >> entry.id;
        entry.variantText = new MkVariantText();
        entry.variantText->load(stream);
        // The entry is appended before the status test, so deleteEntries also frees the text of
        // the entry that failed.
        readEntries.append(entry);
        if (stream.status() != QDataStream::Ok) {
            // A long stored queue that paused is read again later.
            if (!MkSlicedQueueReading::isPausing())
                qCWarning(lcMk) << "variable-text table damaged at entry" << i;
            deleteEntries(readEntries);
            return false;
        }
    }
    // The outputs are written only on success.
    lastIdOut = storedLastId;
    out.append(readEntries);
    return true;
}

void MkVariantTextManager::append(qint32 storedLastId, const QList<Entry> &added)
{
    lastId = storedLastId;
    entries.append(added);
    // Never hand out an id that an entry already has.
    for (const Entry &entry : qAsConst(entries))
        lastId = qMax(lastId, entry.id);
}

void MkVariantTextManager::deleteEntries(QList<Entry> &list)
{
    for (Entry &entry : list)
        delete entry.variantText;
    // Clearing the list leaves no pointers to the deleted texts behind.
    list.clear();
}
