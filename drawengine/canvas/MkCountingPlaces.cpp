#include "MkCountingPlaces.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsItem.h"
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
#include <QHash>

#include <cstring>
#include <memory>
#include <vector>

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

// A variable text as the document stream holds it, inside its item's record.
QByteArray textRecord(const MkVariantText &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_9);
    out << text;
    return bytes;
}

// A counting item of the file and where its record stands.
struct StoredItem
{
    qint64 begin = 0;
    qint64 end = 0;
    quint8 type = 0;
    std::unique_ptr<MkAbstractGraphicsItem> item;
    // Its variable text as the file holds it, and with the places carried.
    QByteArray text;
    QByteArray carried;
};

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

} // namespace

bool MkCountingPlaces::counts(const MkAbstractGraphicsItem *item)
{
    return item && countingText(item->getShapeBase());
}

MkCountingPlaces::Result MkCountingPlaces::carry(const QByteArray &file, const QList<MkAbstractGraphicsItem *> &items)
{
    Result result;
    const auto unreadable = [&result](const char *why) {
        qCWarning(lcMk) << "counts not carried into the file:" << why;
        result.outcome = Result::Unreadable;
        result.reason = QString::fromLatin1(why);
        return result;
    };

    QList<MkAbstractGraphicsItem *> counting;
    for (MkAbstractGraphicsItem *item : items) {
        if (counts(item) && !counting.contains(item))
            counting.append(item);
    }
    if (counting.isEmpty()) {
        result.outcome = Result::Carried;
        result.stream = file;
        return result;
    }

    // Records only: the file's texts attach no device and open no file.
    const MkRecordsOnlyScope recordsOnly;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_5_9);
    qint32 lastId = 0;
    QList<MkVariantTextManager::Entry> table;
    if (!MkVariantTextManager::read(in, lastId, table))
        return unreadable("variable-text table damaged");
    MkVariantTextManager::deleteEntries(table);
    qint32 counter = 0;
    qint32 count = 0;
    in >> counter >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MkDocumentReader::MaxItems)
        return unreadable("item count damaged");

    std::vector<StoredItem> stored;
    // Shape id to its counting item; -1 when two share the id.
    QHash<int, int> byId;
    for (qint32 i = 0; i < count; ++i) {
        StoredItem entry;
        entry.begin = buffer.pos();
        in >> entry.type;
        if (in.status() != QDataStream::Ok)
            return unreadable("stream ends before an item");
        const char *name = ShapeType2String(static_cast<ShapeType>(entry.type));
        std::unique_ptr<MkAbstractGraphicsItem> item(
            std::strcmp(name, "unknown") == 0 ? nullptr : MkGraphicsItemFactory::create(name));
        if (!item)
            return unreadable("item of no known type");
        QPointF pos;
        in >> pos;
        item->readRecord(in);
        if (in.status() != QDataStream::Ok)
            return unreadable("item record damaged");
        entry.end = buffer.pos();
        if (!countingText(item->getShapeBase()))
            continue;
        const int id = item->getShapeBase()->getId();
        byId.insert(id, byId.contains(id) ? -1 : int(stored.size()));
        entry.item = std::move(item);
        stored.push_back(std::move(entry));
    }
    if (!buffer.atEnd())
        return unreadable("bytes after the document");

    for (MkAbstractGraphicsItem *live : qAsConst(counting)) {
        const int at = byId.value(live->getShapeBase()->getId(), -1);
        StoredItem *match = at >= 0 ? &stored[size_t(at)] : nullptr;
        if (match && match->carried.isEmpty() && match->type == quint8(live->getShapeType())) {
            MkVariantText &text = *countingText(match->item->getShapeBase());
            // The text's record is found in the item's as it was read; only
            // that record changes.
            match->text = textRecord(text);
            const QByteArray record = file.mid(int(match->begin), int(match->end - match->begin));
            const int place = record.indexOf(match->text);
            if (place < 0 || record.indexOf(match->text, place + 1) >= 0)
                return unreadable("the variable text of an item of the file does not write back as it was read");
            if (takePlaces(text, *countingText(live->getShapeBase()))) {
                match->carried = textRecord(text);
                continue;
            }
        }
        result.outcome = Result::Unmatched;
        result.item = live;
        return result;
    }

    QByteArray carried;
    carried.reserve(file.size() + 64);
    qint64 copied = 0;
    for (const StoredItem &entry : stored) {
        if (entry.carried.isEmpty())
            continue;
        QByteArray record = file.mid(int(entry.begin), int(entry.end - entry.begin));
        record.replace(record.indexOf(entry.text), entry.text.size(), entry.carried);
        carried.append(file.constData() + copied, int(entry.begin - copied));
        carried.append(record);
        copied = entry.end;
    }
    carried.append(file.constData() + copied, int(file.size() - copied));
    result.outcome = Result::Carried;
    result.stream = carried;
    return result;
}
