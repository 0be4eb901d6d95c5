/*
 * Selection frame that moves, resizes and rotates a group of selected drawing items as one and
 * records each change on an undo stack. setSelectItem brings in the selection, and resizeFromChild
 * fits the frame to the items' scene bounds. Each item keeps its offset from the frame in item
 * data, so the frame's moves can be replayed on it. Mouse drags move the frame and the items live,
 * and finishDrag then records one position command per moved item; handle drags end in
 * updateChildSize, which scales the items and records position and transform commands. The
 * enableResizeFromChild flag stops the frame refitting itself while it drives the items.
 */
#include "MkGraphicsResizeItem.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkGraphicsResizeHandle.h"
#include "MkGraphicsScene.h"
#include "MkLogging.h"
#include "MkShapeBase.h"
#include "MkShapeRecordCheck.h"
#include "MkShapeText.h"
#include "undocommand/MkItemPosCommand.h"
#include "undocommand/MkItemTransformCommand.h"

#include <QCursor>
#include <QDataStream>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>
#include <QUndoStack>
#include <QVector>

MK_LOGGING_CATEGORY(MkGraphicsResizeItem)

namespace {
// True when a and b agree to about twelve significant digits, and zero matches only zero; 1.0 and
// 1.0 + 1e-13 are equal, 1.0 and 1.001 are not.
bool fuzzyEqual(double a, double b)
{
    return qAbs(a - b) * 1000000000000. <= qMin(qAbs(a), qAbs(b));
}

// One item's move and scale, kept so that a refused resize can be rolled back and an accepted one
// recorded.
struct ItemResize
{
    MkAbstractGraphicsItem *item;
    QPointF oldPos;
    QPointF newPos;
    QTransform oldTransform;
    QTransform newTransform;
};
}

MkGraphicsResizeItem::MkGraphicsResizeItem(const QRectF &rect, QGraphicsItem *parent)
    : QObject(nullptr), QGraphicsRectItem(rect, parent)
{
    setFlags(ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // The handles are child items; the destructor deletes them itself before the base destructor
    // reaches its children.
    for (int index = 0; index < 8; ++index)
        handles.append(new MkGraphicsResizeHandle(index, this));
}

MkGraphicsResizeItem::~MkGraphicsResizeItem()
{
    qDeleteAll(handles);
    handles.clear();
}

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
    // Normalizing makes a rectangle dragged past its opposite side positive again: (10, 0, -4, 5)
    // becomes (6, 0, 4, 5).
    QRectF rect = r.normalized();
    if (rect == QGraphicsRectItem::rect())
        return;
    // Sizes below 0.0001 are raised to it, so the frame never collapses and updateChildSize never
    // divides by zero at the next resize.
    if (rect.width() < 0.0001)
        rect.setWidth(0.0001);
    if (rect.height() < 0.0001)
        rect.setHeight(0.0001);
    qCDebug(lcMk) << "2normalized::::" << rect;
    QGraphicsRectItem::setRect(rect);
    for (MkGraphicsResizeHandle *handle : qAsConst(handles))
        handle->updatePos();
    emit sigSizeChanged();
}

void MkGraphicsResizeItem::setRect(double x, double y, double w, double h)
{
    setRect(QRectF(x, y, w, h));
}

void MkGraphicsResizeItem::setPos(const QPointF &p)
{
    // Off while the items move, so their own position changes cannot refit the frame halfway.
    enableResizeFromChild = false;
    // Offsets are taken against the old position, before the frame moves.
    for (QGraphicsItem *item : qAsConst(selectedItems))
        item->setData(ItemOffsetKey, item->pos() - pos());
    QGraphicsItem::setPos(p);
    // Many items moved at once would each be searched out of the scene's
    // BSP index and put back: the index comes back afterwards instead.
    if (scene() && selectedItems.size() > UnindexedMoves && scene()->itemIndexMethod() == QGraphicsScene::BspTreeIndex) {
        MkGraphicsScene::setItemIndex(scene(), QGraphicsScene::NoIndex);
        MkGraphicsScene::indexSoon(scene());
    }
    // One macro, so the whole group move undoes in one step.
    beginMacro(QStringLiteral("item setPos"));
    const QList<QGraphicsItem *> items = selectedItems;
    for (QGraphicsItem *item : items) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem)
            continue;
        const QPointF target = pos() + item->data(ItemOffsetKey).toPointF();
        // Items already at their target get no command.
        if (item->pos() != target)
            push(new MkItemPosCommand(graphicsItem, item->pos(), target));
    }
    endMacro();
    enableResizeFromChild = true;
}

