/*
 * Writes a document into an in-memory buffer in deadline-bounded steps: the header on the first
 * step, then item records in order. Items are held as QPointer, so an item deleted between steps
 * is noticed and fails the write. Each item is checked against what the reader accepts. A
 * variable-text item that fails is written with a substitute record built by recordShowing, first
 * with its fixed text and then with no text; any other failing item ends the write. fail stores
 * the reason and marks the stream WriteFailed, so step stops at once.
 */
#include "MkDocumentWriter.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDataStreamUtil.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsItemFactory.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkShapeRecordCheck.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <memory>

MK_LOGGING_CATEGORY(MkDocumentWriter)

namespace {
// The shape record of an item whose variable text shows a text the reader
// would refuse, showing shown in its place: the rest of the shape laid out
// for it, the variable text (its sources, queues included) written whole.
// Empty when the reader would refuse that too.
QByteArray recordShowing(MkAbstractGraphicsItem *item, const QString &shown)
{
    const auto *text = dynamic_cast<const MkTextShapeBase *>(item->getShapeBase());
    if (!text)
        return QByteArray();
    // The item's own record; its variable-text bytes are spliced into the copy below.
    const QByteArray live = text->record();
    // A copy read as records only (no device attached, no file opened),
    // without the reader's check: its text is replaced before it is written.
    QByteArray record;
    {
        // The scope keeps the copy from attaching devices or opening files while it loads.
        const MkRecordsOnlyScope recordsOnly;
        std::unique_ptr<MkAbstractGraphicsItem> copy(MkGraphicsItemFactory::create(ShapeType2String(item->getShapeType())));
        auto *copied = copy ? dynamic_cast<MkTextShapeBase *>(copy->getShapeBase()) : nullptr;
        if (!copied)
            return QByteArray();
        QDataStream in(live);
        MkDataStreamUtil::setStreamVersion(in);
        copied->load(in);
        // The copy must consume the whole record exactly; anything left over or any read error
        // gives up.
        if (in.status() != QDataStream::Ok || !in.atEnd())
            return QByteArray();
        // This changes only what the copy shows, so the record it produces is laid out for the
        // shown text.
        copy->setText(shown);
        record = copied->record();
        // The variable text as the item holds it, byte for byte.
        const QByteArray read = copied->variantText()->record();
        // The copy's variable-text bytes must occur exactly once in its record. Otherwise the
        // place to splice would be ambiguous, and no record is produced.
        const int at = record.indexOf(read);
        if (at < 0 || record.indexOf(read, at + 1) >= 0)
            return QByteArray();
        // Swapping in the live item's variable-text record keeps its sources and queues as the
        // item holds them, not as the copy reread them.
        record.replace(at, read.size(), text->variantText()->record());
    }
    // checkShapeRecord gives a reason when the reader would refuse the record, and then the empty
    // array is returned.
    return MkShapeRecordCheck::checkShapeRecord(item->getShapeType(), record) ? QByteArray() : record;
}
} // namespace

MkDocumentWriter::MkDocumentWriter(MkShapeManager &manager, const QList<MkAbstractGraphicsItem *> &items)
    : manager(manager)
    , buffer(&written)
{
    for (MkAbstractGraphicsItem *item : items)
        this->items.append(item);
    buffer.open(QIODevice::WriteOnly);
    stream.setDevice(&buffer);
    MkDataStreamUtil::setStreamVersion(stream);
}

bool MkDocumentWriter::step(QDeadlineTimer deadline)
{
    if (failed() || next >= items.size())
        return false;
    // next is −1 until the header has been written.
    if (next < 0) {
        MkVariantTextManager::getInstance()->save(stream);
        // The count written is the full list size, including items that may vanish later, which
        // then fails the whole write.
        stream << qint32(manager.getIdCounter()) << qint32(items.size());
        itemOffsets.reserve(items.size());
        next = 0;
    }
    // At least one item a step, however late it begins.
    while (next < items.size() && writeItem(next)) {
        ++next;
        if (deadline.hasExpired())
            break;
    }
    // A buffer write error not already reported becomes the failure reason.
    if (!failed() && stream.status() != QDataStream::Ok)
        fail(tr("the document could not be written to memory"));
    return !failed() && next < items.size();
}

bool MkDocumentWriter::writeItem(int index)
{
    MkAbstractGraphicsItem *item = items.at(index);
    // The QPointer is null once the item has been deleted since the writer was made.
    if (!item) {
        fail(tr("an item of the document went while it was written"));
        return false;
    }
    MkShapeBase *shape = item->getShapeBase();
    QByteArray otherwise;
    // checkWritten returns a reason when the reader would refuse this shape, and null otherwise.
    if (const char *why = MkShapeRecordCheck::checkWritten(*shape)) {
        const auto *text = dynamic_cast<const MkTextShapeBase *>(shape);
        if (text && text->isVariantTextInUse()) {
            // The fixed text is tried first, and an empty text only when that is refused too.
            otherwise = recordShowing(item, text->getFixedText());
            const bool fixed = !otherwise.isEmpty();
            if (!fixed)
                otherwise = recordShowing(item, QString());
            if (!otherwise.isEmpty())
                qCWarning(lcMk) << "item" << index + 1 << "of" << items.size() << "is written showing"
                                << (fixed ? "its fixed text" : "no text") << "in place of a text of"
                                << text->text().size() << "characters, which would not open again:" << why;
        }
        if (otherwise.isEmpty()) {
            qCWarning(lcMk) << "document not written: item" << index + 1 << "of" << items.size()
                            << "would not open again:" << why << (text ? text->text().size() : 0) << "characters";
            fail(text ? tr("item %1 of the document holds a text of %2 characters, which could not be "
                           "opened again (%3)")
                            .arg(index + 1)
                            .arg(text->text().size())
                            .arg(QString::fromLatin1(why))
                      : tr("item %1 of the document could not be opened again (%2)")
                            .arg(index + 1)
                            .arg(QString::fromLatin1(why)));
            return false;
        }
    }
    // The offset is taken before the type byte, matching where the reader starts a record.
    itemOffsets.append(buffer.pos());
    stream << quint8(item->getShapeType()) << item->pos();
    if (otherwise.isEmpty())
        shape->save(stream);
    else if (stream.writeRawData(otherwise.constData(), otherwise.size()) != otherwise.size())
        stream.setStatus(QDataStream::WriteFailed);
    return true;
}

void MkDocumentWriter::fail(const QString &problem)
{
    why = problem;
    stream.setStatus(QDataStream::WriteFailed);
}

bool MkDocumentWriter::failed() const
{
    return !why.isEmpty();
}

QString MkDocumentWriter::problem() const
{
    return why;
}

int MkDocumentWriter::progress() const
{
    // With no items, progress is 0 before the header is written and 100 after.
    if (items.isEmpty())
        return next < 0 ? 0 : 100;
    // Three items written out of eight gives 37.
    return int(qint64(qMax(0, next)) * 100 / items.size());
}

const QByteArray &MkDocumentWriter::bytes() const
{
    return written;
}

const QVector<qint64> &MkDocumentWriter::offsets() const
{
    return itemOffsets;
}
