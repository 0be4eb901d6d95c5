#ifndef MKGRAPHICSSCENE_H
#define MKGRAPHICSSCENE_H

#include "MkDrawEngineLibGlobal.h"

#include <QGraphicsScene>
#include <QPointer>

class MkAbstractGraphicsItem;
class MkGraphicsResizeItem;
class QUndoStack;

// The scene of one document: a fixed rectangle around the origin, the
// document's items and one selection frame that follows the selection.
// A right click offers to align the selected items within the frame.
class MKDRAWENGINELIB_EXPORT MkGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit MkGraphicsScene(QObject *parent = nullptr);
    ~MkGraphicsScene() override;

    void setUndoStack(QUndoStack *stack);
    QUndoStack *getUndoStack() const;
    MkGraphicsResizeItem *getGraphicsResizeItem() const;

    // Sets how scene finds its items. A BSP index made anew is given the
    // scene's rectangle, which Qt tells an index only when the rectangle
    // changes: without it every split of the tree lies at the origin and an
    // item across an axis goes into every leaf (2^17 of them at 86,000
    // items), so that building the tree takes most of a minute.
    static void setItemIndex(QGraphicsScene *scene, QGraphicsScene::ItemIndexMethod method);
    // A scene whose index was taken off for a pass over its items gets its
    // BSP index back in turns of its own: the index in one, its tree built
    // in the next (not in a paint), and not while the pointer holds an item.
    static void indexSoon(QGraphicsScene *scene);

    // The selected items as the frame holds them: read once at each change
    // of the selection, which every listener connected after the scene's
    // own then shares (a scene's selectedItems() builds a new list each
    // time, a cost that grows with the selection).
    const QList<QGraphicsItem *> &selection() const;

    // Union of the selected items' scene bounds; empty without a selection.
    QRectF getSelectionItemRect() const;
    // The topmost item whose shape has this id, else null.
    MkAbstractGraphicsItem *getItemById(int id) const;
    // Mirrors the selection inside the frame: 1 horizontally, 2 vertically,
    // anything else not at all. No undo: mirroring again restores it.
    void setMirror(int orientation);
    // Mirrors the given items inside the rectangle bounds (scene
    // coordinates) as setMirror does inside the frame, then refits the frame.
    void mirrorItems(const QList<QGraphicsItem *> &items, int orientation, const QRectF &bounds);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private slots:
    void slotSelectionChanged();

private:
    // The alignment chosen in the menu, none when it closed without one.
    Qt::Alignment displayMenu(const QPoint &screenPos);

    QPointer<QUndoStack> undoStack;
    MkGraphicsResizeItem *frame = nullptr;
};

#endif // MKGRAPHICSSCENE_H