void MkGraphicsResizeItem::setRotation(double angle)
{
    // Turns about the centre of the frame, in scene coordinates.
    rotateItems(selectedItems, angle, pos() + rect().center());
}

void MkGraphicsResizeItem::rotateItems(const QList<QGraphicsItem *> &items, double angle, const QPointF &centre)
{
    // Only a turn of the whole selection is remembered, for rotation() when several items are
    // selected.
    if (items == selectedItems)
        rotationAngle = angle;
    // Item coordinates are pixels; pix2mm(1) converts the pivot before it enters the transform
    // parameter.
    const double k = MkCoord::getInstance()->pix2mm(1);
    // A copy: every item's new transform refits the frame on the way.
    const QList<QGraphicsItem *> turned = items;
    for (QGraphicsItem *item : turned) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem)
            continue;
        // The same scene point in each item's own coordinates, so items at different places turn
        // about one common centre.
        const QPointF pivot = item->mapFromScene(centre) * k;
        QTransform turn;
        turn.translate(pivot.x(), pivot.y());
        turn.rotate(angle);
        turn.translate(-pivot.x(), -pivot.y());
        // Post-multiplied, so the turn follows whatever transform the item already had.
        graphicsItem->setTransformParam(graphicsItem->getTransformParam() * turn);
    }
    // One refit around the new bounds, after every item has turned.
    resizeFromChild();
    emit sigRotationChanged();
}

double MkGraphicsResizeItem::rotation() const
{
    // With several items the frame's remembered angle counts; one item answers with its own
    // rotation, and no items give 0.
    if (selectedItems.size() > 1)
        return rotationAngle;
    if (selectedItems.size() == 1)
        return selectedItems.first()->rotation();
    return 0.0;
}

const QList<QGraphicsItem *> &MkGraphicsResizeItem::selectItem() const
{
    return selectedItems;
}

void MkGraphicsResizeItem::setSelectItem(const QList<QGraphicsItem *> &items)
{
    // Any new selection starts at angle 0.
    rotationAngle = 0.0;
    if (!items.isEmpty()) {
        selectedItems = items;
        // The refit also points every selected item at this frame through setResizeItem.
        resizeFromChild();
        show();
        return;
    }
    hide();
    // Items of the old selection are told they have no frame before the list is dropped.
    for (QGraphicsItem *item : qAsConst(selectedItems)) {
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            graphicsItem->setResizeItem(nullptr);
    }
    selectedItems.clear();
}

// Removes an item from the selection, the snapshot and the drag list, so later steps skip it.
void MkGraphicsResizeItem::forgetItem(QGraphicsItem *item)
{
    selectedItems.removeAll(item);
    snapshot.forget(item);
    // Walks backwards so removing an entry does not skip the next one.
    for (int i = dragOffsets.size() - 1; i >= 0; --i) {
        if (dragOffsets.at(i).item == item)
            dragOffsets.remove(i);
    }
}

void MkGraphicsResizeItem::resizeFromChild()
{
    // While off, the frame keeps its own rectangle even as the items change.
    if (!enableResizeFromChild)
        return;
    QRectF bounds;
    int maxZ = 0;
    for (QGraphicsItem *item : qAsConst(selectedItems)) {
        // With no items the union stays null and setRect raises the frame to 0.0001 square.
        bounds |= item->mapRectToScene(item->boundingRect());
        if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
            graphicsItem->setResizeItem(this);
        // z values are truncated: an item at 2.7 gives maxZ 2, so the frame sits at 3, still above
        // it; negative z values leave the frame at 1.
        if (item->zValue() > maxZ)
            maxZ = static_cast<int>(item->zValue());
    }
    setZValue(maxZ + 1);
    const QPointF topLeft = bounds.topLeft();
    if (topLeft != pos()) {
        // The base class's setPos, not this class's, so the items are not moved along with the
        // frame.
        QGraphicsItem::setPos(topLeft);
        emit sigPosChanged();
    }
    // The rectangle is local and starts at 0,0; the position holds the corner.
    setRect(0, 0, bounds.width(), bounds.height());
}

