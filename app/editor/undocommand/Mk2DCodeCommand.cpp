/*
 * Undoes and redoes a change of a 2D code's parameters through guarded pointers. The first redo(),
 * which push() runs, only sets the flag, because the editor has already applied the new
 * parameters. Later redos apply them again, and every apply repaints the whole scene.
 */
#include "Mk2DCodeCommand.h"

#include "MkGraphics2DCodeItem.h"

#include <QGraphicsScene>

Mk2DCodeCommand::Mk2DCodeCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene,
                                 const Mk2DCodeParam &oldParam, const Mk2DCodeParam &newParam,
                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , item(dynamic_cast<MkGraphics2DCodeItem *>(item))
    , scene(scene)
    , oldParam(oldParam)
    , newParam(newParam)
{
}

Mk2DCodeCommand::~Mk2DCodeCommand() = default;

void Mk2DCodeCommand::undo()
{
    apply(oldParam);
}

void Mk2DCodeCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    apply(newParam);
}

void Mk2DCodeCommand::apply(const Mk2DCodeParam &param)
{
    // The constructor's cast leaves item null for any item that is not a 2D code; the scene still
    // repaints.
    if (item)
        item->Set2DCodeParam(param);
    if (scene)
        scene->update();
}
