#include "MkCountingPlaces.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsItem.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkDataStreamUtil.h"
#include "MkDocumentReader.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsItemFactory.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>
#include <QPointF>

#include <cstring>
#include <memory>

MK_LOGGING_CATEGORY(MkCountingPlaces)

namespace {

// The variable text of a shape whose counting sources a mark moves on; null
// for any other shape.
MkVariantText *countingText(const MkShapeBase *shape)
{
    const auto *text = dynamic_cast<const MkTextShapeBase *>(shape);
    if (!text || !text->isVariantTextInUse())
        return nullptr;
    MkVariantText *variant = text->getVarTxt();
    for (int i = 0; variant && i < variant->count(); ++i) {
        if (variant->getSource(i)->isCounting())
            return variant;
    }
    return nullptr;
}

// Whether bytes are one variable text's record, whole.
bool isTextRecord(const QByteArray &bytes)
{
    QDataStream in(bytes);
    MkDataStreamUtil::setStreamVersion(in);
    MkVariantText text;
    return text.load(in) && in.status() == QDataStream::Ok && in.device()->atEnd();
}

// One item as a record holds it: type, position and the shape's record.
struct StoredItem
{
    quint8 type = 0;
    QPointF pos;
    std::unique_ptr<MkAbstractGraphicsItem> item;
};

// Reads the next item record of the stream (records only); false when it
// holds none.
bool readItem(QDataStream &in, StoredItem *stored)
{
    in >> stored->type;
    if (in.status() != QDataStream::Ok)
        return false;
    const char *name = ShapeType2String(static_cast<ShapeType>(stored->type));
    if (std::strcmp(name, "unknown") == 0)
        return false;
    stored->item.reset(MkGraphicsItemFactory::create(name));
    if (!stored->item)
        return false;
    in >> stored->pos;
    stored->item->readRecord(in);
    return in.status() == QDataStream::Ok;
}

// The item of one record, which it must hold whole.
bool readRecord(const QByteArray &record, StoredItem *stored)
{
    QDataStream in(record);
    MkDataStreamUtil::setStreamVersion(in);
    return readItem(in, stored) && in.device()->atEnd();
}

QByteArray recordOf(const StoredItem &stored)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    MkDataStreamUtil::setStreamVersion(out);
    out << stored.type << stored.pos;
    stored.item->getShapeBase()->save(out);
    return bytes;
}

// The file's text takes the places of the live one's counting sources; false
// when a counting source has no source of its kind, set up the same, at its
// place in the file's text.
bool takePlaces(MkVariantText &file, const MkVariantText &live)
{
    if (file.count() != live.count())
        return false;
    for (int i = 0; i < live.count(); ++i) {
        const MkAbstractDataSource *from = live.getSource(i);
        if (!from->isCounting())
            continue;
        MkAbstractDataSource *into = file.getSource(i);
        if (!into || into->getType() != from->getType() || !into->takePlace(*from))
            return false;
        // Where it stands is all that may differ.
        if (MkVariantText::saveEntry(*into) != MkVariantText::saveEntry(*from))
            return false;
    }
    return true;
}

// The file's text shows what the next mark gives: each counting source's
// next value as the live one has it (a copy read as records only opens no
// file to read a line from), the file's own others.
void showNext(MkVariantText &file, const MkVariantText &live)
{
    if (file.count() != live.count())
        return;
    QList<QPair<int, MkAbstractDataSource *>> lent;
    for (int i = 0; i < live.count(); ++i) {
        if (live.getSource(i)->isCounting())
            lent.append({i, file.replaceSource(i, live.getSource(i))});
    }
    file.getNext();
    // The live sources go back to their text, the file's to theirs.
    for (const auto &entry : qAsConst(lent))
        file.replaceSource(entry.first, entry.second);
}

} // namespace

bool MkCountingPlaces::counts(const MkAbstractGraphicsItem *item)
{
    return item && countingText(item->getShapeBase());
}

bool MkCountingPlaces::index(const QByteArray &file, QVector<Record> *records, QString *reason)
{
    const auto fail = [reason](const char *why) {
        qCWarning(lcMk) << "no document to carry counts into:" << why;
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    };
    // Records only: the file's texts attach no device and open no file.
    const MkRecordsOnlyScope recordsOnly;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    MkDataStreamUtil::setStreamVersion(in);
    qint32 lastId = 0;
    QList<MkVariantTextManager::Entry> table;
    if (!MkVariantTextManager::read(in, lastId, table))
        return fail("variable-text table damaged");
    MkVariantTextManager::deleteEntries(table);
    qint32 counter = 0;
    qint32 count = 0;
    in >> counter >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MkDocumentReader::MaxItems
        || qint64(count) * MkDocumentReader::MinItemBytes > buffer.size() - buffer.pos())
        return fail("item count damaged");
    QVector<Record> found;
    found.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        Record record;
        record.begin = buffer.pos();
        StoredItem stored;
        if (!readItem(in, &stored))
            return fail("item record damaged");
        record.end = buffer.pos();
        found.append(record);
    }
    if (!buffer.atEnd())
        return fail("bytes after the document");
    *records = found;
    return true;
}

