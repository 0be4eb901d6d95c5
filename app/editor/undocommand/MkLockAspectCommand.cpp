/*
 * Records an item's aspect-lock flag before and after a change. Undo restores the old flag and
 * each redo after the first sets the new one; nothing is repainted.
 */
#include "MkLockAspectCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkShapeBase.h"

MkLockAspectCommand::MkLockAspectCommand(MkAbstractGraphicsItem *item, bool oldLocked, bool newLocked,
                                         QUndoCommand *parent)
    : QUndoCommand(parent), item(item), oldLocked(oldLocked), newLocked(newLocked)
{
}

MkLockAspectCommand::~MkLockAspectCommand() = default;

void MkLockAspectCommand::undo()
{
    apply(oldLocked);
}

void MkLockAspectCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    apply(newLocked);
}

void MkLockAspectCommand::apply(bool locked)
{
    // An item that is deleted or has no shape base is left unchanged.
    if (item && item->getShapeBase())
        item->getShapeBase()->setLockAspectRatio(locked);
}
