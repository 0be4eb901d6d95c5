/*
 * Holds the copies an array command made, each with its shape id taken at construction. Undo takes
 * each copy out of its row, its devices and the scene. Redo puts them back at the end of the list.
 */
#include "MkMatrixCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkItemDevices.h"
#include "MkObjectListRow.h"
#include "MkShapeBase.h"

#include <QAbstractItemModel>
#include <QGraphicsScene>

MkMatrixCommand::MkMatrixCommand(const QList<MkAbstractGraphicsItem *> &list, QGraphicsScene *scene,
                                 QAbstractItemModel *model, QUndoCommand *parent)
    : QUndoCommand(parent), scene(scene), model(model)
{
    items.reserve(size_t(list.size()));
    for (MkAbstractGraphicsItem *item : list) {
        items.emplace_back(item);
        // Null items and items without a shape base record -1, which keeps ids index-aligned with
        // items.
        ids.append(item && item->getShapeBase() ? item->getShapeBase()->getId() : -1);
    }
}

MkMatrixCommand::~MkMatrixCommand() = default;

void MkMatrixCommand::undo()
{
    if (items.empty() || !scene)
        return;
    for (const MkKeptItem &item : items) {
        if (!item)
            continue;
        MkObjectListRow::remove(model, item);
        MkItemDevices::leave(item);
        // A copy that is now in some other scene stays there.
        if (item->scene() == scene)
            scene->removeItem(item);
    }
    scene->update();
}

void MkMatrixCommand::redo()
{
    if (!applied) {
        applied = true;
        return;
    }
    if (items.empty() || !scene)
        return;
    // Rows are appended in list order: with 10 rows and three copies they become rows 10, 11 and
    // 12. A null copy uses no row.
    const int base = model ? model->rowCount() : 0;
    int row = base;
    for (size_t i = 0; i < items.size(); ++i) {
        MkAbstractGraphicsItem *item = items[i];
        if (!item)
            continue;
        scene->addItem(item);
        if (item->getShapeBase())
            item->getShapeBase()->setId(ids.at(int(i)));
        MkObjectListRow::insert(model, row++, item, ids.at(int(i)));
        MkItemDevices::join(item);
    }
    scene->update();
}
