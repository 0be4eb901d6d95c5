/*
 * Keeps one document's scene: a single selection frame, added at construction and hidden at first,
 * is handed the scene's selection at each change and the document's undo stack when it is set.
 * Mirroring and the right-click alignment act on the frame's selection and use the frame's
 * position and rectangle as their bounds. Alignment records one undo macro of position commands,
 * while mirroring records nothing. Two static helpers turn a scene's BSP index off and on again,
 * and the second defers the rebuild through a single-shot timer that the scene owns.
 */
#include "MkGraphicsScene.h"

#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkShapeBase.h"
#include "undocommand/MkItemPosCommand.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

namespace {
// Where an item of bounds r (item coordinates) at pos goes when aligned
// within the frame at fp with rectangle fr: edges meet edges, centres meet
// centres.
QPointF alignedPos(Qt::Alignment alignment, const QPointF &pos, const QRectF &r,
                   const QPointF &fp, const QRectF &fr)
{
    QPointF p = pos;
    // Left wins over Right and HCenter when several bits are set; an item whose bounds start at
    // x=-10, with the frame at x=100, goes to x=110, so its left edge meets 100; fr's own left is
    // never added, so this holds for a frame rectangle that starts at 0.
    if (alignment & Qt::AlignLeft)
        p.setX(fp.x() - r.left());
    else if (alignment & Qt::AlignRight)
        p.setX(fp.x() + fr.width() - r.right());
    else if (alignment & Qt::AlignHCenter)
        p.setX(fp.x() + fr.center().x() - r.center().x());
    // The vertical bits are checked on their own, so Qt::AlignCenter (HCenter and VCenter) centres
    // on both axes; an axis with no bit set keeps its coordinate from pos.
    if (alignment & Qt::AlignTop)
        p.setY(fp.y() - r.top());
    else if (alignment & Qt::AlignBottom)
        p.setY(fp.y() + fr.height() - r.bottom());
    else if (alignment & Qt::AlignVCenter)
        p.setY(fp.y() + fr.center().y() - r.center().y());
    return p;
}
}

MkGraphicsScene::MkGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // The rectangle is fixed so that it never grows with the items, and it is the one that
    // setItemIndex hands to a fresh BSP index.
    setSceneRect(-32768, -32768, 65536, 65536);
    frame = new MkGraphicsResizeItem(QRectF(0, 0, 150, 150));
    frame->hide();
    // Once added, the frame belongs to the scene, which deletes it with its other items.
    addItem(frame);
    connect(this, &QGraphicsScene::selectionChanged, this, &MkGraphicsScene::slotSelectionChanged);
}

MkGraphicsScene::~MkGraphicsScene()
{
    // The base destructor still removes items after this one returns, and a selection change at
    // that point must not reach the slot of a scene whose own part is gone.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &MkGraphicsScene::slotSelectionChanged);
}

void MkGraphicsScene::setItemIndex(QGraphicsScene *scene, QGraphicsScene::ItemIndexMethod method)
{
    // Nothing happens for a null scene or an unchanged method, so no needless sceneRectChanged is
    // emitted.
    if (!scene || scene->itemIndexMethod() == method)
        return;
    scene->setItemIndexMethod(method);
    if (method == QGraphicsScene::BspTreeIndex)
        emit scene->sceneRectChanged(scene->sceneRect());
}

void MkGraphicsScene::indexSoon(QGraphicsScene *scene)
{
    if (!scene || scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex)
        return;
    // A timer of the scene's own: queued calls to the scene are made early
    // whenever items leave it.
    const QString name = QStringLiteral("MkIndexSoon");
    // One timer per scene, found by name, so repeated calls restart that same timer instead of
    // adding more.
    auto *timer = scene->findChild<QTimer *>(name, Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(scene);
        timer->setObjectName(name);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, scene, [scene, timer] {
            // While an item holds the mouse, the timer checks again every 50 ms.
            if (scene->mouseGrabberItem()) {
                timer->start(50);
                return;
            }
            // The index is turned on in this turn, and a zero timer builds the tree in the next.
            if (scene->itemIndexMethod() != QGraphicsScene::BspTreeIndex) {
                setItemIndex(scene, QGraphicsScene::BspTreeIndex);
                timer->start(0);
                return;
            }
            // Any look into the scene builds the tree of the items in.
            scene->items(QRectF(scene->sceneRect().center(), QSizeF(1, 1)));
        });
    }
    // With no delay the timer fires once control is back in the event loop, and calls made before
    // then merge into one run.
    timer->start(0);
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