MkCountingPlaces::Result MkCountingPlaces::carry(const QByteArray &file, const QVector<Record> &records,
                                                 const QList<Place> &places, bool skipUnmatched)
{
    Result result;
    const auto unreadable = [&result](const char *why) {
        qCWarning(lcMk) << "counts not carried into the file:" << why;
        result.outcome = Result::Unreadable;
        result.reason = QString::fromLatin1(why);
        return result;
    };
    // Records only: the file's texts attach no device and open no file.
    const MkRecordsOnlyScope recordsOnly;
    // Record number to its new bytes.
    QMap<int, QByteArray> carried;
    for (const Place &place : places) {
        MkVariantText *live = place.item ? countingText(place.item->getShapeBase()) : nullptr;
        if (!live)
            continue;
        const auto unmatched = [&](Result::Outcome outcome) {
            if (skipUnmatched) {
                result.skipped.append(place.item);
                return true;
            }
            result.outcome = outcome;
            result.item = place.item;
            return false;
        };
        if (place.record < 0 || place.record >= records.size()) {
            if (unmatched(Result::NotInFile))
                continue;
            return result;
        }
        const Record &record = records.at(place.record);
        if (record.begin < 0 || record.end > file.size() || record.end < record.begin)
            return unreadable("a record lies outside the file");
        const QByteArray original = file.mid(int(record.begin), int(record.end - record.begin));
        StoredItem stored;
        if (!readRecord(original, &stored))
            return unreadable("an item record of the file is damaged");
        MkVariantText *text = countingText(stored.item->getShapeBase());
        if (carried.contains(place.record) || stored.type != quint8(place.item->getShapeType()) || !text) {
            if (unmatched(Result::Changed))
                continue;
            return result;
        }
        // All of the record but its variable text writes back as the file
        // holds it (a shape keeps the drawn flag its record was read with);
        // only the text changes.
        const QByteArray before = text->record();
        const QByteArray rewritten = recordOf(stored);
        const int at = rewritten.indexOf(before);
        if (at < 0 || rewritten.indexOf(before, at + 1) >= 0)
            return unreadable("an item of the file does not write back as it was read");
        const QByteArray head = rewritten.left(at);
        const QByteArray tail = rewritten.mid(at + before.size());
        if (original.size() < head.size() + tail.size() || !original.startsWith(head) || !original.endsWith(tail)
            || !isTextRecord(original.mid(head.size(), original.size() - head.size() - tail.size())))
            return unreadable("an item of the file does not write back as it was read");
        // The live sources preview their next values first: a source's
        // record holds the value it shows.
        showNext(*text, *live);
        if (!takePlaces(*text, *live)) {
            if (unmatched(Result::Changed))
                continue;
            return result;
        }
        // The record as the file shows it, with the places taken.
        const QByteArray keptText = recordOf(stored);
        if (auto *textItem = dynamic_cast<MkAbstractGraphicsTextItem *>(stored.item.get()))
            textItem->fromVariantTextSetText();
        QByteArray now = recordOf(stored);
        // What the program writes, it opens: a next text the reader would
        // refuse (a device value too long to be laid out) is not shown.
        StoredItem check;
        if (!readRecord(now, &check)) {
            now = keptText;
            StoredItem again;
            if (!readRecord(now, &again))
                return unreadable("the item with its counts carried would not read back");
            result.textKept.append(place.item);
        }
        carried.insert(place.record, now);
    }

    result.outcome = Result::Carried;
    if (carried.isEmpty()) {
        result.stream = file;
        result.records = records;
        return result;
    }
    QByteArray stream;
    stream.reserve(file.size() + 256);
    QVector<Record> moved = records;
    qint64 copied = 0;
    qint64 shift = 0;
    for (int i = 0; i < records.size(); ++i) {
        const Record &record = records.at(i);
        moved[i].begin = record.begin + shift;
        const auto found = carried.constFind(i);
        if (found != carried.constEnd()) {
            stream.append(file.constData() + copied, int(record.begin - copied));
            stream.append(*found);
            copied = record.end;
            shift += found->size() - (record.end - record.begin);
        }
        moved[i].end = record.end + shift;
    }
    stream.append(file.constData() + copied, int(file.size() - copied));
    result.stream = stream;
    result.records = moved;
    return result;
}
