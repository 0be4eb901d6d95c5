/*
 * An undo command that keeps an item's old and new positions; undo and redo both go through
 * moveTo.
 */
#include "MkItemPosCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkShapeBase.h"

#include <QCoreApplication>

MkItemPosCommand::MkItemPosCommand(MkAbstractGraphicsItem *item, const QPointF &oldPos,
                                   const QPointF &newPos, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), oldPos(oldPos), newPos(newPos)
{
    // Items without a shape base show -1 as the id in the text.
    const int id = item && item->getShapeBase() ? item->getShapeBase()->getId() : -1;
    setText(QCoreApplication::translate("QObject", "Pos %1 %2")
                .arg(id)
                .arg(QStringLiteral("%1,%2").arg(newPos.x()).arg(newPos.y())));
}

MkItemPosCommand::~MkItemPosCommand() = default;

void MkItemPosCommand::undo()
{
    moveTo(oldPos);
}

void MkItemPosCommand::redo()
{
    moveTo(newPos);
}

void MkItemPosCommand::moveTo(const QPointF &pos)
{
    // If the item is gone or already at pos, setPos is not called.
    if (item && item->pos() != pos)
        item->setPos(pos);
}
