#ifndef CANVASFIXTURE_H
#define CANVASFIXTURE_H

#include "MkAbstractGraphicsItem.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkCoord.h"
#include "MkGraphicsDocument.h"
#include "MkGraphicsResizeHandle.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsView.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "ViewportMouse.h"

#include <QUndoStack>

// A document of 800 x 600 pixels, shown at zoom 1 with the origin in the
// middle of its view, and the items the canvas tests place on it.
struct Canvas
{
    Canvas()
    {
        document.resize(800, 600);
        document.show();
        frame = document.scene()->getGraphicsResizeItem();
    }

    // A rectangle item of w x h scene pixels with its top-left corner at pos.
    MkAbstractGraphicsItem *addRect(double w, double h, const QPointF &pos)
    {
        MkAbstractGraphicsItem *item = document.itemMag()->addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        const double f = MkCoord::getInstance()->mm2pix(1);
        item->getShapeBase()->setRect(QRectF(0, 0, w / f, h / f));
        item->getShapeBase()->paint();
        item->setTransformParam(QTransform());
        item->setPos(pos);
        return item;
    }
    MkAbstractGraphicsItem *addText(const QString &text, const QPointF &pos)
    {
        auto *item = static_cast<MkAbstractGraphicsTextItem *>(
            document.itemMag()->addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        item->setFixedText(text);
        item->setPos(pos);
        return item;
    }

    MkGraphicsView *view() const { return document.view(); }
    QUndoStack *stack() const { return document.undoStack(); }
    // The viewport point showing a scene point.
    QPoint at(const QPointF &scenePoint) const { return view()->mapFromScene(scenePoint); }
    QRectF frameRect() const { return frame->rect().translated(frame->pos()); }

    MkGraphicsResizeHandle *handle(int index) const
    {
        for (QGraphicsItem *child : frame->childItems()) {
            auto *handle = qgraphicsitem_cast<MkGraphicsResizeHandle *>(child);
            if (handle && handle->index() == index)
                return handle;
        }
        return nullptr;
    }
    // Where a handle shows on the viewport.
    QRectF onScreen(MkGraphicsResizeHandle *handle) const
    {
        return handle->deviceTransform(view()->viewportTransform()).mapRect(handle->rect());
    }
    QPoint handleAt(int index) const { return onScreen(handle(index)).center().toPoint(); }

    MkGraphicsDocument document;
    MkGraphicsResizeItem *frame = nullptr;
    ViewportMouse mouse{document.view()};
};

inline QRectF sceneBounds(QGraphicsItem *item)
{
    return item->mapRectToScene(item->boundingRect());
}

#endif // CANVASFIXTURE_H