// Called at a handle press: stores each item's offset under two keys and the frame's position,
// which updateChildSize and a later drag start from.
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
    // A handle may have moved the rectangle's corner away from 0,0; item2Scene first folds it into
    // the position, so pos() becomes the new top-left.
    item2Scene();
    const QRectF old = data(OldRectKey).toRectF();
    // A frame drag stores a null old rectangle, so no scale follows it.
    if (old.isEmpty()) {
        enableResizeFromChild = true;
        return;
    }
    // A frame 100 by 50 dragged to 150 by 50 gives sx 1.5 and sy 1.
    double sx = rect().width() / old.width();
    double sy = rect().height() / old.height();
    if (!selectedItems.isEmpty()) {
        auto *first = dynamic_cast<MkAbstractGraphicsItem *>(selectedItems.first());
        // Only the first item's lock decides for the group. When one axis is unchanged, the
        // other's factor serves both (1.5 and 1 give 1.5 and 1.5); when both changed, the smaller
        // wins.
        if (first && first->getShapeBase() && first->getShapeBase()->getLockAspectRatio()) {
            if (fuzzyEqual(sx, 1.0))
                sx = sy;
            else if (fuzzyEqual(sy, 1.0))
                sy = sx;
            else
                sx = sy = qMin(sx, sy);
        }
    }
    // Infinite, NaN or non-positive factors change nothing, and the frame is refitted to the
    // unchanged items.
    if (!qIsFinite(sx) || !qIsFinite(sy) || sx <= 0 || sy <= 0) {
        qCWarning(lcMk) << "resize by" << sx << sy << "refused";
        enableResizeFromChild = true;
        resizeFromChild();
        return;
    }

    // Scale first, record after: a size that the document could not be
    // opened with again is undone and leaves nothing on the stack.
    const QPointF origin = pos();  // an item's scale may refit the frame
    // The frame's position at the press; with each item's start offset it gives the item's old
    // position.
    const QPointF start = data(StartOffsetKey).toPointF();
    QVector<ItemResize> changes;
    const char *refusal = nullptr;
    const QList<QGraphicsItem *> items = selectedItems;
    for (QGraphicsItem *item : items) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem || !graphicsItem->getShapeBase())
            continue;
        const QPointF off = item->data(StartOffsetKey).toPointF();
        // The start offset scales from the frame's new corner: offset (20, 10) with sx 1.5, sy 1
        // and corner (100, 100) gives (130, 110).
        ItemResize change{graphicsItem, start + off, origin + QPointF(off.x() * sx, off.y() * sy),
                          graphicsItem->getTransformParam(), QTransform()};
        if (change.oldPos != change.newPos)
            graphicsItem->setPos(change.newPos);
        // The transform is read back after scaling, to record as the new state.
        graphicsItem->scale(sx, sy);
        change.newTransform = graphicsItem->getTransformParam();
        changes.append(change);
        // The first refused record stops the loop, so the items after it are never touched.
        refusal = MkShapeRecordCheck::checkWritten(*graphicsItem->getShapeBase());
        if (refusal)
            break;
    }
    if (refusal) {
        qCWarning(lcMk) << "resize by" << sx << sy << "undone:" << refusal;
        // Rolled back in reverse order, transform before position; only the items that changed are
        // restored.
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            it->item->setTransformParam(it->oldTransform);
            if (it->oldPos != it->newPos)
                it->item->setPos(it->oldPos);
        }
        enableResizeFromChild = true;
        resizeFromChild();
        return;
    }

    // One outer macro holding one inner macro per item, named by its id, so the whole resize is a
    // single undo step.
    beginMacro(QStringLiteral("item resize"));
    for (const ItemResize &change : qAsConst(changes)) {
        beginMacro(QStringLiteral("item resize %1").arg(change.item->getShapeBase()->getId()));
        if (change.oldPos != change.newPos)
            push(new MkItemPosCommand(change.item, change.oldPos, change.newPos));
        // push runs each command's redo on items that already hold the new state.
        push(new MkItemTransformCommand(change.item, change.oldTransform, change.newTransform));
        endMacro();
    }
    endMacro();
    enableResizeFromChild = true;
}

// Moves the rectangle's local origin into the position: rect (5, 5, 100, 50) at pos (10, 10)
// becomes rect (0, 0, 100, 50) at pos (15, 15), the same place in the scene.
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

void MkGraphicsResizeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Off for the whole drag; finishDrag turns it back on.
        enableResizeFromChild = false;
        dragOffsets.clear();
        dragOffsets.reserve(selectedItems.size());
        // An item's own geometry notifications (a variant and a signal for
        // each item at each step) are held until the drag ends.
        for (QGraphicsItem *item : qAsConst(selectedItems)) {
            const QPointF offset = item->pos() - pos();
            item->setData(ItemOffsetKey, offset);
            auto *held = dynamic_cast<MkAbstractGraphicsItem *>(item);
            // Only drawing items that send geometry changes are held; held marks those whose flag
            // is restored later.
            if (held && (item->flags() & ItemSendsGeometryChanges))
                item->setFlag(ItemSendsGeometryChanges, false);
            else
                held = nullptr;
            dragOffsets.append({item, offset, held});
        }
        // A null old rectangle tells updateChildSize that this gesture is a move, not a resize.
        setData(OldRectKey, QRectF());
        // The press position; moves and finishDrag measure from it.
        setData(StartOffsetKey, pos());
        dragging = true;
        // Every selected item moves at each step of the drag: keeping the
        // scene's BSP tree up to date would cost more than finding items
        // without it. The tree goes at the first move (a turn of its own,
        // after the press's image) and is built again after the drag.
        if (scene()) {
            takeSnapshot();
            indexBeforeDrag = scene()->itemIndexMethod();
            unindexAtMove = true;
        }
    }
    QGraphicsRectItem::mousePressEvent(event);
}

void MkGraphicsResizeItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Moves of other buttons, or moves outside a drag, go to the base class.
    if (!dragging || !(event->buttons() & Qt::LeftButton)) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    // The frame follows the pointer from where it was pressed (the base
    // class would also walk the scene's whole selection, which the frame
    // is not part of).
    const QPointF target = data(StartOffsetKey).toPointF() + event->scenePos()
                           - event->buttonDownScenePos(Qt::LeftButton);
    // Start (100, 100), pressed at (120, 130) and now at (125, 128) give a target of (105, 98).
    if (target == pos())
        return;
    // Done once, at the first real move, so a press without a move keeps the index.
    if (unindexAtMove && scene()) {
        unindexAtMove = false;
        MkGraphicsScene::setItemIndex(scene(), QGraphicsScene::NoIndex);
    }
    // The base class's setPos: this class's own would record undo commands at every step.
    QGraphicsItem::setPos(target);
    emit sigPosChanged();
    for (MkGraphicsResizeHandle *handle : qAsConst(handles))
        handle->updatePos();
    const QRectF sceneBounds = scene() ? scene()->sceneRect() : QRectF();
    for (const DraggedItem &dragged : qAsConst(dragOffsets)) {
        const QPointF p = pos() + dragged.offset;
        // Held items pass through keptInside with the scene rectangle; a changed point means the
        // picture no longer matches.
        const QPointF kept = dragged.held && scene() ? MkAbstractGraphicsItem::keptInside(p, sceneBounds) : p;
        if (kept != p)
            snapshot.dropImage();  // held back at the scene's edge
        dragged.item->setPos(kept);
    }
}

void MkGraphicsResizeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // finishDrag does nothing unless a left-button drag is under way.
    QGraphicsRectItem::mouseReleaseEvent(event);
    finishDrag();
}

bool MkGraphicsResizeItem::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::UngrabMouse && dragging) {
        // The grab went without a release: end the gesture as a release would.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setButtons(Qt::NoButton);
        QGraphicsRectItem::mouseReleaseEvent(&release);
        finishDrag();
    }
    return QGraphicsRectItem::sceneEvent(event);
}

void MkGraphicsResizeItem::finishDrag()
{
    if (!dragging)
        return;
    dragging = false;
    // The list is copied and then cleared, so the walk does not depend on the member.
    const QVector<DraggedItem> dragged = dragOffsets;
    dragOffsets.clear();
    for (const DraggedItem &item : dragged) {
        if (!item.held)
            continue;
        item.held->setFlag(ItemSendsGeometryChanges, true);
        // An item that ended up away from its start announces it once, in place of the signals
        // held during the drag.
        if (item.held->pos() != data(StartOffsetKey).toPointF() + item.offset)
            emit item.held->posChanged();
    }
    // Items made transparent for the snapshot become opaque again.
    dropSnapshot();
    // The index comes back in turns of its own, not in the release's.
    if (indexBeforeDrag == QGraphicsScene::BspTreeIndex && !unindexAtMove)
        MkGraphicsScene::indexSoon(scene());
    unindexAtMove = false;
    // Folds any rectangle offset into the position before comparing it with the start.
    item2Scene();
    const QPointF start = data(StartOffsetKey).toPointF();
    // A press and release without movement records nothing.
    if (start != pos()) {
        beginMacro(QStringLiteral("release item setPos"));
        const QList<QGraphicsItem *> items = selectedItems;
        for (QGraphicsItem *item : items) {
            auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
            if (!graphicsItem)
                continue;
            // ItemOffsetKey was set at the press, so start plus that offset is where the item
            // stood then.
            const QPointF old = start + item->data(ItemOffsetKey).toPointF();
            if (item->pos() != old)
                push(new MkItemPosCommand(graphicsItem, old, item->pos()));
        }
        endMacro();
    }
    enableResizeFromChild = true;
    // Items held back by the scene's edge may no longer fill the frame.
    resizeFromChild();
}

