#include "MkGraphicsScene.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkShapeBase.h"

#include <QUndoStack>

MkGraphicsScene::MkGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    setSceneRect(-32768, -32768, 65536, 65536);
    frame = new MkGraphicsResizeItem(QRectF(0, 0, 150, 150));
    frame->hide();
    addItem(frame);
    connect(this, &QGraphicsScene::selectionChanged, this, &MkGraphicsScene::slotSelectionChanged);
}

MkGraphicsScene::~MkGraphicsScene()
{
    disconnect(this, &QGraphicsScene::selectionChanged, this, &MkGraphicsScene::slotSelectionChanged);
}

void MkGraphicsScene::setUndoStack(QUndoStack *stack)
{
    undoStack = stack;
    frame->setUndoStack(stack);
}

QUndoStack *MkGraphicsScene::getUndoStack() const
{
    return undoStack;
}

MkGraphicsResizeItem *MkGraphicsScene::getGraphicsResizeItem() const
{
    return frame;
}

QRectF MkGraphicsScene::getSelectionItemRect() const
{
    QRectF bounds;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected)
        bounds |= item->mapRectToScene(item->boundingRect());
    return bounds;
}

MkAbstractGraphicsItem *MkGraphicsScene::getItemById(int id) const
{
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->getShapeBase() && graphicsItem->getShapeBase()->getId() == id)
            return graphicsItem;
    }
    return nullptr;
}

void MkGraphicsScene::slotSelectionChanged()
{
    frame->setSelectItem(selectedItems());
}
