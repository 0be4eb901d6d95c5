#include "MkVariantTextRecord.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkDataStreamUtil.h"
#include "MkFileSource.h"
#include "MkIOSource.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkStringSource.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QDataStream>

#include <memory>

MK_LOGGING_CATEGORY(MkVariantTextRecord)

namespace {
std::unique_ptr<MkVariantText> load(const QByteArray &record)
{
    auto text = std::make_unique<MkVariantText>();
    QDataStream in(record);
    MkDataStreamUtil::setStreamVersion(in);
    if (!text->load(in))
        return nullptr;
    return text;
}

// Each source of the record as it writes itself.
QList<QByteArray> entriesOf(const QByteArray &record)
{
    const MkRecordsOnlyScope recordsOnly;
    QList<QByteArray> entries;
    if (const std::unique_ptr<MkVariantText> text = load(record)) {
        for (int i = 0; i < text->count(); ++i)
            entries.append(MkVariantText::saveEntry(*text->getSource(i)));
    }
    return entries;
}

// Whether two entries are one source set up the same and standing at the
// same place. What the clock gives, the values a device queued and the
// count a source that counts nothing keeps are no difference.
bool sameSource(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return true;
    const MkRecordsOnlyScope recordsOnly;
    const std::unique_ptr<MkAbstractDataSource> sourceA(MkVariantText::loadEntry(a));
    const std::unique_ptr<MkAbstractDataSource> sourceB(MkVariantText::loadEntry(b));
    if (!sourceA || !sourceB || sourceA->getType() != sourceB->getType())
        return false;
    // Both read now: a date or a time shows the same.
    sourceA->getNext();
    sourceB->getNext();
    if (dynamic_cast<MkIOSource *>(sourceA.get()))
        sourceA->takePlace(*sourceB);
    else if (!sourceA->isCounting())
        // Listing a fixed text, for one, counts it on for nothing.
        sourceA->setCurrent(sourceB->getCurrent());
    return MkVariantText::saveEntry(*sourceA) == MkVariantText::saveEntry(*sourceB);
}

// The lines a file source has read belong to its file.
bool readsTheSame(const MkAbstractDataSource &a, const MkAbstractDataSource &b)
{
    const auto *fileA = dynamic_cast<const MkFileSource *>(&a);
    const auto *fileB = dynamic_cast<const MkFileSource *>(&b);
    return !fileA || !fileB || fileA->getFileName() == fileB->getFileName();
}
} // namespace

bool MkVariantTextRecord::sameSetup(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return true;
    const QList<QByteArray> entriesA = entriesOf(a);
    const QList<QByteArray> entriesB = entriesOf(b);
    if (entriesA.size() != entriesB.size())
        return false;
    for (int i = 0; i < entriesA.size(); ++i) {
        if (!sameSource(entriesA.at(i), entriesB.at(i)))
            return false;
    }
    return true;
}

void MkVariantTextRecord::put(MkAbstractGraphicsTextItem *item, QByteArray &enter, QByteArray &left,
                              const QVector<int> &liveRows)
{
    auto *shape = item ? dynamic_cast<MkTextShapeBase *>(item->getShapeBase()) : nullptr;
    if (!shape)
        return;
    std::unique_ptr<MkVariantText> text = load(enter);
    if (!text) {
        qCWarning(lcMk) << "a variable text kept for undo does not load: the item's stays";
        return;
    }
    MkVariantText &live = *shape->variantText();
    const QByteArray leaving = live.record();
    const QList<QByteArray> recorded = entriesOf(left);
    for (int row = 0; row < text->count(); ++row) {
        MkAbstractDataSource *source = text->getSource(row);
        const int liveRow = liveRows.value(row, -1);
        MkAbstractDataSource *current = live.getSource(liveRow);
        if (!current)
            continue;
        const QByteArray currentEntry = MkVariantText::saveEntry(*current);
        // A live source as the record has it goes on as it is: a device
        // stays open, its peers connected.
        if (sameSource(MkVariantText::saveEntry(*source), currentEntry)) {
            delete text->replaceSource(row, live.replaceSource(liveRow, new MkStringSource));
            continue;
        }
        // One as it was recorded has taken nothing since: the record's own
        // place stands.
        if (!source->isCounting() || !readsTheSame(*source, *current) || currentEntry == recorded.value(liveRow))
            continue;
        if (source->takePlace(*current))
            qCInfo(lcMk) << source->getType() << "of row" << row << "goes on where it stands, not where it stood";
    }
    left = leaving;
    shape->setVariantText(text.release());
    MkVariantText *now = shape->variantText();
    now->getNext();
    item->fromVariantTextSetText();
    enter = now->record();
}
