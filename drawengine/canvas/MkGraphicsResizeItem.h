#ifndef MKGRAPHICSRESIZEITEM_H
#define MKGRAPHICSRESIZEITEM_H

#include "MkDrawEngineLibGlobal.h"
#include "MkSelectionSnapshot.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

class MkAbstractGraphicsItem;
class MkGraphicsResizeHandle;
class QUndoCommand;
class QUndoStack;

// The selection frame: surrounds the selected items (which stay top-level
// scene items) and moves, resizes and rotates them as a group. Dragging the
// frame or one of its eight handles records the change on the document's
// undo stack; rotating by program does not.
class MKDRAWENGINELIB_EXPORT MkGraphicsResizeItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = UserType + 100 };

    // Item data keys, read and written by the program's size editor too.
    enum DataKey {
        // On each selected item: its position minus the frame position.
        ItemOffsetKey = 0x10001,
        // On the frame: its rectangle before a resize (QRectF).
        OldRectKey = 0x10002,
        // On each selected item: its offset before a resize; on the frame:
        // its position at the start of a drag or adjustment.
        StartOffsetKey = 0x10003
    };

    // A move by program of more items than this takes the scene's index off
    // while they move.
    static constexpr int UnindexedMoves = 2000;

    explicit MkGraphicsResizeItem(const QRectF &rect, QGraphicsItem *parent = nullptr);
    ~MkGraphicsResizeItem() override;

    int type() const override { return Type; }

    void setUndoStack(QUndoStack *stack);
    QUndoStack *getUndoStack() const;

    void setRect(const QRectF &rect);
    void setRect(double x, double y, double w, double h);
    // Moves the frame and the selection to pos, with undo.
    void setPos(const QPointF &pos);
    // Turns the selection by angle degrees about the frame's centre,
    // without undo: the caller records it.
    void setRotation(double angle);
    // Turns the given items by angle degrees about centre (scene
    // coordinates), without undo, and refits the frame. Undo commands use it
    // to act on the items they were made for.
    void rotateItems(const QList<QGraphicsItem *> &items, double angle, const QPointF &centre);
    // The last angle given for a selection of several items, the item's own
    // rotation for a single one, 0 for none.
    double rotation() const;

    const QList<QGraphicsItem *> &selectItem() const;
    void setSelectItem(const QList<QGraphicsItem *> &items);
    // Drops an item that is going away.
    void forgetItem(QGraphicsItem *item);

    // Fits the frame around the selected items.
    void resizeFromChild();
    // Stores each item's offset before the frame rectangle is changed.
    void beforeAdjust();
    // Scales and moves the items to the frame rectangle set since beforeAdjust.
    void updateChildSize();
    // Moves the frame so that its rectangle starts at its origin.
    void item2Scene();

    bool isEnableResizeFromChild() const;
    void setEnableResizeFromChild(bool enable);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

signals:
    void sigPosChanged();
    void sigSizeChanged();
    void sigRotationChanged();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    // Records the moves of a drag and lets the frame follow its items again.
    void finishDrag();
    // The selected items in stacking order, lowest first, when they lie
    // above every other item below the frame (so that the frame may paint
    // them in their place); empty otherwise.
    QList<QGraphicsItem *> selectionOnTop() const;
    // Hands the selected items' painting to the frame for a drag, and back.
    void takeSnapshot();
    void dropSnapshot();
    void drawResizePoint(QPainter *painter);
    void push(QUndoCommand *command);
    void beginMacro(const QString &text);
    void endMacro();

    QPointer<QUndoStack> undoStack;
    QList<MkGraphicsResizeHandle *> handles;
    QList<QGraphicsItem *> selectedItems;
    bool enableResizeFromChild = true;
    double rotationAngle = 0.0;
    bool dragging = false;
    // Each selected item and its offset from the frame, while dragging.
    struct DraggedItem
    {
        QGraphicsItem *item;
        QPointF offset;
        // Set when the item's geometry notifications are held for the drag:
        // the frame then keeps it inside the scene itself.
        MkAbstractGraphicsItem *held;
    };
    QVector<DraggedItem> dragOffsets;
    QGraphicsScene::ItemIndexMethod indexBeforeDrag = QGraphicsScene::BspTreeIndex;
    // The scene's index is still to be taken off, at the drag's first move.
    bool unindexAtMove = false;
    // The dragged items, painted by the frame while the scene leaves them
    // out (transparent): they move together.
    MkSelectionSnapshot snapshot;
};

#endif // MKGRAPHICSRESIZEITEM_H
