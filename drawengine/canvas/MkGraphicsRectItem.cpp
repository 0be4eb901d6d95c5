/*
 * Rectangle drawing item. Construction makes a rectangle shape record, and copy replaces it with a
 * copy of another rectangle item's record, keeping this item's id, then redraws.
 */
#include "MkGraphicsRectItem.h"

#include "MkLogging.h"
#include "MkRectShape.h"

MK_LOGGING_CATEGORY(MkGraphicsRectItem)

MkGraphicsRectItem::MkGraphicsRectItem()
{
    shapeBase = new MkRectShape();
}

MkGraphicsRectItem::~MkGraphicsRectItem() = default;

void MkGraphicsRectItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkRectShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    // Read before the swap so this item keeps its own id.
    const int id = shapeBase->getId();
    auto *copied = new MkRectShape(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
}
