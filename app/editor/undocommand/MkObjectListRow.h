#ifndef MKOBJECTLISTROW_H
#define MKOBJECTLISTROW_H

class MkAbstractGraphicsItem;
class QAbstractItemModel;

// The object-list row of one item, as the editor's commands put it back and
// take it away: column 0 the shape id, column 1 the item's text with the
// item pointer under role 257, column 2 the shape type name. Rows are found
// by item pointer, so rows that other actions added or removed meanwhile
// never make a command take the wrong row.
class MkObjectListRow
{
public:
    // The row whose column 1 holds the item, -1 when there is none.
    static int find(const QAbstractItemModel *model, const MkAbstractGraphicsItem *item);
    // Inserts the item's row at row, clamped to the model's rows; nothing
    // when the model is not a QStandardItemModel.
    static void insert(QAbstractItemModel *model, int row, MkAbstractGraphicsItem *item, int id);
    // Removes the item's row when it has one.
    static void remove(QAbstractItemModel *model, const MkAbstractGraphicsItem *item);

private:
    MkObjectListRow() = delete;
};

#endif // MKOBJECTLISTROW_H
