#ifndef MKITEMPOSCOMMAND_H
#define MKITEMPOSCOMMAND_H

#include "MkDrawEngineLibGlobal.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;

// Moves one item; undo moves it back. An item deleted meanwhile is left alone.
class MKDRAWENGINELIB_EXPORT MkItemPosCommand : public QUndoCommand
{
public:
    MkItemPosCommand(MkAbstractGraphicsItem *item, const QPointF &oldPos, const QPointF &newPos,
                     QUndoCommand *parent = nullptr);
    ~MkItemPosCommand() override;

    void undo() override;
    void redo() override;

private:
    void moveTo(const QPointF &pos);

    QPointer<MkAbstractGraphicsItem> item;
    QPointF oldPos;
    QPointF newPos;
};

#endif // MKITEMPOSCOMMAND_H
