/*
 * Tracks the values a print job draws from the variable texts of its items. take updates each text
 * item from its variable text and remembers it through a guarded pointer; keep or giveBack then
 * settles those values and releases the hold, and until one of them runs a further take does
 * nothing. Static helpers inspect items around a job: which sources are still being read, which
 * counting sources a job or its stored file would miss, and whether texts sharing a device agree
 * on the frame they take. A refusal is recorded in two steps, noteRefused then refused, which
 * captures the device values at the heads of their queues so that setAsideHeld can drop them
 * later.
 */
#include "MkJobValues.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsItem.h"
#include "MkIOSource.h"
#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkRecordsOnlyScope.h"
#include "MkShownValue.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QDataStream>
#include <QDir>
#include <QStringList>

#include <memory>

MK_LOGGING_CATEGORY(MkJobValues)

namespace {
// The item's shape as a text shape, or null for a null item or a shape of another type, so callers
// use it both as a filter and as a cast.
MkTextShapeBase *textShape(const MkAbstractGraphicsItem *item)
{
    return item ? dynamic_cast<MkTextShapeBase *>(item->getShapeBase()) : nullptr;
}

// The variable text an item marks from; null when it marks a fixed text.
MkVariantText *variantTextInUse(const MkAbstractGraphicsItem *item)
{
    MkTextShapeBase *text = textShape(item);
    return text && text->isVariantTextInUse() ? text->getVarTxt() : nullptr;
}

// The values of waiting that a queue standing as stored does not hold:
// those behind the longest run that ends stored and begins waiting (the
// values a job took since stored was written are gone from the head of
// waiting, and those received since are behind it).
int valuesNotHeld(const QStringList &waiting, const QStringList &stored)
{
    // Tries the longest overlap first, shrinking from the shorter list's size down to 1, and the
    // first match wins. Example: waiting [b,c,d] and stored [a,b,c]: with held 3, b is compared
    // with a and fails; with held 2, b,c matches stored's last two, so the result is 3-2=1 (d).
    for (int held = qMin(waiting.size(), stored.size()); held > 0; --held) {
        bool same = true;
        for (int i = 0; same && i < held; ++i)
            same = waiting.at(i) == stored.at(stored.size() - held + i);
        if (same)
            return waiting.size() - held;
    }
    // No overlap, including an empty stored list, counts every waiting value; an empty waiting
    // list gives 0.
    return waiting.size();
}

// A source's record but the text it shows, which every record begins with:
// where it stands, and how it is set up.
QByteArray placeRecord(const MkAbstractDataSource &source)
{
    QByteArray bytes;
    {
        // The writing stream lives in its own scope, so it is finished before bytes is read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        MkDataStreamUtil::setStreamVersion(out);
        source.save(out);
    }
    QDataStream in(bytes);
    MkDataStreamUtil::setStreamVersion(in);
    QString shown;
    in >> shown;
    // The rest after the leading shown string, read with the same stream version, so two records
    // compared this way differ only in place and setup.
    return bytes.mid(int(in.device()->pos()));
}

// Whether stored stands where live does: a copy of it that takes live's
// place is recorded as a copy of it, but for the text shown, once each
// has looked at its next value (which settles where it stands: a serial
// number below its first is at its first). One of another kind holds no
// place of live's.
bool standsAsStored(const MkAbstractDataSource &live, const MkAbstractDataSource &stored)
{
    const QByteArray entry = MkVariantText::saveEntry(stored);
    // Two separate copies are loaded from the one entry: moved takes live's place and kept stays
    // as stored; both are freed on return.
    const std::unique_ptr<MkAbstractDataSource> moved(MkVariantText::loadEntry(entry));
    const std::unique_ptr<MkAbstractDataSource> kept(MkVariantText::loadEntry(entry));
    // A copy that fails to load, or a takePlace that refuses, counts as standing where stored
    // does, so notHeld reports nothing for that source.
    if (!moved || !kept || !moved->takePlace(live))
        return true;
    // Both copies step once, so the same step is applied to each before their records are
    // compared.
    moved->getNext();
    kept->getNext();
    return placeRecord(*moved) == placeRecord(*kept);
}
} // namespace

void MkJobValues::take(const QList<MkAbstractGraphicsItem *> &items)
{
    // Ignored while holding, so one job never takes twice before keep or giveBack.
    if (holding)
        return;
    for (MkAbstractGraphicsItem *item : items) {
        if (MkTextShapeBase *text = textShape(item)) {
            text->fromVariantTextUpdateText();
            // Only text shapes are remembered, which lets keep and giveBack use textShape without
            // a null check.
            taken.append(item);
        }
    }
    // Set even when no item was a text shape, so a later take still waits for keep or giveBack.
    holding = true;
}

