/*
 * Keeps a flat model of scene items in step with the scene. Each row holds an item's id, its
 * editable text with the item pointer under ItemRole in column 1, and its shape type name. The
 * rows hash maps each followed item to its text cell: follow fills it as rows come in, and
 * slotRowsAboutToBeRemoved empties it as they go, so rowOf reads the cell's own row instead of
 * scanning. Text flows both ways: itemTextChanged puts an item's new text into its cell, and
 * slotDataChanged writes an edited cell back to a live item. Selection also flows both ways, with
 * syncState stopping a change made by one side from echoing back.
 */
#include "MkItemModel.h"

#include "MkAbstractGraphicsItem.h"
#include "MkDrawEngineLib.h"
#include "MkGraphicsScene.h"
#include "MkShapeBase.h"

#include <QGraphicsScene>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace {
// The direction of a selection change under way: while it is set, the handler for the other
// direction returns, so a change does not bounce back.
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
    // A reset drops every row without rowsAboutToBeRemoved, so the hash is emptied here or it
    // would keep cells that no longer exist.
    connect(this, &QStandardItemModel::modelAboutToBeReset, this, [this] { rows.clear(); });
}

MkItemModel::~MkItemModel()
{
    delete selectionModel;
}

QList<QStandardItem *> MkItemModel::makeRow(ShapeType type, MkAbstractGraphicsItem *item)
{
    auto *idCell = new QStandardItem();
    // An item without a shape base shows id -1.
    idCell->setData(item->getShapeBase() ? item->getShapeBase()->getId() : -1, Qt::DisplayRole);
    auto *textCell = new QStandardItem();
    textCell->setData(item->text(), Qt::EditRole);
    // The pointer is stored as a value in the text cell; itemAt reads it back, and follow keys the
    // hash by it.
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
    // A linear scan of column 0: only the first row with the id goes, and any later duplicates
    // stay.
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

QVector<int> MkItemModel::rowsOf(const QList<MkAbstractGraphicsItem *> &items) const
{
    QVector<int> found(items.size(), -1);
    // Fewer than 16 items are looked up one at a time through the hash; more take a single walk
    // over all rows.
    if (items.size() < 16) {
        for (int i = 0; i < items.size(); ++i)
            found[i] = rowOf(items.at(i));
        return found;
    }
    // A cell's own row is found by a search around where it last was:
    // walking the rows once finds them all.
    std::vector<std::pair<const QStandardItem *, int>> wanted;
    wanted.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        if (const QStandardItem *cell = cellOf(items.at(i)))
            wanted.emplace_back(cell, i);
    }
    // Sorted by cell address so each row's cell is found by binary search; pairing with -1 sorts
    // the key before any real entry for the same cell.
    std::sort(wanted.begin(), wanted.end());
    for (int row = 0, rows = rowCount(); row < rows; ++row) {
        const QStandardItem *cell = item(row, 1);
        const auto at = std::lower_bound(wanted.cbegin(), wanted.cend(), std::make_pair(cell, -1));
        if (at != wanted.cend() && at->first == cell)
            found[at->second] = row;
    }
    return found;
}

void MkItemModel::removeRowList(const QVector<int> &gone)
{
    // Selected rows that go leave the list's selection: that is no change
    // of the scene's, whose items are leaving with them (each deselected
    // there would tell every listener of the scene once).
    const int state = syncState;
    syncState = SceneToTree;
    // Last run first: the rows before it keep their numbers.
    int end = gone.size();
    while (end > 0) {
        int begin = end - 1;
        // Grows the run backwards while numbers are consecutive. Example: gone = {2,3,4,9} removes
        // 1 row at 9, then 3 rows at 2.
        while (begin > 0 && gone.at(begin - 1) == gone.at(begin) - 1)
            --begin;
        removeRows(gone.at(begin), end - begin);
        end = begin;
    }
    // The caller's state comes back, so a call made during a tree-to-scene change keeps that
    // direction.
    syncState = state;
}

void MkItemModel::insertRowsAt(const QVector<QPair<int, MkAbstractGraphicsItem *>> &rows)
{
    int begin = 0;
    while (begin < rows.size()) {
        int end = begin + 1;
        while (end < rows.size() && rows.at(end).first == rows.at(end - 1).first + 1)
            ++end;
        // A row number past the end is clamped to append. Example: {(5,a),(6,b),(9,c)} gives two
        // runs, 2 rows at 5 and 1 row at 9.
        const int first = qBound(0, rows.at(begin).first, rowCount());
        const int count = end - begin;
        // Empty rows come in, then their cells, quietly: one change for the run.
        insertRows(first, count);
        {
            // Blocked so that setItem sends no change per cell; the single dataChanged below
            // stands for the whole run.
            const QSignalBlocker quiet(this);
            for (int i = 0; i < count; ++i) {
                MkAbstractGraphicsItem *item = rows.at(begin + i).second;
                if (!item)
                    continue;
                const QList<QStandardItem *> cells = makeRow(item->getShapeType(), item);
                for (int column = 0; column < cells.size(); ++column)
                    setItem(first + i, column, cells.at(column));
            }
        }
        // rowsInserted fired while these rows were still empty, so slotRowsInserted followed
        // nothing; the items are followed now that their cells are set.
        for (int i = 0; i < count; ++i)
            follow(first + i);
        // Its top-left cell is in column 0, which has no ItemRole, so slotDataChanged writes
        // nothing back to the items.
        emit dataChanged(index(first, 0), index(first + count - 1, columnCount() - 1));
        begin = end;
    }
}

