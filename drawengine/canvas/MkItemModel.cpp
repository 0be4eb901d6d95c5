#include "MkItemModel.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDrawEngineLib.h"
#include "MkShapeBase.h"

#include <QGraphicsScene>
#include <QItemSelectionModel>
#include <QSet>

namespace {
enum SyncState { Idle = 0, TreeToScene = 1, SceneToTree = 2 };
}

MkItemModel::MkItemModel(QObject *parent)
    : QStandardItemModel(parent)
{
    setColumnCount(2);
    selectionModel = new QItemSelectionModel(this);
    connect(selectionModel, &QItemSelectionModel::selectionChanged,
            this, &MkItemModel::objectTreeSelectChanged);
    connect(this, &QStandardItemModel::dataChanged, this, &MkItemModel::slotDataChanged);
    connect(this, &QStandardItemModel::rowsInserted, this, &MkItemModel::slotRowsInserted);
    connect(this, &QStandardItemModel::rowsAboutToBeRemoved, this, &MkItemModel::slotRowsAboutToBeRemoved);
    connect(this, &QStandardItemModel::modelAboutToBeReset, this, [this] { rows.clear(); });
}

MkItemModel::~MkItemModel()
{
    delete selectionModel;
}

QList<QStandardItem *> MkItemModel::makeRow(ShapeType type, MkAbstractGraphicsItem *item)
{
    auto *idCell = new QStandardItem();
    idCell->setData(item->getShapeBase() ? item->getShapeBase()->getId() : -1, Qt::DisplayRole);
    auto *textCell = new QStandardItem();
    textCell->setData(item->text(), Qt::EditRole);
    textCell->setData(QVariant::fromValue(item), ItemRole);
    auto *typeCell = new QStandardItem(QString::fromLatin1(ShapeType2String(type)));
    return {idCell, textCell, typeCell};
}

void MkItemModel::insert(ShapeType type, MkAbstractGraphicsItem *item)
{
    if (!item)
        return;
    appendRow(makeRow(type, item));
}

void MkItemModel::remove(int id)
{
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant value = index(row, 0).data(Qt::DisplayRole);
        if (value.isValid() && value.toInt() == id) {
            removeRow(row);
            return;
        }
    }
}

void MkItemModel::remove(MkAbstractGraphicsItem *item)
{
    const int row = rowOf(item);
    if (row >= 0)
        removeRow(row);
}

QStandardItem *MkItemModel::cellOf(const MkAbstractGraphicsItem *item) const
{
    if (!item)
        return nullptr;
    const auto found = rows.constFind(static_cast<const QObject *>(item));
    return found != rows.constEnd() && found->item ? found->cell : nullptr;
}

int MkItemModel::rowOf(const MkAbstractGraphicsItem *item) const
{
    // A cell knows its row.
    const QStandardItem *cell = cellOf(item);
    return cell ? cell->row() : -1;
}

MkAbstractGraphicsItem *MkItemModel::itemAt(int row) const
{
    // Read the stored pointer without dereferencing it: a row may outlive its item.
    const QVariant value = index(row, 1).data(ItemRole);
    if (value.userType() != qMetaTypeId<MkAbstractGraphicsItem *>())
        return nullptr;
    return *static_cast<MkAbstractGraphicsItem *const *>(value.constData());
}

MkAbstractGraphicsItem *MkItemModel::liveItem(int row) const
{
    // Only an item whose row this is is known to live: a row may outlive its
    // item, and another item may since have come to the same address.
    MkAbstractGraphicsItem *item = itemAt(row);
    if (!scene || !item || cellOf(item) != this->item(row, 1))
        return nullptr;
    return item->scene() == scene ? item : nullptr;
}

void MkItemModel::setScene(QGraphicsScene *s)
{
    scene = s;
}

QGraphicsScene *MkItemModel::getScene() const
{
    return scene;
}

QItemSelectionModel *MkItemModel::itemSelectionModel() const
{
    return selectionModel;
}

void MkItemModel::objectTreeSelectChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (syncState == SceneToTree)
        return;
    syncState = TreeToScene;
    selectInScene(selected, true);
    selectInScene(deselected, false);
    syncState = Idle;
}

void MkItemModel::selectInScene(const QItemSelection &selection, bool select)
{
    if (!scene)
        return;
    const QModelIndexList indexes = selection.indexes();
    for (const QModelIndex &index : indexes) {
        if (index.column() != 0)
            continue;
        if (MkAbstractGraphicsItem *item = liveItem(index.row()))
            item->setSelected(select);
    }
}

void MkItemModel::sceneSelectChange()
{
    if (syncState == TreeToScene || !scene)
        return;
    // One selection of the rows whose items are selected, made in one go.
    QSet<const MkAbstractGraphicsItem *> selected;
    for (QGraphicsItem *item : scene->selectedItems()) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            selected.insert(graphicsItem);
    }
    QItemSelection rows;
    int first = -1;
    for (int row = 0; row <= rowCount(); ++row) {
        const MkAbstractGraphicsItem *rowItem = row < rowCount() ? itemAt(row) : nullptr;
        const bool on = rowItem && selected.contains(rowItem);
        if (on && first < 0)
            first = row;
        if (!on && first >= 0) {
            rows.select(index(first, 0), index(row - 1, 0));
            first = -1;
        }
    }
    syncState = SceneToTree;
    selectionModel->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncState = Idle;
}

void MkItemModel::slotRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // A row comes in with a living item: followed while it lives.
    for (int row = first; row <= last; ++row) {
        MkAbstractGraphicsItem *item = itemAt(row);
        if (!item)
            continue;
        connect(item, &MkAbstractGraphicsItem::textChanged, this, &MkItemModel::itemTextChanged,
                Qt::UniqueConnection);
        Row &entry = rows[item];
        entry.cell = this->item(row, 1);
        entry.item = item;
    }
}

void MkItemModel::slotRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The connection stays: a text change of an item without a row finds none.
    for (int row = first; row <= last; ++row) {
        const auto found = rows.find(static_cast<const QObject *>(itemAt(row)));
        if (found != rows.end() && found->cell == item(row, 1))
            rows.erase(found);
    }
}

void MkItemModel::itemTextChanged()
{
    auto *item = qobject_cast<MkAbstractGraphicsItem *>(sender());
    const int row = rowOf(item);
    if (row < 0)
        return;
    const QModelIndex cell = index(row, 1);
    const QString text = item->text();
    if (cell.data(Qt::EditRole).toString() == text)
        return;
    followingItem = true;
    setData(cell, text, Qt::EditRole);
    followingItem = false;
}

void MkItemModel::slotDataChanged(const QModelIndex &topLeft, const QModelIndex &)
{
    if (followingItem || !topLeft.isValid() || !topLeft.data(ItemRole).isValid())
        return;
    MkAbstractGraphicsItem *item = liveItem(topLeft.row());
    if (!item)
        return;
    const QString text = topLeft.data(Qt::EditRole).toString();
    if (text != item->text())
        item->setText(text);
}
