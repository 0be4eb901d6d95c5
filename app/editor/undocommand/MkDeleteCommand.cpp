/*
 * Removes a list of items from the scene and the object list as one undoable step, and puts them
 * back in their old stack order and rows. begin() chooses a direction, and advance() then runs one
 * stage per call. Going out, the stages run Keep, Order, Rows, Unindex, Scene, Done; coming back
 * they run Order, Unindex, Scene, Rows, Done. takeOut() and putBack() work out, in the Order
 * stage, the items, stacks and row lists that the later stages use. Done clears that state and
 * records the direction in out, so a repeated redo or undo does nothing.
 */
#include "MkDeleteCommand.h"

#include "MkAbstractGraphicsItem.h"
#include "MkItemDevices.h"
#include "MkItemModel.h"
#include "MkObjectListRow.h"
#include "MkSceneRestack.h"
#include "MkShapeBase.h"

#include <QGraphicsScene>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace {
// Items as a sorted array of addresses: built and searched without a node
// for each of 100,000 items.
class Addresses
{
public:
    void add(const QGraphicsItem *item)
    {
        if (item)
            sorted.push_back(item);
    }
    void done() { std::sort(sorted.begin(), sorted.end()); }
    bool contains(const QGraphicsItem *item) const { return std::binary_search(sorted.cbegin(), sorted.cend(), item); }

private:
    std::vector<const QGraphicsItem *> sorted;
};
}

MkDeleteCommand::MkDeleteCommand(const QList<MkAbstractGraphicsItem *> &items, QGraphicsScene *scene,
                                 QAbstractItemModel *model, QUndoCommand *parent)
    : QUndoCommand(parent), given(items), scene(scene), model(model)
{
    setText(QStringLiteral("Delete"));
}

int MkDeleteCommand::size() const
{
    // Before keep() runs this counts the given list, nulls included; after it, the kept items.
    return removed.empty() ? given.size() : int(removed.size());
}

void MkDeleteCommand::keep()
{
    // Once, in the first piece rather than at the press: each item kept,
    // with the row it had.
    if (given.isEmpty())
        return;
    // A selection holds each item once.
    QList<MkAbstractGraphicsItem *> distinct;
    distinct.reserve(given.size());
    // Null entries are dropped; duplicates are not, since a selection has none.
    for (MkAbstractGraphicsItem *item : qAsConst(given)) {
        if (item)
            distinct.append(item);
    }
    given.clear();
    QVector<int> rows;
    // rows lines up with distinct index for index, so rows.at(i) belongs to distinct.at(i).
    if (auto *list = qobject_cast<MkItemModel *>(model)) {
        rows = list->rowsOf(distinct);
    } else {
        for (MkAbstractGraphicsItem *item : qAsConst(distinct))
            rows.append(MkObjectListRow::find(model, item));
    }
    removed.reserve(distinct.size());
    for (int i = 0; i < distinct.size(); ++i)
        removed.push_back({MkKeptItem(distinct.at(i)), rows.at(i)});
    // Casting to unsigned makes -1 the largest value, so rowless items sort last: rows 3, -1, 1
    // become 1, 3, -1. The sort is stable, so items with equal rows keep their given order.
    std::stable_sort(removed.begin(), removed.end(), [](const Removed &a, const Removed &b) {
        return unsigned(a.row) < unsigned(b.row);
    });
}

MkDeleteCommand::~MkDeleteCommand()
{
    // Pieces under way end first: no item is left half gone.
    while (advance()) {
    }
}

void MkDeleteCommand::redo()
{
    runAll(true);
}

void MkDeleteCommand::undo()
{
    runAll(false);
}

void MkDeleteCommand::runAll(bool goOut)
{
    // Pieces already begun finish first; if they left the document in the wanted state, nothing
    // more runs.
    while (advance()) {
    }
    if (out == goOut)
        return;
    begin(goOut);
    while (advance()) {
    }
}

