#include "MkJobValues.h"

#include "MkAbstractDataSource.h"
#include "MkAbstractGraphicsItem.h"
#include "MkIOSource.h"
#include "MkLogging.h"
#include "MkShownValue.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

#include <QDir>
#include <QStringList>

MK_LOGGING_CATEGORY(MkJobValues)

namespace {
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
} // namespace

void MkJobValues::take(const QList<MkAbstractGraphicsItem *> &items)
{
    if (holding)
        return;
    for (MkAbstractGraphicsItem *item : items) {
        if (MkTextShapeBase *text = textShape(item)) {
            text->fromVariantTextUpdateText();
            taken.append(item);
        }
    }
    holding = true;
}

QStringList MkJobValues::waitingSources(const QList<MkAbstractGraphicsItem *> &items)
{
    QStringList waiting;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *text = variantTextInUse(item);
        for (int i = 0; text && i < text->count(); ++i) {
            MkAbstractDataSource *source = text->getSource(i);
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
    release();
}

void MkJobValues::giveBack()
{
    int given = 0;
    for (MkAbstractGraphicsItem *item : items()) {
        textShape(item)->giveBackVariantText();
        ++given;
    }
    if (given > 0)
        qCInfo(lcMk) << "the job was not sent: the variable texts of" << given << "items keep their numbers";
    release();
}

void MkJobValues::release()
{
    taken.clear();
    holding = false;
}

QString MkJobValues::takenLine(const QString &jobFile, const QList<MkAbstractGraphicsItem *> &items)
{
    QStringList named;
    for (MkAbstractGraphicsItem *item : items) {
        MkVariantText *variant = variantTextInUse(item);
        const QStringList values = variant ? variant->takenValues() : QStringList();
        for (int i = 0; i < values.size() && i < variant->count(); ++i) {
            MkAbstractDataSource *source = variant->getSource(i);
            if (source && source->isCounting())
                named.append(source->sourceName() + QLatin1Char(' ') + MkShownValue::quoted(values.at(i)));
        }
    }
    if (named.isEmpty())
        return QString();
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
            counting.append({item, source->sourceName(), device ? device->getDataNum() : -1});
        }
    }
    return counting;
}

void MkJobValues::noteRefused(const QList<MkAbstractGraphicsItem *> &items)
{
    refusedItems.clear();
    for (MkAbstractGraphicsItem *item : items)
        refusedItems.append(item);
}

void MkJobValues::refused(bool byNotedItems)
{
    held.clear();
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
        MkVariantText *variant = text ? text->getVarTxt() : nullptr;
        MkAbstractDataSource *source = variant ? variant->getSource(value.source) : nullptr;
        if (source && source->setAsideValue(value.value))
            ++setAside;
    }
    held.clear();
    return setAside;
}

QString MkJobValues::heldValueText(const HeldValue &held)
{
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
