#include "MkGraphicsResizeItem.h"

#include "MkAbstractGraphicsItem.h"
#include "MkLogging.h"
#include "MkShapeBase.h"
#include "undocommand/MkItemPosCommand.h"
#include "undocommand/MkItemTransformCommand.h"

#include <QCursor>
#include <QPainter>
#include <QPen>
#include <QUndoStack>

MK_LOGGING_CATEGORY(MkGraphicsResizeItem)

namespace {
bool fuzzyEqual(double a, double b)
{
    return qAbs(a - b) * 1000000000000. <= qMin(qAbs(a), qAbs(b));
}
}

MkGraphicsResizeItem::MkGraphicsResizeItem(const QRectF &rect, QGraphicsItem *parent)
    : QObject(nullptr), QGraphicsRectItem(rect, parent)
{
    setFlags(ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

MkGraphicsResizeItem::~MkGraphicsResizeItem() = default;

void MkGraphicsResizeItem::setUndoStack(QUndoStack *stack)
{
    undoStack = stack;
}

QUndoStack *MkGraphicsResizeItem::getUndoStack() const
{
    return undoStack;
}

void MkGraphicsResizeItem::setRect(const QRectF &r)
{
    QRectF rect = r.normalized();
    if (rect == QGraphicsRectItem::rect())
        return;
    if (rect.width() < 0.0001)
        rect.setWidth(0.0001);
    if (rect.height() < 0.0001)
        rect.setHeight(0.0001);
    qCDebug(lcMk) << "2normalized::::" << rect;
    QGraphicsRectItem::setRect(rect);
    emit sigSizeChanged();
}

void MkGraphicsResizeItem::setRect(double x, double y, double w, double h)
{
    setRect(QRectF(x, y, w, h));
}

void MkGraphicsResizeItem::setPos(const QPointF &p)
{
    enableResizeFromChild = false;
    for (QGraphicsItem *item : qAsConst(selectedItems))
        item->setData(ItemOffsetKey, item->pos() - pos());
    QGraphicsItem::setPos(p);
    beginMacro(QStringLiteral("item setPos"));
    const QList<QGraphicsItem *> items = selectedItems;
    for (QGraphicsItem *item : items) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem)
            continue;
        const QPointF target = pos() + item->data(ItemOffsetKey).toPointF();
        if (item->pos() != target)
            push(new MkItemPosCommand(graphicsItem, item->pos(), target));
    }
    endMacro();
    enableResizeFromChild = true;
}

const QList<QGraphicsItem *> &MkGraphicsResizeItem::selectItem() const
{
    return selectedItems;
}

void MkGraphicsResizeItem::setSelectItem(const QList<QGraphicsItem *> &items)
{
    rotationAngle = 0.0;
    if (!items.isEmpty()) {
        selectedItems = items;
        resizeFromChild();
        show();
        return;
    }
    hide();
    for (QGraphicsItem *item : qAsConst(selectedItems)) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            graphicsItem->setResizeItem(nullptr);
    }
    selectedItems.clear();
}

void MkGraphicsResizeItem::forgetItem(QGraphicsItem *item)
{
    selectedItems.removeAll(item);
}

void MkGraphicsResizeItem::resizeFromChild()
{
    if (!enableResizeFromChild)
        return;
    QRectF bounds;
    int maxZ = 0;
    for (QGraphicsItem *item : qAsConst(selectedItems)) {
        bounds |= item->mapRectToScene(item->boundingRect());
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            graphicsItem->setResizeItem(this);
        if (item->zValue() > maxZ)
            maxZ = static_cast<int>(item->zValue());
    }
    setZValue(maxZ + 1);
    const QPointF topLeft = bounds.topLeft();
    if (topLeft != pos()) {
        QGraphicsItem::setPos(topLeft);
        emit sigPosChanged();
    }
    setRect(0, 0, bounds.width(), bounds.height());
}

void MkGraphicsResizeItem::beforeAdjust()
{
    for (QGraphicsItem *item : qAsConst(selectedItems)) {
        const QPointF offset = item->pos() - pos();
        item->setData(StartOffsetKey, offset);
        item->setData(ItemOffsetKey, offset);
    }
    setData(StartOffsetKey, pos());
}

void MkGraphicsResizeItem::updateChildSize()
{
    enableResizeFromChild = false;
    item2Scene();
    const QRectF old = data(OldRectKey).toRectF();
    if (old.isEmpty()) {
        enableResizeFromChild = true;
        return;
    }
    double sx = rect().width() / old.width();
    double sy = rect().height() / old.height();
    if (!selectedItems.isEmpty()) {
        auto *first = dynamic_cast<MkAbstractGraphicsItem *>(selectedItems.first());
        if (first && first->getShapeBase() && first->getShapeBase()->getLockAspectRatio()) {
            if (fuzzyEqual(sx, 1.0))
                sx = sy;
            else if (fuzzyEqual(sy, 1.0))
                sy = sx;
            else
                sx = sy = qMin(sx, sy);
        }
    }
    const QPointF start = data(StartOffsetKey).toPointF();
    beginMacro(QStringLiteral("item resize"));
    const QList<QGraphicsItem *> items = selectedItems;
    for (QGraphicsItem *item : items) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem || !graphicsItem->getShapeBase())
            continue;
        const QPointF off = item->data(StartOffsetKey).toPointF();
        const QPointF target = pos() + QPointF(off.x() * sx, off.y() * sy);
        const QPointF oldPos = start + off;
        beginMacro(QStringLiteral("item resize %1").arg(graphicsItem->getShapeBase()->getId()));
        if (oldPos != target)
            push(new MkItemPosCommand(graphicsItem, oldPos, target));
        const QTransform kept = graphicsItem->getTransformParam();
        graphicsItem->scale(sx, sy);
        push(new MkItemTransformCommand(graphicsItem, kept, graphicsItem->getTransformParam()));
        endMacro();
    }
    endMacro();
    enableResizeFromChild = true;
}

void MkGraphicsResizeItem::item2Scene()
{
    const QRectF r = rect();
    QGraphicsItem::setPos(pos() + r.topLeft());
    setRect(0, 0, r.width(), r.height());
}

bool MkGraphicsResizeItem::isEnableResizeFromChild() const
{
    return enableResizeFromChild;
}

void MkGraphicsResizeItem::setEnableResizeFromChild(bool enable)
{
    enableResizeFromChild = enable;
}

void MkGraphicsResizeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    drawResizePoint(painter);
}

void MkGraphicsResizeItem::drawResizePoint(QPainter *painter)
{
    painter->save();
    painter->setPen(QPen(QBrush(Qt::white), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(rect());
    painter->setPen(QPen(QBrush(Qt::blue), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(rect());
    painter->restore();
}

void MkGraphicsResizeItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    setCursor(Qt::SizeAllCursor);
}

void MkGraphicsResizeItem::push(QUndoCommand *command)
{
    if (undoStack) {
        undoStack->push(command);
    } else {
        command->redo();
        delete command;
    }
}

void MkGraphicsResizeItem::beginMacro(const QString &text)
{
    if (undoStack)
        undoStack->beginMacro(text);
}

void MkGraphicsResizeItem::endMacro()
{
    if (undoStack)
        undoStack->endMacro();
}