// Returns the selected top-level items bottom-first, or an empty list when another showing item
// lies among them below the frame. Prepending turns the descending walk into bottom-first order. A
// selected child item is never counted, so the sizes differ and the result is empty.
QList<QGraphicsItem *> MkGraphicsResizeItem::selectionOnTop() const
{
    // Topmost first: above the frame anything may lie; below it, the
    // selected items must come before any other item that shows.
    const QList<QGraphicsItem *> stacked = scene()->items(Qt::DescendingOrder);
    QList<QGraphicsItem *> selection;
    bool belowFrame = false;
    for (QGraphicsItem *item : stacked) {
        // Stops once every selected item is found; items lower down do not matter.
        if (selection.size() == selectedItems.size())
            break;
        if (item == this) {
            belowFrame = true;
            continue;
        }
        // Items above the frame and child items are passed over.
        if (!belowFrame || item->parentItem())
            continue;
        if (item->isSelected())
            selection.prepend(item);
        else if (item->isVisible() && item->opacity() > 0 && !(item->flags() & ItemHasNoContents))
            return {};
    }
    if (selection.size() != selectedItems.size())
        return {};
    return selection;
}

// Takes a picture only when every dragged item is held, fully opaque and visible and the selection
// lies on top; otherwise the items are dragged as they are.
void MkGraphicsResizeItem::takeSnapshot()
{
    for (const DraggedItem &dragged : qAsConst(dragOffsets)) {
        if (!dragged.held || dragged.item->opacity() != 1.0 || !dragged.item->isVisible())
            return;
    }
    // An empty drag list skips the stacking check.
    const QList<QGraphicsItem *> items = dragOffsets.isEmpty() ? QList<QGraphicsItem *>() : selectionOnTop();
    if (items.isEmpty())
        return;
    const QList<QGraphicsView *> views = scene()->views();
    // Taken for the first view, or with no view when the scene has none.
    snapshot.take(items, views.isEmpty() ? nullptr : views.first());
    // The scene skips transparent items altogether: neither their moves nor
    // their painting cost it anything while the frame paints them.
    for (QGraphicsItem *item : items)
        item->setOpacity(0.0);
}

void MkGraphicsResizeItem::dropSnapshot()
{
    if (snapshot.isEmpty())
        return;
    const QList<QGraphicsItem *> items = snapshot.items();
    snapshot.clear();
    // Back to full opacity, the value takeSnapshot required of every item.
    for (QGraphicsItem *item : items)
        item->setOpacity(1.0);
    update();
}

void MkGraphicsResizeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (!snapshot.isEmpty()) {
        // Scene to frame coordinates, then the painter's own transform to the device.
        const QTransform sceneToDevice = sceneTransform().inverted() * painter->worldTransform();
        // The picture, taken at the press, is shifted by how far the frame has moved since.
        snapshot.paint(painter, sceneToDevice, pos() - data(StartOffsetKey).toPointF(), widget);
    }
    drawResizePoint(painter);
}

void MkGraphicsResizeItem::drawResizePoint(QPainter *painter)
{
    painter->save();
    // Pen width 0 is cosmetic, one pixel at any zoom; the blue dashes are drawn over a solid white
    // line.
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

// Without a stack the command runs once and is deleted, so edits still take effect without undo.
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
    // With no stack, macros are skipped and push runs commands one by one.
    if (undoStack)
        undoStack->beginMacro(text);
}

void MkGraphicsResizeItem::endMacro()
{
    if (undoStack)
        undoStack->endMacro();
}
