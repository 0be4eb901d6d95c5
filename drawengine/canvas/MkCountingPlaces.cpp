#include "MkCountingPlaces.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsItem.h"
#include "MkDataStreamUtil.h"
#include "MkDocumentReader.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkShapeRecordCheck.h"
#include "MkTextRecord.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>
#include <QPointF>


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

// The text part of the file's record of an item: its type, and where the
// text shown and the variable text stand in the record; read as records
// only, nothing built.
struct FileText
{
    quint8 type = 0;
    MkTextRecord text;
};

bool isTextType(quint8 type)
{
    const auto shape = static_cast<ShapeType>(type);
    return shape == ShapeType::Text || shape == ShapeType::QRCode || shape == ShapeType::BarCode;
}

// False when record is no item record with a text part read whole.
bool readFileText(const QByteArray &record, quint8 *type, MkTextRecord *text)
{
    QBuffer buffer;
    buffer.setData(record);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    MkDataStreamUtil::setStreamVersion(in);
    QPointF pos;
    in >> *type >> pos;
    return in.status() == QDataStream::Ok && isTextType(*type) && text->read(in);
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
    // The file's others keep their records as the file holds them: a
    // clock's text moves as it is shown.
    QList<QPair<int, QByteArray>> kept;
    for (int i = 0; i < live.count(); ++i) {
        if (live.getSource(i)->isCounting())
            lent.append({i, file.replaceSource(i, live.getSource(i))});
        else
            kept.append({i, MkVariantText::saveEntry(*file.getSource(i))});
    }
    file.getNext();
    // The live sources go back to their text, the file's to theirs.
    for (const auto &entry : qAsConst(lent))
        file.replaceSource(entry.first, entry.second);
    for (const auto &entry : qAsConst(kept)) {
        if (MkAbstractDataSource *source = MkVariantText::loadEntry(entry.second))
            delete file.replaceSource(entry.first, source);
    }
}

} // namespace

bool MkCountingPlaces::counts(const MkAbstractGraphicsItem *item)
{
    return item && countingText(item->getShapeBase());
}

std::unique_ptr<MkTextRecord> MkCountingPlaces::storedText(const QByteArray &file, const QVector<Record> &records,
                                                           int record, const MkAbstractGraphicsItem *item)
{
    if (!item || record < 0 || record >= records.size())
        return nullptr;
    const Record &at = records.at(record);
    if (at.begin < 0 || at.end > file.size() || at.end < at.begin)
        return nullptr;
    const MkRecordsOnlyScope recordsOnly;
    auto text = std::make_unique<MkTextRecord>();
    quint8 type = 0;
    if (!readFileText(file.mid(int(at.begin), int(at.end - at.begin)), &type, text.get())
        || type != quint8(item->getShapeType()) || !countingText(&text->shape()))
        return nullptr;
    return text;
}

QVector<MkCountingPlaces::Record> MkCountingPlaces::recordsAt(const QVector<qint64> &offsets, qint64 end)
{
    QVector<Record> records(offsets.size());
    for (int i = 0; i < offsets.size(); ++i)
        records[i] = {offsets.at(i), i + 1 < offsets.size() ? offsets.at(i + 1) : end};
    return records;
}

bool MkCountingPlaces::index(const QByteArray &file, QVector<Record> *records, QString *reason)
{
    // Read as the reader reads it, records only: the file's texts attach no
    // device and open no file, and no item is kept.
    MkDocumentReader reader(file);
    reader.setCheckOnly(true);
    reader.step();
    if (reader.state() != MkDocumentReader::State::Ready) {
        const char *why = reader.damage() ? reader.damage() : "the document is refused";
        qCWarning(lcMk) << "no document to carry counts into:" << why;
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    }
    *records = recordsAt(reader.recordStarts(), reader.itemsEnd());
    return true;
}

MkCountingPlaces::Result MkCountingPlaces::carry(const QByteArray &file, const QVector<Record> &records,
                                                 const QList<Place> &places, bool skipUnmatched, bool checkOnly)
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
                result.skipped.append({place.item, outcome, QString()});
                return true;
            }
            result.outcome = outcome;
            result.item = place.item;
            return false;
        };
        // The file cannot take this item's counts: with skipUnmatched the
        // others are still carried.
        const auto cannotTake = [&](const char *why) {
            qCWarning(lcMk) << "counts not carried into the file:" << why;
            if (skipUnmatched) {
                result.skipped.append({place.item, Result::Unreadable, QString::fromLatin1(why)});
                return true;
            }
            result.outcome = Result::Unreadable;
            result.item = place.item;
            result.reason = QString::fromLatin1(why);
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
        FileText stored;
        const bool read = readFileText(original, &stored.type, &stored.text);
        MkVariantText *text = read ? countingText(&stored.text.shape()) : nullptr;
        if (carried.contains(place.record) || stored.type != quint8(place.item->getShapeType()) || !text) {
            // A record of the item's type that does not read is damage.
            if (!read && stored.type == quint8(place.item->getShapeType()) && isTextType(stored.type)) {
                if (cannotTake("an item record of the file is damaged"))
                    continue;
                return result;
            }
            if (unmatched(Result::Changed))
                continue;
            return result;
        }
        // The live sources preview their next values first: a source's
        // record holds the value it shows.
        showNext(*text, *live);
        if (!takePlaces(*text, *live)) {
            if (unmatched(Result::Changed))
                continue;
            return result;
        }
        // Only the text shown (with what a code makes of it) and the variable
        // text change; every other byte of the record stays as the file holds
        // it, whatever text the file showed (the source's name, none, an
        // older value). The live shape is of the record's class.
        const auto *shape = static_cast<const MkTextShapeBase *>(place.item->getShapeBase());
        const MkTextShapeBase::RecordParts &parts = stored.text.parts();
        const QByteArray variant = text->record();
        QByteArray now = shape->splicedRecord(original, parts, variant, text->getText());
        // What the program writes, it opens: a next text the reader would
        // refuse (a device value too long to be laid out) is not shown.
        if (MkShapeRecordCheck::checkItemRecord(now)) {
            now = shape->splicedRecord(original, parts, variant, std::nullopt);
            if (const char *why = MkShapeRecordCheck::checkItemRecord(now)) {
                if (cannotTake(why))
                    continue;
                return result;
            }
            result.textKept.append(place.item);
        }
        carried.insert(place.record, now);
    }

    result.outcome = Result::Carried;
    result.changed = !carried.isEmpty();
    if (checkOnly)
        return result;
    if (carried.isEmpty()) {
        result.pieces = QByteArrayList{file};
        result.records = records;
        return result;
    }
    // The file's own bytes are not copied: a large file keeps most of them.
    const auto kept = [&file](qint64 from, qint64 to) {
        return QByteArray::fromRawData(file.constData() + from, int(to - from));
    };
    QVector<Record> moved = records;
    qint64 copied = 0;
    qint64 shift = 0;
    for (int i = 0; i < records.size(); ++i) {
        const Record &record = records.at(i);
        moved[i].begin = record.begin + shift;
        const auto found = carried.constFind(i);
        if (found != carried.constEnd()) {
            result.pieces.append(kept(copied, record.begin));
            result.pieces.append(*found);
            copied = record.end;
            shift += found->size() - (record.end - record.begin);
        }
        moved[i].end = record.end + shift;
    }
    result.pieces.append(kept(copied, file.size()));
    result.records = moved;
    return result;
}

QByteArray MkCountingPlaces::Result::stream() const
{
    return pieces.size() == 1 ? pieces.first() : pieces.join();
}
