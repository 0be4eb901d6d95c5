/*
 * Ellipse drawing item. Construction makes an ellipse shape record, and copy replaces it with a
 * copy of another ellipse item's record, keeping this item's id, then repaints.
 */
#include "MkGraphicsEllipseItem.h"

#include "MkLogging.h"
#include "MkEllipseShape.h"

MK_LOGGING_CATEGORY(MkGraphicsEllipseItem)

MkGraphicsEllipseItem::MkGraphicsEllipseItem()
{
    shapeBase = new MkEllipseShape();
}

MkGraphicsEllipseItem::~MkGraphicsEllipseItem() = default;

void MkGraphicsEllipseItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkEllipseShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    // The id is read before setShapeBase swaps the record, so the copy carries this item's id
    // rather than the source's.
    const int id = shapeBase->getId();
    auto *copied = new MkEllipseShape(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
}
