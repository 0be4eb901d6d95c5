/*
 * Undo takes a created item out of its scene, its object-list row and its device registration; a
 * later redo puts all three back. The first redo, run by push(), only sets the flag, because the
 * item and its row already exist. A redo without item or scene does nothing.
 */
#include "MkAddCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkLogging.h"
#include "MkItemDevices.h"
#include "MkObjectListRow.h"

#include <QAbstractItemModel>
#include <QGraphicsScene>

MK_LOGGING_CATEGORY(MkAddCommand)

MkAddCommand::MkAddCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene, QAbstractItemModel *model, int id,
                           int row, QUndoCommand *parent)
    : QUndoCommand(parent), item(item), scene(scene), model(model), id(id), row(row)
{
}

MkAddCommand::~MkAddCommand() = default;

void MkAddCommand::undo()
{
    // Removed only from its own scene; the row and the device registration are dropped regardless.
    if (item && scene && item->scene() == scene)
        scene->removeItem(item);
    MkObjectListRow::remove(model, item);
    MkItemDevices::leave(item);
    if (scene)
        scene->update();
}

void MkAddCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    if (!item || !scene)
        return;
    qCDebug(lcMk) << "add again at" << item->pos();
    scene->addItem(item);
    MkObjectListRow::insert(model, row, item, id);
    MkItemDevices::join(item);
    scene->update();
}