QStringList MkJobValues::waitingSources(const QList<MkAbstractGraphicsItem *> &items)
{
    QStringList waiting;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *text = variantTextInUse(item);
        for (int i = 0; text && i < text->count(); ++i) {
            MkAbstractDataSource *source = text->getSource(i);
            // Each name is listed once, in the order first met; an item with a fixed text adds
            // nothing.
            if (source->isWaiting() && !waiting.contains(source->sourceName()))
                waiting.append(source->sourceName());
        }
    }
    return waiting;
}

QString MkJobValues::waitingText(const QStringList &sources)
{
    return tr("%1 is still being read: mark again in a moment").arg(sources.join(QStringLiteral(", ")));
}

bool MkJobValues::holds() const
{
    return holding;
}

QList<MkAbstractGraphicsItem *> MkJobValues::items() const
{
    QList<MkAbstractGraphicsItem *> left;
    // Items deleted since take leave null guarded pointers and are dropped here.
    for (const QPointer<MkAbstractGraphicsItem> &item : taken) {
        if (item)
            left.append(item.data());
    }
    return left;
}

void MkJobValues::keep()
{
    // A device whose reply waits for a value to be used is answered now.
    for (MkAbstractGraphicsItem *item : items())
        textShape(item)->variantText()->keep();
    // Releasing clears the hold, so the next take proceeds.
    release();
}

void MkJobValues::giveBack()
{
    int given = 0;
    for (MkAbstractGraphicsItem *item : items()) {
        textShape(item)->giveBackVariantText();
        ++given;
    }
    // Only items still alive are counted; nothing is logged when none gave back.
    if (given > 0)
        qCInfo(lcMk) << "the job was not sent: the variable texts of" << given << "items keep their numbers";
    release();
}

void MkJobValues::release()
{
    // Only the taken items and the flag are cleared; the refusal note and held values stay.
    taken.clear();
    holding = false;
}

QString MkJobValues::takenLine(const QString &jobFile, const QList<MkAbstractGraphicsItem *> &items)
{
    QStringList named;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *variant = variantTextInUse(item);
        const QStringList values = variant ? variant->takenValues() : QStringList();
        // A value is paired with the source at the same index, up to the shorter list; a null
        // variant gives empty values, so count is never reached.
        for (int i = 0; i < values.size() && i < variant->count(); ++i) {
            MkAbstractDataSource *source = variant->getSource(i);
            if (source && source->isCounting())
                named.append(source->sourceName() + QLatin1Char(' ') + MkShownValue::quoted(values.at(i)));
        }
    }
    if (named.isEmpty())
        return QString();
    // The path is shown with the platform's separators.
    return QStringLiteral("job %1 takes %2").arg(QDir::toNativeSeparators(jobFile), named.join(QStringLiteral(", ")));
}

QList<MkJobValues::CountingSource> MkJobValues::countingSources(const QList<MkAbstractGraphicsItem *> &items)
{
    QList<CountingSource> counting;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *variant = variantTextInUse(item);
        for (int i = 0; variant && i < variant->count(); ++i) {
            MkAbstractDataSource *source = variant->getSource(i);
            if (!source || !source->isCounting())
                continue;
            const auto *device = dynamic_cast<const MkIOSource *>(source);
            // Device sources report their getDataNum; any other counting source gets -1.
            counting.append({item, source->sourceName(), device ? device->getDataNum() : -1});
        }
    }
    return counting;
}

MkJobValues::DeviceCheck MkJobValues::checkDevices(const QList<MkAbstractGraphicsItem *> &items)
{
    struct Member
    {
        MkAbstractGraphicsItem *item;
        MkIOSource *source;
        qint64 frame;
    };
    // The job's texts by the device they share, in the order of the job.
    QList<QList<MkIOSource *>> devices;
    QList<QList<Member>> members;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *variant = variantTextInUse(item);
        for (int i = 0; variant && i < variant->count(); ++i) {
            auto *io = dynamic_cast<MkIOSource *>(variant->getSource(i));
            // Texts are grouped by the device source they resolve to; the first one met opens a
            // group holding its sharing() list, and later sources join the group that contains
            // them.
            MkIOSource *source = io ? io->deviceSource() : nullptr;
            if (!source)
                continue;
            int device = 0;
            while (device < devices.size() && !devices.at(device).contains(source))
                ++device;
            if (device == devices.size()) {
                devices.append(source->sharing());
                members.append(QList<Member>());
            }
            members[device].append({item, source, source->nextFrame()});
        }
    }
    DeviceCheck check;
    for (const QList<Member> &device : qAsConst(members)) {
        // The frame the mark takes: the oldest any of them holds.
        qint64 frame = 0;
        for (const Member &member : device) {
            // Frame 0 is ignored when choosing. Example: frames 5, 6 and 0 give 5.
            if (member.frame != 0 && (frame == 0 || member.frame < frame))
                frame = member.frame;
        }
        bool gap = false;
        for (const Member &member : device) {
            if (member.frame == frame && frame != 0)
                continue;
            gap = true;
            // In that example, 6 and 0 are gaps marked otherFrame; when every frame is 0, the
            // chosen frame is 0 and each member is a gap without otherFrame.
            check.gaps.append({member.item, member.source->sourceName(), frame != 0});
        }
        if (!gap)
            continue;
        for (const Member &member : device) {
            // Holders are named only for groups with a gap, each item once across all groups.
            if (frame != 0 && member.frame == frame && !check.holders.contains(member.item))
                check.holders.append(member.item);
        }
    }
    return check;
}

