/*
 * Undo command for a text item's rounding parameters: undo and redo set the old or the new set
 * through apply, which skips a deleted item or scene.
 */
#include "MkRoundCommand.h"

#include "MkGraphicsTextItem.h"

#include <QGraphicsScene>

MkRoundCommand::MkRoundCommand(MkGraphicsTextItem *item, QGraphicsScene *scene, const MkRoundingParam &oldParam,
                               const MkRoundingParam &newParam, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), oldParam(oldParam), newParam(newParam)
{
}

MkRoundCommand::~MkRoundCommand() = default;

void MkRoundCommand::undo()
{
    apply(oldParam);
}

void MkRoundCommand::redo()
{
    // The stack's redo at push does nothing, since the caller already made the change.
    if (!applied) {
        applied = true;
        return;
    }
    apply(newParam);
}

void MkRoundCommand::apply(const MkRoundingParam &param)
{
    if (item)
        item->setRoundingParam(param);
    if (scene)
        scene->update();
}
