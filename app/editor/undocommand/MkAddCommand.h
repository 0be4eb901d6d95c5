#ifndef MKADDCOMMAND_H
#define MKADDCOMMAND_H

#include "MkKeptItem.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class QAbstractItemModel;
class QGraphicsScene;

// The creation of an item, pushed after the shape manager made it and its
// object-list row. Undo takes the item and its row away; redo puts them back
// at the recorded row with the recorded shape id.
class MkAddCommand : public QUndoCommand
{
public:
    MkAddCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, QAbstractItemModel *model, int id, int row,
                 QUndoCommand *parent = nullptr);
    ~MkAddCommand() override;

    void undo() override;
    void redo() override;

private:
    MkKeptItem item;
    QPointer<QGraphicsScene> scene;
    QPointer<QAbstractItemModel> model;
    int id;
    int row;
    bool applied = false;
};

#endif // MKADDCOMMAND_H