QList<MkJobValues::CountingSource> MkJobValues::notHeld(MkAbstractGraphicsItem *item, MkVariantText *stored)
{
    QList<CountingSource> lost;
    MkVariantText *live = variantTextInUse(item);
    if (!live)
        return lost;
    // The file's copies attach no device and open no file.
    const MkRecordsOnlyScope recordsOnly;
    for (int i = 0; i < live->count(); ++i) {
        MkAbstractDataSource *source = live->getSource(i);
        if (!source || !source->isCounting())
            continue;
        // Stored sources are matched by index only when both texts have the same number of
        // sources.
        MkAbstractDataSource *kept = stored && stored->count() == live->count() ? stored->getSource(i) : nullptr;
        // A stored source that does not count, or is of another type, counts as absent.
        if (kept && (!kept->isCounting() || kept->getType() != source->getType()))
            kept = nullptr;
        if (const auto *device = dynamic_cast<const MkIOSource *>(source)) {
            const auto *keptDevice = dynamic_cast<const MkIOSource *>(kept);
            const int values =
                valuesNotHeld(device->queuedValues(), keptDevice ? keptDevice->queuedValues() : QStringList());
            if (values > 0)
                lost.append({item, source->sourceName(), values});
        } else if (kept && !standsAsStored(*source, *kept)) {
            lost.append({item, source->sourceName(), -1});
        }
    }
    return lost;
}

void MkJobValues::noteRefused(const QList<MkAbstractGraphicsItem *> &items)
{
    // Each note replaces the previous one, kept as guarded pointers.
    refusedItems.clear();
    for (MkAbstractGraphicsItem *item : items)
        refusedItems.append(item);
}

void MkJobValues::refused(bool byNotedItems)
{
    held.clear();
    // The note is copied and then cleared, so it is forgotten even when byNotedItems is false.
    const QList<QPointer<MkAbstractGraphicsItem>> noted = refusedItems;
    refusedItems.clear();
    if (!byNotedItems)
        return;
    for (const QPointer<MkAbstractGraphicsItem> &item : noted) {
        MkVariantText *variant = variantTextInUse(item);
        for (int i = 0; variant && i < variant->count(); ++i) {
            MkAbstractDataSource *source = variant->getSource(i);
            QString value;
            if (source && source->nextDeviceValue(&value))
                held.append({item, i, source->sourceName(), value});
        }
    }
}

void MkJobValues::clearHeld()
{
    held.clear();
}

QList<MkJobValues::HeldValue> MkJobValues::heldValues() const
{
    return held;
}

int MkJobValues::setAsideHeld()
{
    int setAside = 0;
    for (const HeldValue &value : qAsConst(held)) {
        MkTextShapeBase *text = textShape(value.item);
        // The source is looked up again by item and index; a deleted item yields null and is
        // skipped.
        MkVariantText *variant = text ? text->getVarTxt() : nullptr;
        MkAbstractDataSource *source = variant ? variant->getSource(value.source) : nullptr;
        if (source && source->setAsideValue(value.value))
            ++setAside;
    }
    // Cleared whether or not each value was set aside; the count covers only those setAsideValue
    // accepted.
    held.clear();
    return setAside;
}

QString MkJobValues::heldValueText(const HeldValue &held)
{
    // A long value is cut to PanelChars and its full length is added in parentheses.
    const QString value = MkShownValue::isCut(held.value, MkShownValue::PanelChars)
        ? tr("%1 (%2 characters)").arg(MkShownValue::cut(held.value, MkShownValue::PanelChars)).arg(held.value.size())
        : held.value;
    return tr("the value \"%1\" from %2").arg(value, held.sourceName);
}

QString MkJobValues::heldValuesText(const QList<HeldValue> &values)
{
    QStringList named;
    for (const HeldValue &value : values)
        named.append(heldValueText(value));
    return named.join(QStringLiteral(", "));
}