const QList<QGraphicsItem *> &MkGraphicsScene::selection() const
{
    return frame->selectItem();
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
    // Stacking order from the top, so the topmost match is returned; the frame fails the cast and
    // is skipped.
    const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
    for (QGraphicsItem *item : all) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (graphicsItem && graphicsItem->getShapeBase() && graphicsItem->getShapeBase()->getId() == id)
            return graphicsItem;
    }
    return nullptr;
}

void MkGraphicsScene::setMirror(int orientation)
{
    mirrorItems(frame->selectItem(), orientation, QRectF(frame->pos(), frame->rect().size()));
}

void MkGraphicsScene::mirrorItems(const QList<QGraphicsItem *> &items, int orientation, const QRectF &bounds)
{
    if (orientation != 1 && orientation != 2)
        return;
    // A copy: every item's scale refits the frame on the way.
    const QList<QGraphicsItem *> mirrored = items;
    for (QGraphicsItem *item : mirrored) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem)
            continue;
        // The offset is mirrored across the bounds: with bounds from x=0, 100 wide, an item at
        // x=30 goes to x=70.
        const QPointF off = item->pos() - bounds.topLeft();
        if (orientation == 1) {
            graphicsItem->scale(-1, 1);
            item->setPos(bounds.left() + bounds.width() - off.x(), bounds.top() + off.y());
        } else {
            graphicsItem->scale(1, -1);
            item->setPos(bounds.left() + off.x(), bounds.top() + bounds.height() - off.y());
        }
    }
    // The frame is refitted once, after every item has moved.
    frame->resizeFromChild();
}

void MkGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The menu takes the pointer: a press that opened it on the frame would
    // otherwise leave the frame holding the mouse after the menu closes.
    if (QGraphicsItem *grabber = mouseGrabberItem())
        grabber->ungrabMouse();
    // Items get no context menus of their own.
    const Qt::Alignment alignment = displayMenu(event->screenPos());
    const QList<QGraphicsItem *> items = frame->selectItem();
    if (items.size() < 2 || !alignment)
        return;
    // Read once, before any item moves, so every item aligns to the same frame.
    const QPointF fp = frame->pos();
    const QRectF fr = frame->rect();
    // A macro lets a single undo restore every item moved by one alignment.
    if (undoStack)
        undoStack->beginMacro(QStringLiteral("item setPos"));
    for (QGraphicsItem *item : items) {
        auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!graphicsItem)
            continue;
        const QPointF target = alignedPos(alignment, item->pos(), item->boundingRect(), fp, fr);
        auto *command = new MkItemPosCommand(graphicsItem, item->pos(), target);
        if (undoStack) {
            undoStack->push(command);
        } else {
            // Without a stack, the command is applied once and discarded, and no undo is kept.
            command->redo();
            delete command;
        }
    }
    if (undoStack)
        undoStack->endMacro();
}

Qt::Alignment MkGraphicsScene::displayMenu(const QPoint &screenPos)
{
    QMenu menu;
    const struct {
        const char *text;
        Qt::Alignment alignment;
    } entries[] = {
        {QT_TR_NOOP("Left"), Qt::AlignLeft},
        {QT_TR_NOOP("Right"), Qt::AlignRight},
        {QT_TR_NOOP("Horizontally Center"), Qt::AlignHCenter},
        {QT_TR_NOOP("Top"), Qt::AlignTop},
        {QT_TR_NOOP("Bottom"), Qt::AlignBottom},
        {QT_TR_NOOP("Vertically Center"), Qt::AlignVCenter},
        {QT_TR_NOOP("Center"), Qt::AlignCenter},
    };
    // Below two items every entry is shown disabled. The entries rather
    // than the menu: a disabled menu takes no key or click, so it could not
    // be closed.
    const bool enabled = frame->selectItem().size() >= 2;
    for (const auto &entry : entries) {
        QAction *action = menu.addAction(tr(entry.text));
        // The alignment goes into the action as an int and comes back out in the final line of
        // displayMenu.
        action->setData(int(entry.alignment));
        action->setEnabled(enabled);
    }
    const QAction *chosen = menu.exec(screenPos);
    // A menu closed without a choice, or with only disabled entries, yields an empty alignment.
    return chosen ? Qt::Alignment(chosen->data().toInt()) : Qt::Alignment();
}

void MkGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
}

void MkGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
}

void MkGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void MkGraphicsScene::slotSelectionChanged()
{
    // The selection is read once per change, and selection() then returns the frame's copy of it.
    frame->setSelectItem(selectedItems());
}