void MkDeleteCommand::begin(bool goOut)
{
    while (advance()) {
    }
    goingOut = goOut;
    // Already in that state, the next advance() goes straight to Done. An undo skips Keep because
    // the redo before it already kept the items; with no redo before it, out is already false and
    // it goes to Done.
    stage = out == goOut ? Done : goOut ? Keep : Order;
}

int MkDeleteCommand::progress() const
{
    switch (stage) {
    case Idle:
    case Done:
        return 100;
    case Keep:
        return 0;
    case Order:
        return goingOut ? 5 : 0;
    case Unindex:
        return goingOut ? 70 : 10;
    case Scene:
        return goingOut ? 85 : 30;
    case Rows:
        break;
    }
    const int left = goingOut ? rowsGoing.size() : rowsComing.size();
    // Rows take 60 points, worked out in 64 bits. Going out with 50,000 rows and 20,000 left:
    // 30,000 × 60 / 50,000 = 36, so progress is 46.
    const int done = rowsTotal > 0 ? int(qint64(rowsTotal - left) * 60 / rowsTotal) : 60;
    return goingOut ? 10 + done : 40 + done;
}

bool MkDeleteCommand::advance()
{
    auto *list = qobject_cast<MkItemModel *>(model);
    switch (stage) {
    case Idle:
        return false;
    case Keep:
        keep();
        stage = Order;
        return true;
    case Order:
        if (goingOut)
            takeOut();
        else
            putBack();
        // With no scene there is no stack or row work, so the stages jump to Done.
        if (!scene) {
            stage = Done;
            return true;
        }
        stage = goingOut ? Rows : Unindex;
        return true;
    case Rows:
        if (goingOut) {
            // Without an MkItemModel every row is found and removed in this one piece, and the
            // piece loop below has nothing to do.
            if (!list) {
                for (MkAbstractGraphicsItem *item : qAsConst(moving))
                    MkObjectListRow::remove(model, item);
                rowsGoing.clear();
            }
            // The last rows first: the rows before them keep their numbers.
            const int piece = qMin(int(RowsAPiece), rowsGoing.size());
            if (list && piece > 0)
                list->removeRowList(rowsGoing.mid(rowsGoing.size() - piece));
            rowsGoing.resize(rowsGoing.size() - piece);
            if (rowsGoing.isEmpty())
                stage = Unindex;
            return true;
        }
        {
            const int piece = qMin(int(RowsAPiece), rowsComing.size());
            // Rows come back lowest first, so each one goes into a list whose rows before it are
            // already in place.
            const QVector<QPair<int, MkAbstractGraphicsItem *>> rows = rowsComing.mid(0, piece);
            rowsComing.remove(0, piece);
            if (list) {
                list->insertRowsAt(rows);
            } else {
                for (const auto &row : rows)
                    MkObjectListRow::insert(model, row.first, row.second,
                                            row.second->getShapeBase() ? row.second->getShapeBase()->getId() : -1);
            }
            if (rowsComing.isEmpty())
                stage = Done;
        }
        return true;
    case Unindex:
        // For a few items leaving, Scene removes them one by one and needs no unindex.
        if (!goingOut || moving.size() > OneByOne)
            MkSceneRestack::unindex(scene);
        stage = Scene;
        return true;
    case Scene:
        if (scene) {
            if (goingOut && moving.size() <= OneByOne) {
                // The rest keep their places: a few items leave at little cost.
                bool selected = false;
                {
                    // Signals are blocked for each removal; selectionChanged is sent once
                    // afterwards, and only if a removed item was selected.
                    const QSignalBlocker quiet(scene.data());
                    for (MkAbstractGraphicsItem *item : qAsConst(moving)) {
                        selected = selected || item->isSelected();
                        scene->removeItem(item);
                    }
                }
                if (selected)
                    emit scene->selectionChanged();
            } else {
                // Many items leaving, or any coming back: the scene is set in one pass from the
                // old stack to the new one.
                MkSceneRestack::set(scene, stackNow, stackAfter);
            }
            scene->update();
        }
        // Coming back, rows follow the scene so that the rows point at items that are in it again.
        stage = goingOut ? Done : Rows;
        return true;
    case Done:
        break;
    }
    // The devices of texts follow them out of the document and back.
    for (MkAbstractGraphicsItem *item : qAsConst(moving)) {
        if (goingOut)
            MkItemDevices::leave(item);
        else
            MkItemDevices::join(item);
    }
    out = goingOut;
    stage = Idle;
    moving.clear();
    stackNow.clear();
    stackAfter.clear();
    rowsGoing.clear();
    rowsComing.clear();
    rowsTotal = 0;
    return false;
}

