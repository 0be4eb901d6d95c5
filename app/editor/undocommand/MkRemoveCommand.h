#ifndef MKREMOVECOMMAND_H
#define MKREMOVECOMMAND_H

#include "MkKeptItem.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class QAbstractItemModel;
class QGraphicsScene;

// The removal of an item and its object-list row; undo puts both back, the
// row at the recorded place.
class MkRemoveCommand : public QUndoCommand
{
public:
    MkRemoveCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, QAbstractItemModel *model, int row,
                    QUndoCommand *parent = nullptr);
    ~MkRemoveCommand() override;

    void undo() override;
    void redo() override;

private:
    MkKeptItem item;
    QPointer<QGraphicsScene> scene;
    QPointer<QAbstractItemModel> model;
    int row;
};

#endif // MKREMOVECOMMAND_H