QStandardItem *MkItemModel::cellOf(const MkAbstractGraphicsItem *item) const
{
    if (!item)
        return nullptr;
    // A dead item's QPointer is null, so a stale entry, even one whose address has been reused,
    // yields no cell.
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
    // The type is checked before the raw pointer is read, so an empty row, or one holding another
    // type, gives null.
    if (value.userType() != qMetaTypeId<MkAbstractGraphicsItem *>())
        return nullptr;
    return *static_cast<MkAbstractGraphicsItem *const *>(value.constData());
}

MkAbstractGraphicsItem *MkItemModel::liveItem(int row) const
{
    // Only an item whose row this is is known to live: a row may outlive its
    // item, and another item may since have come to the same address.
    MkAbstractGraphicsItem *item = itemAt(row);
    // The cell check rejects a row whose item died or whose address now belongs to another item's
    // row; the scene check rejects an item that left this model's scene.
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
    // A tree selection made while the scene's selection is being pushed into the tree is not sent
    // back to the scene.
    if (syncState == SceneToTree)
        return;
    syncState = TreeToScene;
    // While TreeToScene is set, sceneSelectChange returns if it is called by these setSelected
    // calls.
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
        // Whole rows are selected, so each row appears once per column; only column 0 counts.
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
    // One selection of the rows whose items are selected, made in one go:
    // each item knows its row, so the cost follows the selection, not the
    // document.
    auto *documentScene = qobject_cast<MkGraphicsScene *>(scene);
    // An MkGraphicsScene gives its selection through selection(); any other scene uses
    // selectedItems().
    const QList<QGraphicsItem *> items = documentScene ? documentScene->selection() : scene->selectedItems();
    QVector<int> on;
    on.reserve(items.size());
    for (QGraphicsItem *item : items) {
        const int row = rowOf(dynamic_cast<MkAbstractGraphicsItem *>(item));
        if (row >= 0)
            on.append(row);
    }
    std::sort(on.begin(), on.end());
    QItemSelection rows;
    // Each run of neighbouring rows becomes one range: rows {3,4,5,8} give 3–5 and 8–8, and the <=
    // folds duplicate rows into their run.
    for (int begin = 0, end = 0; begin < on.size(); begin = end) {
        end = begin + 1;
        while (end < on.size() && on.at(end) <= on.at(end - 1) + 1)
            ++end;
        rows.select(index(on.at(begin), 0), index(on.at(end - 1), 0));
    }
    syncState = SceneToTree;
    // ClearAndSelect replaces the whole tree selection, so rows whose items were deselected drop
    // out.
    selectionModel->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncState = Idle;
}

void MkItemModel::slotRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // A row comes in with a living item: followed while it lives.
    for (int row = first; row <= last; ++row)
        follow(row);
}

void MkItemModel::follow(int row)
{
    // Null for a row whose cells are not set yet, as during insertRowsAt.
    MkAbstractGraphicsItem *item = itemAt(row);
    if (!item)
        return;
    // UniqueConnection: a second row for the same item does not connect twice.
    connect(item, &MkAbstractGraphicsItem::textChanged, this, &MkItemModel::itemTextChanged,
            Qt::UniqueConnection);
    // One entry per item: a later row for the same item takes the entry over.
    Row &entry = rows[item];
    entry.cell = this->item(row, 1);
    entry.item = item;
}

void MkItemModel::slotRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The connection stays: a text change of an item without a row finds none.
    for (int row = first; row <= last; ++row) {
        const auto found = rows.find(static_cast<const QObject *>(itemAt(row)));
        // Only an entry pointing at this very cell goes; if the item has since got another row,
        // that entry stays.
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
    // Equal text writes nothing, so no dataChanged follows.
    if (cell.data(Qt::EditRole).toString() == text)
        return;
    // followingItem makes slotDataChanged skip this change rather than write the text back into
    // the item.
    followingItem = true;
    setData(cell, text, Qt::EditRole);
    followingItem = false;
}

void MkItemModel::slotDataChanged(const QModelIndex &topLeft, const QModelIndex &)
{
    // A change is judged by its top-left cell alone, so cells without ItemRole, such as the id and
    // type columns, are ignored.
    if (followingItem || !topLeft.isValid() || !topLeft.data(ItemRole).isValid())
        return;
    MkAbstractGraphicsItem *item = liveItem(topLeft.row());
    if (!item)
        return;
    const QString text = topLeft.data(Qt::EditRole).toString();
    // Written only when it differs; if setText emits textChanged, itemTextChanged finds the cell
    // already equal and returns.
    if (text != item->text())
        item->setText(text);
}