void MkDeleteCommand::takeOut()
{
    // keep() does nothing once given is empty, so running this again keeps nothing twice.
    keep();
    moving.clear();
    for (const Removed &entry : removed) {
        // Only items still in this scene leave; any already gone or moved elsewhere are left
        // alone.
        if (entry.item && scene && entry.item->scene() == scene)
            moving.append(entry.item);
    }
    stackNow = MkSceneRestack::stack(scene);
    // The stack before removal is saved for putBack(), which compares against it and never
    // dereferences it.
    stackBefore = stackNow;
    Addresses gone;
    for (MkAbstractGraphicsItem *item : qAsConst(moving))
        gone.add(item);
    gone.done();
    stackAfter.clear();
    stackAfter.reserve(stackNow.size() - moving.size());
    for (QGraphicsItem *item : qAsConst(stackNow)) {
        if (!gone.contains(item))
            stackAfter.append(item);
    }
    rowsGoing.clear();
    if (auto *list = qobject_cast<MkItemModel *>(model)) {
        rowsGoing = list->rowsOf(moving);
        // Items without a row (-1) and repeated rows are dropped, so each row is removed once.
        rowsGoing.erase(std::remove(rowsGoing.begin(), rowsGoing.end(), -1), rowsGoing.end());
        std::sort(rowsGoing.begin(), rowsGoing.end());
        rowsGoing.erase(std::unique(rowsGoing.begin(), rowsGoing.end()), rowsGoing.end());
    }
    rowsTotal = rowsGoing.size();
}

void MkDeleteCommand::putBack()
{
    moving.clear();
    Addresses back;
    for (const Removed &entry : removed) {
        MkAbstractGraphicsItem *item = entry.item;
        // Only items that are in no scene come back; any that another action put back meanwhile
        // are skipped.
        if (!item || item->scene())
            continue;
        back.add(item);
        moving.append(item);
        // Back where they were, but not selected.
        item->setSelected(false);
    }
    back.done();
    // The items of the scene now and those coming back, as they stacked
    // before; any the scene took since stay on top. Each item once.
    stackNow = MkSceneRestack::stack(scene);
    Addresses present;
    for (QGraphicsItem *item : qAsConst(stackNow))
        present.add(item);
    present.done();
    stackAfter.clear();
    stackAfter.reserve(stackNow.size() + moving.size());
    // The old order is kept for items still present or coming back; items deleted since are
    // skipped.
    for (QGraphicsItem *item : qAsConst(stackBefore)) {
        if (present.contains(item) || back.contains(item))
            stackAfter.append(item);
    }
    Addresses placed;
    for (QGraphicsItem *item : qAsConst(stackAfter))
        placed.add(item);
    placed.done();
    // Items the scene gained since the removal are not in stackBefore, so they go after the rest,
    // on top.
    for (QGraphicsItem *item : qAsConst(stackNow)) {
        if (!placed.contains(item))
            stackAfter.append(item);
    }
    for (MkAbstractGraphicsItem *item : qAsConst(moving)) {
        if (!placed.contains(item))
            stackAfter.append(item);
    }
    rowsComing.clear();
    rowsComing.reserve(moving.size());
    // Rowless items get rows past the end, one each in order. MkObjectListRow::insert clamps these
    // to the end of the list.
    int next = model ? model->rowCount() + int(removed.size()) : 0;
    for (const Removed &entry : removed) {
        MkAbstractGraphicsItem *item = entry.item;
        if (item && !item->scene())
            rowsComing.append({entry.row >= 0 ? entry.row : next++, item});
    }
    rowsTotal = rowsComing.size();
}
