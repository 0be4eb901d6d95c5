/*
 * Takes one item out of its scene, its object-list row and its devices, and keeps it through
 * MkKeptItem while it is out. Undo adds it back to the scene and inserts its row at the recorded
 * place.
 */
#include "MkRemoveCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkItemDevices.h"
#include "MkObjectListRow.h"
#include "MkShapeBase.h"

#include <QAbstractItemModel>
#include <QGraphicsScene>

MkRemoveCommand::MkRemoveCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, QAbstractItemModel *model,
                                 int row, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), model(model), row(row)
{
}

MkRemoveCommand::~MkRemoveCommand() = default;

void MkRemoveCommand::undo()
{
    // A deleted item, or a deleted scene, makes undo do nothing.
    if (!item || !scene)
        return;
    scene->addItem(item);
    // The row is put back at the recorded index, which insert clamps to the model's size.
    MkObjectListRow::insert(model, row, item, item->getShapeBase() ? item->getShapeBase()->getId() : -1);
    MkItemDevices::join(item);
}

void MkRemoveCommand::redo()
{
    // Only an item in this scene leaves it; the row and the devices are handled either way.
    if (item && scene && item->scene() == scene)
        scene->removeItem(item);
    MkObjectListRow::remove(model, item);
    MkItemDevices::leave(item);
    if (scene)
        scene->update();
}
