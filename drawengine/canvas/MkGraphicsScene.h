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
class MKDRAWENGINELIB_EXPORT MkGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit MkGraphicsScene(QObject *parent = nullptr);
    ~MkGraphicsScene() override;

    void setUndoStack(QUndoStack *stack);
    QUndoStack *getUndoStack() const;
    MkGraphicsResizeItem *getGraphicsResizeItem() const;

    // Union of the selected items' scene bounds; empty without a selection.
    QRectF getSelectionItemRect() const;
    // The topmost item whose shape has this id, else null.
    MkAbstractGraphicsItem *getItemById(int id) const;

private slots:
    void slotSelectionChanged();

private:
    QPointer<QUndoStack> undoStack;
    MkGraphicsResizeItem *frame = nullptr;
};

#endif // MKGRAPHICSSCENE_H
