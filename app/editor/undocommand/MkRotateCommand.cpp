/*
 * Records a rotation of the items selected in a resize frame and replays it about a fixed point.
 * The constructor keeps guarded pointers to those items and the frame's centre, and both undo and
 * redo go through turn, which hands the surviving items to the frame's rotateItems.
 */
#include "MkRotateCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsResizeItem.h"

#include <QGraphicsScene>

MkRotateCommand::MkRotateCommand(MkGraphicsResizeItem *frame, QGraphicsScene *scene, double undoAngle,
                                 double redoAngle, QUndoCommand *parent)
    : QUndoCommand(parent), frame(frame), scene(scene), undoAngle(undoAngle), redoAngle(redoAngle)
{
    if (!frame)
        return;
    for (QGraphicsItem *item : frame->selectItem()) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            items.append(graphicsItem);
    }
    // Taken once here, so every undo and redo turns about the same point even after the frame
    // moves.
    centre = frame->pos() + frame->rect().center();
}

MkRotateCommand::~MkRotateCommand() = default;

void MkRotateCommand::undo()
{
    if (applied)
        turn(undoAngle);
}

void MkRotateCommand::redo()
{
    turn(redoAngle);
    applied = true;
}

void MkRotateCommand::turn(double angle)
{
    if (!frame)
        return;
    QList<QGraphicsItem *> live;
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(items)) {
        // Items deleted since, or now in another scene than the frame's, are left out of the turn.
        if (item && item->scene() == frame->scene())
            live.append(item.data());
    }
    frame->rotateItems(live, angle, centre);
    if (scene)
        scene->update();
}
