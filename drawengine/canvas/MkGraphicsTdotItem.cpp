/*
 * A graphics item that owns an MkTdotShape from construction, and whose copy takes over the shape
 * of another item with the same shape kind while keeping its own id.
 */
#include "MkGraphicsTdotItem.h"

#include "MkLogging.h"
#include "MkTdotShape.h"

MK_LOGGING_CATEGORY(MkGraphicsTdotItem)

MkGraphicsTdotItem::MkGraphicsTdotItem()
{
    shapeBase = new MkTdotShape();
}

MkGraphicsTdotItem::~MkGraphicsTdotItem() = default;

void MkGraphicsTdotItem::copy(MkAbstractGraphicsItem *source)
{
    const auto *other = source ? dynamic_cast<const MkTdotShape *>(source->getShapeBase()) : nullptr;
    if (!other || !shapeBase) {
        qCWarning(lcMk) << "copy from an item of another type ignored";
        return;
    }
    // The id is read before setShapeBase replaces the shape, so the copy carries this item's id
    // rather than the source's.
    const int id = shapeBase->getId();
    auto *copied = new MkTdotShape(*other);
    setShapeBase(copied);
    copied->setId(id);
    copied->setUpdate(1);
    copied->paint();
    update();
}
