/*
 * Captures the selection frame's rectangle at construction, keeps the requested new one, and
 * exposes both through getters.
 */
#include "MkSetItemPosSizeCommand.h"

#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"

#include <QCoreApplication>

MkSetItemPosSizeCommand::MkSetItemPosSizeCommand(MkGraphicsResizeItem *frame, MkGraphicsScene *scene,
                                                 QRect newRect, QUndoCommand *parent)
    : QUndoCommand(parent), frame(frame), scene(scene), newRect(newRect)
{
    // toRect rounds the floating bounding rect to whole pixels; with no frame, oldRect stays a
    // null QRect.
    if (frame)
        oldRect = frame->boundingRect().toRect();
    setText(QCoreApplication::translate("QObject", "MkSetItemPosSizeCommand"));
}

MkSetItemPosSizeCommand::~MkSetItemPosSizeCommand() = default;

void MkSetItemPosSizeCommand::undo()
{
}

void MkSetItemPosSizeCommand::redo()
{
}

// With id 0, QUndoStack offers this command a merge with the next command of id 0, but mergeWith
// turns down every offer.
int MkSetItemPosSizeCommand::id() const
{
    return 0;
}

bool MkSetItemPosSizeCommand::mergeWith(const QUndoCommand *)
{
    return false;
}

QRect MkSetItemPosSizeCommand::getOldRect() const
{
    return oldRect;
}

QRect MkSetItemPosSizeCommand::getNewRect() const
{
    return newRect;
}
