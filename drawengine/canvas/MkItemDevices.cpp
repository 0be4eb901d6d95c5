/*
 * Walks the variable-text sources of an item's text shape and detaches or attaches each one that
 * is an MkIOSource. An item without a text shape or without variable text is left alone.
 */
#include "MkItemDevices.h"

#include "MkAbstractGraphicsItem.h"
#include "MkIOSource.h"
#include "MkTextShapeBase.h"
#include "MkVariantText.h"

namespace {
template <typename Each>
void forEachDevice(MkAbstractGraphicsItem *item, Each each)
{
    auto *text = item ? dynamic_cast<MkTextShapeBase *>(item->getShapeBase()) : nullptr;
    MkVariantText *variant = text ? text->getVarTxt() : nullptr;
    for (int i = 0; variant && i < variant->count(); ++i) {
        if (auto *device = dynamic_cast<MkIOSource *>(variant->getSource(i)))
            each(device);
    }
}
} // namespace

void MkItemDevices::leave(MkAbstractGraphicsItem *item)
{
    // Still in a scene (the mark page's): it stays in the document.
    if (!item || item->scene())
        return;
    forEachDevice(item, [](MkIOSource *device) { device->detachDevice(); });
}

// The mirror of leave: it acts only on an item that is already in a scene.
void MkItemDevices::join(MkAbstractGraphicsItem *item)
{
    if (!item || !item->scene())
        return;
    forEachDevice(item, [](MkIOSource *device) { device->attachDevice(); });
}
