/*
 * Records an item's hatch fill before and after a change. Undo sets the old fill; each redo after
 * the first sets the new fill and repaints the scene.
 */
#include "MkFillCommand.h"

#include "MkAbstractGraphicsItem.h"

#include <QGraphicsScene>

MkFillCommand::MkFillCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, const MkFillParam &oldParam,
                             const MkFillParam &newParam, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), oldParam(oldParam), newParam(newParam)
{
}

MkFillCommand::~MkFillCommand() = default;

void MkFillCommand::undo()
{
    apply(oldParam);
}

void MkFillCommand::redo()
{
    // The redo that comes with the push is skipped because the caller has already set the new
    // fill.
    if (!applied) {
        applied = true;
        return;
    }
    apply(newParam);
}

void MkFillCommand::apply(const MkFillParam &param)
{
    if (item)
        item->setFillParam(param);
    if (scene)
        scene->update();
}
