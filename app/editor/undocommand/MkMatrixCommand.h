#ifndef MKMATRIXCOMMAND_H
#define MKMATRIXCOMMAND_H

#include "MkKeptItem.h"

#include <QList>
#include <QPointer>
#include <QUndoCommand>

#include <vector>

class MkAbstractGraphicsItem;
class QAbstractItemModel;
class QGraphicsScene;

// The copies of an array, pushed after the shape manager made them. Undo
// takes them and their own rows away; redo puts them back with their shape
// ids at the end of the object list. An empty array changes nothing.
class MkMatrixCommand : public QUndoCommand
{
public:
    MkMatrixCommand(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene, QAbstractItemModel *model,
                    QUndoCommand *parent = nullptr);
    ~MkMatrixCommand() override;

    void undo() override;
    void redo() override;

private:
    std::vector<MkKeptItem> items;
    QPointer<QGraphicsScene> scene;
    QPointer<QAbstractItemModel> model;
    QList<int> ids;
    bool applied = false;
};

#endif // MKMATRIXCOMMAND_H
