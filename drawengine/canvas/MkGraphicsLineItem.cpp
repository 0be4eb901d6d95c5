/*
 * Line drawing item. It keeps a line-typed pointer to the same record as the base's shapeBase, so
 * angle and length reach the line record directly. Each setter announces the geometry change,
 * edits the record and refits any selection frame around the item. copy swaps in a copy of another
 * line's record while keeping this item's id.
 */
#include "MkGraphicsLineItem.h"

#include "MkGraphicsResizeItem.h"
#include "MkLineShape.h"
#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkGraphicsLineItem)

MkGraphicsLineItem::MkGraphicsLineItem()
{
    lineShape = new MkLineShape();
    // Both pointers name one record; anything that replaces it must reset both.
    shapeBase = lineShape;
}

MkGraphicsLineItem::~MkGraphicsLineItem() = default;

void MkGraphicsLineItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkLineShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    const int id = shapeBase->getId();
    auto *copied = new MkLineShape(*other);
    setShapeBase(copied);
    // Kept in step with shapeBase, or angle and length would still act on the replaced record.
    lineShape = copied;
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
}

double MkGraphicsLineItem::angle() const
{
    return lineShape ? lineShape->angle() : 0.0;
}

void MkGraphicsLineItem::setAngle(double angle)
{
    if (!lineShape)
        return;
    // Must come before the record changes so the scene drops its cached bounds.
    prepareGeometryChange();
    lineShape->setAngle(angle);
    // Refits the frame to the line's new extent.
    if (resizeItem)
        resizeItem->resizeFromChild();
}

double MkGraphicsLineItem::length() const
{
    return lineShape ? lineShape->length() : 0.0;
}

void MkGraphicsLineItem::setLength(double length)
{
    if (!lineShape)
        return;
    prepareGeometryChange();
    lineShape->setLength(length);
    if (resizeItem)
        resizeItem->resizeFromChild();
}
