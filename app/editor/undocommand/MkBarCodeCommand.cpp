/*
 * Sets a barcode's old parameters on undo and its new ones on every redo after the first. The
 * first redo is triggered by push() after the editor has already set them. A null item, whether
 * deleted or not a barcode at the constructor's cast, is skipped, and the scene still repaints.
 */
#include "MkBarCodeCommand.h"

#include "MkGraphicsBarCodeItem.h"

#include <QGraphicsScene>

MkBarCodeCommand::MkBarCodeCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene,
                                   const MkBarCodeParam &oldParam, const MkBarCodeParam &newParam,
                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , item(dynamic_cast<MkGraphicsBarCodeItem *>(item))
    , scene(scene)
    , oldParam(oldParam)
    , newParam(newParam)
{
}

MkBarCodeCommand::~MkBarCodeCommand() = default;

void MkBarCodeCommand::undo()
{
    apply(oldParam);
}

void MkBarCodeCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    apply(newParam);
}

void MkBarCodeCommand::apply(const MkBarCodeParam &param)
{
    if (item)
        item->setBarCodeParam(param);
    if (scene)
        scene->update();
}
