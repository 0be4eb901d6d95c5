#ifndef MKCOPYCOMMAND_H
#define MKCOPYCOMMAND_H

#include "MkKeptItem.h"

#include <QPointer>
#include <QUndoCommand>

class MkAbstractGraphicsItem;
class MkShapeManager;
class QAbstractItemModel;
class QGraphicsScene;

// A copy of an item. Pushed before it exists: the first redo makes the copy
// near the source; later redos bring the same copy back to its row.
class MkCopyCommand : public QUndoCommand
{
public:
    MkCopyCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, MkShapeManager *manager, int row,
                  QUndoCommand *parent = nullptr);
    ~MkCopyCommand() override;

    void undo() override;
    void redo() override;

    // The copy, null before the first redo.
    MkAbstractGraphicsItem *copyItem() const { return copy; }

private:
    QPointer<MkAbstractGraphicsItem> source;
    QPointer<QGraphicsScene> scene;
    QPointer<MkShapeManager> manager;
    int row;
    MkKeptItem copy;
    QPointer<QAbstractItemModel> model;
    bool created = false;
    double x;
    double y;
};

#endif // MKCOPYCOMMAND_H
