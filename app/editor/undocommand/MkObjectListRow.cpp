/*
 * Finds, inserts and removes the object-list row of one item. An MkItemModel answers lookups
 * itself; any other model is scanned row by row, and inserts work only on a QStandardItemModel.
 */
#include "MkObjectListRow.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDrawEngineLib.h"
#include "MkItemModel.h"

#include <QStandardItemModel>

int MkObjectListRow::find(const QAbstractItemModel *model, const MkAbstractGraphicsItem *item)
{
    if (!model || !item)
        return -1;
    // An MkItemModel uses its own lookup rather than this scan.
    if (auto *list = qobject_cast<const MkItemModel *>(model))
        return list->rowOf(item);
    // Each row is checked in turn, so this costs one pass over the model for each call.
    for (int row = 0; row < model->rowCount(); ++row) {
        // Compares the stored pointer only: a row may outlive its item.
        const QVariant value = model->index(row, 1).data(MkItemModel::ItemRole);
        // The type is checked before the pointer is read, so a row with other data never matches.
        if (value.userType() == qMetaTypeId<MkAbstractGraphicsItem *>()
            && *static_cast<MkAbstractGraphicsItem *const *>(value.constData()) == item)
            return row;
    }
    return -1;
}

void MkObjectListRow::insert(QAbstractItemModel *model, int row, MkAbstractGraphicsItem *item, int id)
{
    auto *standard = qobject_cast<QStandardItemModel *>(model);
    // Other models, and a null item, get no row.
    if (!standard || !item)
        return;
    auto *idCell = new QStandardItem();
    idCell->setData(id, Qt::DisplayRole);
    auto *textCell = new QStandardItem();
    textCell->setData(item->text(), Qt::EditRole);
    textCell->setData(QVariant::fromValue(item), MkItemModel::ItemRole);
    auto *typeCell = new QStandardItem(QString::fromLatin1(ShapeType2String(item->getShapeType())));
    // Out-of-range rows are clamped: row 50 in a 10-row model becomes row 10, the end, and -1
    // becomes 0.
    standard->insertRow(qBound(0, row, standard->rowCount()), {idCell, textCell, typeCell});
}

void MkObjectListRow::remove(QAbstractItemModel *model, const MkAbstractGraphicsItem *item)
{
    const int row = find(model, item);
    // An item with no row, a null model or a null item removes nothing.
    if (row >= 0)
        model->removeRow(row);
}
