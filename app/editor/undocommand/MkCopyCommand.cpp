/*
 * Makes a copy of an item on its first redo; after that, undo and redo remove and re-add that same
 * copy. The first redo asks the shape manager for a new shape of the source's type, sized to its
 * bounds. It copies the source into that shape and places it at the source position recorded at
 * construction, plus a random offset of 0 to 29 on each axis. Undo takes the copy out of the
 * object list, the device registration and its scene; later redos put it back into the recorded
 * scene and row.
 */
#include "MkCopyCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkItemDevices.h"
#include "MkObjectListRow.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"

#include <QAbstractItemModel>
#include <QGraphicsScene>

#include <cstdlib>

MkCopyCommand::MkCopyCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, MkShapeManager *manager,
                             int row, QUndoCommand *parent)
    : QUndoCommand(parent)
    , source(item)
    , scene(scene)
    , manager(manager)
    , row(row)
    , model(manager ? manager->itemModel() : nullptr)
    , x(item ? item->pos().x() : 0.0)
    , y(item ? item->pos().y() : 0.0)
{
}

MkCopyCommand::~MkCopyCommand() = default;

void MkCopyCommand::undo()
{
    if (!copy)
        return;
    MkObjectListRow::remove(model, copy);
    MkItemDevices::leave(copy);
    if (copy->scene())
        copy->scene()->removeItem(copy);
}

void MkCopyCommand::redo()
{
    if (!created) {
        created = true;
        if (!source || !manager)
            return;
        const QRectF bounds = source->boundingRect();
        MkAbstractGraphicsItem *made =
            manager->addShape(source->getShapeType(), QRectF(0, 0, bounds.width(), bounds.height()));
        if (!made)
            return;
        made->copy(source);
        const int dx = rand() % 30;
        const int dy = rand() % 30;
        made->setPos(x + dx, y + dy);
        copy = MkKeptItem(made);
    } else if (copy && scene) {
        scene->addItem(copy);
        // The row is inserted again with the copy's own shape id, or with -1 when it has no shape
        // base.
        MkObjectListRow::insert(model, row, copy, copy->getShapeBase() ? copy->getShapeBase()->getId() : -1);
        MkItemDevices::join(copy);
    }
    if (scene)
        scene->update();
}
