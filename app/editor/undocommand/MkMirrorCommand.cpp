/*
 * Mirrors the items that were selected when the command was made, inside the frame they had then.
 * undo() and redo() both call mirror(), which works on the items still in this scene. The scene
 * does the mirroring and is then repainted.
 */
#include "MkMirrorCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"

MkMirrorCommand::MkMirrorCommand(MkGraphicsScene *scene, int orientation, QUndoCommand *parent)
    : QUndoCommand(parent), scene(scene), orientation(orientation)
{
    MkGraphicsResizeItem *frame = scene ? scene->getGraphicsResizeItem() : nullptr;
    if (!frame)
        return;
    for (QGraphicsItem *item : frame->selectItem()) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            items.append(graphicsItem);
    }
    // Bounds are fixed here from the frame's position and size, so later moves of the frame do not
    // change where the mirror acts.
    bounds = QRectF(frame->pos(), frame->rect().size());
}

MkMirrorCommand::~MkMirrorCommand() = default;

void MkMirrorCommand::undo()
{
    mirror();
}

void MkMirrorCommand::redo()
{
    mirror();
}

void MkMirrorCommand::mirror()
{
    if (!scene)
        return;
    QList<QGraphicsItem *> live;
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(items)) {
        // Deleted items and items moved to another scene are skipped.
        if (item && item->scene() == scene)
            live.append(item.data());
    }
    scene->mirrorItems(live, orientation, bounds);
    scene->update();
}
