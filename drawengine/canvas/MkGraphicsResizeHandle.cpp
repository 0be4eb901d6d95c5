/*
 * One grip of the selection frame: a 20 by 20 child item that keeps its size on screen and sits on
 * one corner or edge midpoint of the frame's rectangle. A press records the frame's rectangle and
 * has the frame note each item's offset. Each move rebuilds the rectangle from that recorded one
 * and the grip's new position. The release, or a lost grab, has the frame scale its items and
 * refit. The table below gives each of the eight indices its placement offset and cursor.
 */
#include "MkGraphicsResizeHandle.h"

#include "MkGraphicsResizeItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

namespace {
struct HandleKind
{
    QPointF translation;  // places the 20-pixel grip just outside its anchor
    Qt::CursorShape cursor;
};

// Indexed by handle index, in the same order as anchor and dragged. For top-left, (-20, -20) puts
// the whole square up and to the left of the corner.
const HandleKind kinds[8] = {
    {{-20, -20}, Qt::SizeFDiagCursor},  // top-left
    {{1, -20}, Qt::SizeBDiagCursor},    // top-right
    {{-20, 1}, Qt::SizeBDiagCursor},    // bottom-left
    {{1, 1}, Qt::SizeFDiagCursor},      // bottom-right
    {{-10, -20}, Qt::SizeVerCursor},    // top
    {{-20, -10}, Qt::SizeHorCursor},    // left
    {{1, -10}, Qt::SizeHorCursor},      // right
    {{-10, 1}, Qt::SizeVerCursor},      // bottom
};

// The point of the frame's rectangle the grip sits on; any index above 6 is the bottom middle.
QPointF anchor(int index, const QRectF &r)
{
    switch (index) {
    case 0: return r.topLeft();
    case 1: return r.topRight();
    case 2: return r.bottomLeft();
    case 3: return r.bottomRight();
    case 4: return {r.center().x(), r.top()};
    case 5: return {r.left(), r.center().y()};
    case 6: return {r.right(), r.center().y()};
    default: return {r.center().x(), r.bottom()};
    }
}

// The rectangle with the handle's corner or edge moved to p.
QRectF dragged(int index, QRectF r, const QPointF &p)
{
    // Setting a corner past the opposite side leaves a negative width or height; the frame's
    // setRect normalizes it.
    switch (index) {
    case 0: r.setTopLeft(p); break;
    case 1: r.setTopRight(p); break;
    case 2: r.setBottomLeft(p); break;
    case 3: r.setBottomRight(p); break;
    case 4: r.setTop(p.y()); break;
    case 5: r.setLeft(p.x()); break;
    case 6: r.setRight(p.x()); break;
    default: r.setBottom(p.y()); break;
    }
    return r;
}
}

MkGraphicsResizeHandle::MkGraphicsResizeHandle(int index, MkGraphicsResizeItem *frame)
    : QGraphicsRectItem(0, 0, 20, 20, frame), handleIndex(qBound(0, index, 7)), frame(frame)
{
    // Ignoring transformations keeps the 20 pixels at any zoom. Being movable lets the base class
    // move the grip with the pointer, and mouseMoveEvent then reads that position.
    setFlags(ItemIsMovable | ItemIgnoresTransformations);
    setAcceptHoverEvents(true);
    // The offset lives in the transform, so pos() stays the anchor point itself.
    setTransform(QTransform::fromTranslate(kinds[handleIndex].translation.x(),
                                           kinds[handleIndex].translation.y()));
    updatePos();
}

MkGraphicsResizeHandle::~MkGraphicsResizeHandle() = default;

int MkGraphicsResizeHandle::index() const
{
    return handleIndex;
}

void MkGraphicsResizeHandle::updatePos()
{
    setPos(anchor(handleIndex, frame->rect()));
}

void MkGraphicsResizeHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QColor(Qt::blue));
    painter->drawEllipse(rect());
}

void MkGraphicsResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    setCursor(kinds[handleIndex].cursor);
}

void MkGraphicsResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsRectItem::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    pressRect = frame->rect();
    // updateChildSize divides the new rectangle by this one to get the scale.
    frame->setData(MkGraphicsResizeItem::OldRectKey, pressRect);
    // The frame records each item's offset and its own position, which the scale later starts
    // from.
    frame->beforeAdjust();
    resizing = true;
}

void MkGraphicsResizeHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsRectItem::mouseMoveEvent(event);
    if (!resizing)
        return;
    // Edited from the rectangle of the press, so that a handle dragged
    // across the opposite side keeps following the pointer.
    frame->setRect(dragged(handleIndex, pressRect, pos()));
    // The grip snaps onto its anchor of the new rectangle; a side grip dragged diagonally keeps
    // only one coordinate of the pointer.
    updatePos();
}

void MkGraphicsResizeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    finishResize();
}

bool MkGraphicsResizeHandle::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::UngrabMouse && resizing) {
        // The grab went without a release: end the gesture as a release would.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setButtons(Qt::NoButton);
        QGraphicsRectItem::mouseReleaseEvent(&release);
        finishResize();
    }
    return QGraphicsRectItem::sceneEvent(event);
}

void MkGraphicsResizeHandle::finishResize()
{
    // Guards a right-button release, or a release after an ungrab, against scaling twice.
    if (!resizing)
        return;
    resizing = false;
    // Scales the items first, then refits the frame to what they actually became.
    frame->updateChildSize();
    frame->resizeFromChild();
}
