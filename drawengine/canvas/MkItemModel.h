#ifndef MKITEMMODEL_H
#define MKITEMMODEL_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QHash>
#include <QItemSelection>
#include <QPointer>
#include <QStandardItemModel>
#include <QVector>

class MkAbstractGraphicsItem;
class QGraphicsScene;
class QItemSelectionModel;

// One row per document item (id, text, shape type), with the selection kept
// in step with the scene's in both directions. The text column follows each
// item's text (MkAbstractGraphicsItem::textChanged), however a row came in.
// The model keeps each item's text cell, and a cell knows its row, so
// finding an item's row costs the same at 10 and at 100,000 rows.
class MKDRAWENGINELIB_EXPORT MkItemModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // The item pointer sits under this role in column 1.
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit MkItemModel(QObject *parent = nullptr);
    ~MkItemModel() override;

    void insert(ShapeType type, MkAbstractGraphicsItem *item);
    // Removes the first row showing this id.
    void remove(int id);
    // Removes the row of this item.
    void remove(MkAbstractGraphicsItem *item);
    // Removes these rows (ascending, each once), a run of neighbouring rows
    // at a time: the cost of a few removals whatever the count.
    void removeRowList(const QVector<int> &rows);
    // Puts rows back for items at the rows given (ascending, each as it
    // will be once all are in), a run of neighbouring rows at a time.
    void insertRowsAt(const QVector<QPair<int, MkAbstractGraphicsItem *>> &rows);
    // The row of an item, -1 when it has none.
    int rowOf(const MkAbstractGraphicsItem *item) const;
    // The rows of items, -1 for one without a row: one pass over the rows,
    // for many items.
    QVector<int> rowsOf(const QList<MkAbstractGraphicsItem *> &items) const;
    MkAbstractGraphicsItem *itemAt(int row) const;

    void setScene(QGraphicsScene *scene);
    QGraphicsScene *getScene() const;
    QItemSelectionModel *itemSelectionModel() const;

public slots:
    void objectTreeSelectChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void sceneSelectChange();

private slots:
    void slotDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void slotRowsInserted(const QModelIndex &parent, int first, int last);
    void slotRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    // The text of the item that sent it, into its row.
    void itemTextChanged();

private:
    // The item of a row when it is still in the scene.
    MkAbstractGraphicsItem *liveItem(int row) const;
    static QList<QStandardItem *> makeRow(ShapeType type, MkAbstractGraphicsItem *item);
    // Follows the item of a row that came in.
    void follow(int row);
    void selectInScene(const QItemSelection &selection, bool select);

    QItemSelectionModel *selectionModel = nullptr;
    int syncState = 0;
    // Set while a row takes its item's text, which then goes nowhere else.
    bool followingItem = false;
    QPointer<QGraphicsScene> scene;
    // The text cell of each item's row, and whether the item still lives
    // (a row may outlive its item).
    struct Row
    {
        QStandardItem *cell = nullptr;
        QPointer<QObject> item;
    };
    QHash<const QObject *, Row> rows;
    // The cell of a living item's row; null when it has none.
    QStandardItem *cellOf(const MkAbstractGraphicsItem *item) const;
};

#endif // MKITEMMODEL_H
