/*
 * Undo command for a dialog's edit of an item's variable text, kept as two records and a row
 * mapping each way. Undo and redo hand the records to MkVariantTextRecord::put, which rewrites
 * both in place each time.
 */
#include "MkVariantTextCommand.h"

#include "MkAbstractGraphicsTextItem.h"
#include "MkVariantTextRecord.h"

#include <QGraphicsScene>

MkVariantTextCommand::MkVariantTextCommand(MkAbstractGraphicsItem *item, QGraphicsScene *scene,
                                           const QByteArray &before, const QByteArray &after,
                                           const QVector<int> &origins, QUndoCommand *parent)
    : QUndoCommand(parent)
    , item(item)
    , scene(scene)
    , before(before)
    , after(after)
    , rowsBefore(origins)
{
    int rows = 0;
    for (int from : origins)
        rows = qMax(rows, from + 1);
    // Inverts origins: origins {1, -1} gives 2 rows and rowsAfter {-1, 0}, old row 0 gone and old
    // row 1 now row 0.
    rowsAfter.fill(-1, rows);
    for (int row = 0; row < origins.size(); ++row) {
        if (origins.at(row) >= 0)
            rowsAfter[origins.at(row)] = row;
    }
}

MkVariantTextCommand::~MkVariantTextCommand() = default;

void MkVariantTextCommand::undo()
{
    MkVariantTextRecord::put(dynamic_cast<MkAbstractGraphicsTextItem *>(item.data()), before, after, rowsAfter);
    if (scene)
        scene->update();
}

void MkVariantTextCommand::redo()
{
    // Pushed after the dialog applied the change, so the push's redo does nothing.
    if (!applied) {
        applied = true;
        return;
    }
    MkVariantTextRecord::put(dynamic_cast<MkAbstractGraphicsTextItem *>(item.data()), after, before, rowsBefore);
    if (scene)
        scene->update();
}
