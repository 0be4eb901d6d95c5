#ifndef MKGRAPHICSRESIZEHANDLE_H
#define MKGRAPHICSRESIZEHANDLE_H

#include "MkDrawEngineLibGlobal.h"

#include <QGraphicsRectItem>

class MkGraphicsResizeItem;

// One of the selection frame's eight grips. It keeps 20 by 20 screen pixels
// at any zoom; dragging it moves its corner or edge of the frame, and the
// release scales the selected items to the new frame with undo.
//
//   0 --- 4 --- 1
//   |           |
//   5           6
//   |           |
//   2 --- 7 --- 3
class MKDRAWENGINELIB_EXPORT MkGraphicsResizeHandle : public QGraphicsRectItem
{
public:
    enum { Type = UserType + 101 };

    MkGraphicsResizeHandle(int index, MkGraphicsResizeItem *frame);
    ~MkGraphicsResizeHandle() override;

    int type() const override { return Type; }
    int index() const;
    // Puts the handle on its anchor point of the frame's rectangle.
    void updatePos();

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    // Scales the items to the frame as it stands.
    void finishResize();

    int handleIndex;
    MkGraphicsResizeItem *frame;
    bool resizing = false;
    // The frame's rectangle when the drag began.
    QRectF pressRect;
};

#endif // MKGRAPHICSRESIZEHANDLE_H
