/*
 * Regular polygon item. A polygon-typed pointer sits beside shapeBase, and copy swaps in a copy of
 * another polygon's record while keeping this item's id. The side count setter reshapes and
 * repaints the record, then refits any selection frame.
 */
#include "MkGraphicsPolygonItem.h"

#include "MkGraphicsResizeItem.h"
#include "MkLogging.h"
#include "MkPolygonShape.h"

MK_LOGGING_CATEGORY(MkGraphicsPolygonItem)

MkGraphicsPolygonItem::MkGraphicsPolygonItem()
{
    polygonShape = new MkPolygonShape();
    shapeBase = polygonShape;
}

MkGraphicsPolygonItem::~MkGraphicsPolygonItem() = default;

void MkGraphicsPolygonItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkPolygonShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    const int id = shapeBase->getId();
    auto *copied = new MkPolygonShape(*other);
    setShapeBase(copied);
    // Kept in step with shapeBase, so the side count acts on the new record.
    polygonShape = copied;
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
}

int MkGraphicsPolygonItem::getSideCount() const
{
    return polygonShape ? polygonShape->getSideCount() : 0;
}

void MkGraphicsPolygonItem::setSideCount(int count)
{
    if (!polygonShape)
        return;
    prepareGeometryChange();
    // Counts below three are raised to three: 2 or -5 both give a triangle.
    polygonShape->setSideCount(qMax(count, 3));
    update();
    polygonShape->paint();
    if (resizeItem)
        resizeItem->resizeFromChild();
}
