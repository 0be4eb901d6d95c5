#include "MkGraphicsEllipseItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkShapeBase.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {
struct Fixture
{
    Fixture()
    {
        scene.setUndoStack(&stack);
        a = new MkGraphicsRectItem();
        b = new MkGraphicsEllipseItem();
        a->getShapeBase()->setId(1);
        b->getShapeBase()->setId(2);
        scene.addItem(a);
        scene.addItem(b);
        a->setPos(-100, -50);
        b->setPos(20, 30);
    }
    QUndoStack stack;
    MkGraphicsScene scene;
    MkAbstractGraphicsItem *a = nullptr;
    MkAbstractGraphicsItem *b = nullptr;
};

QRectF sceneBounds(QGraphicsItem *item)
{
    return item->mapRectToScene(item->boundingRect());
}
}

class tst_MkGraphicsScene : public QObject
{
    Q_OBJECT

private slots:
    void newSceneHoldsAHiddenFrame();
    void itemById();
    void frameFitsTheSelection();
    void frameStandsAboveTheSelection();
    void frameFollowsAMovedItem();
    void emptySelectionReleasesTheItems();
    void frameRectIsNormalisedAndNeverEmpty();
    void setPosMovesTheSelectionWithUndo();
    void updateChildSizeScalesTheSelectionWithUndo();
    void updateChildSizeKeepsTheAspectWhenLocked();
    void updateChildSizeWithoutOldRectChangesNothing();
    void deletingASelectedItemIsSafe();
};

void tst_MkGraphicsScene::newSceneHoldsAHiddenFrame()
{
    MkGraphicsScene scene;
    QCOMPARE(scene.sceneRect(), QRectF(-32768, -32768, 65536, 65536));
    MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    QVERIFY(frame);
    QCOMPARE(scene.items(), QList<QGraphicsItem *>{frame});
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->rect(), QRectF(0, 0, 150, 150));
    QVERIFY(!(frame->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(scene.getSelectionItemRect().isEmpty());
    QVERIFY(!scene.getUndoStack());
}

void tst_MkGraphicsScene::itemById()
{
    Fixture f;
    QCOMPARE(f.scene.getItemById(1), f.a);
    QCOMPARE(f.scene.getItemById(2), f.b);
    QVERIFY(!f.scene.getItemById(3));
    QCOMPARE(f.scene.getUndoStack(), &f.stack);
    QCOMPARE(f.scene.getGraphicsResizeItem()->getUndoStack(), &f.stack);
}

void tst_MkGraphicsScene::frameFitsTheSelection()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    const QRectF bounds = sceneBounds(f.a) | sceneBounds(f.b);
    QCOMPARE(f.scene.getSelectionItemRect(), bounds);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), QPointF(-100, -50));
    QCOMPARE(frame->rect(), QRectF(QPointF(0, 0), bounds.size()));
    QCOMPARE(frame->selectItem().size(), 2);
    QCOMPARE(f.a->getResizeItem(), frame);
    QCOMPARE(f.b->getResizeItem(), frame);
}

void tst_MkGraphicsScene::frameStandsAboveTheSelection()
{
    Fixture f;
    f.a->setZValue(0.5);
    f.b->setZValue(2.7);
    f.a->setSelected(true);
    f.b->setSelected(true);
    QCOMPARE(f.scene.getGraphicsResizeItem()->zValue(), 3.0);
}

void tst_MkGraphicsScene::frameFollowsAMovedItem()
{
    Fixture f;
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    QSignalSpy moved(frame, &MkGraphicsResizeItem::sigPosChanged);
    f.b->setPos(200, -300);
    QCOMPARE(frame->pos(), QPointF(200, -300));
    QCOMPARE(moved.count(), 1);
}

void tst_MkGraphicsScene::emptySelectionReleasesTheItems()
{
    Fixture f;
    f.a->setSelected(true);
    f.scene.clearSelection();
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    QVERIFY(!frame->isVisible());
    QVERIFY(frame->selectItem().isEmpty());
    QVERIFY(!f.a->getResizeItem());
}

void tst_MkGraphicsScene::frameRectIsNormalisedAndNeverEmpty()
{
    MkGraphicsScene scene;
    MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    QSignalSpy resized(frame, &MkGraphicsResizeItem::sigSizeChanged);
    frame->setRect(50, 40, -30, -20);
    QCOMPARE(frame->rect(), QRectF(20, 20, 30, 20));
    frame->setRect(QRectF(20, 20, 30, 20));
    QCOMPARE(resized.count(), 1);
    frame->setRect(0, 0, 0, 5);
    QCOMPARE(frame->rect(), QRectF(0, 0, 0.0001, 5));
}

void tst_MkGraphicsScene::setPosMovesTheSelectionWithUndo()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    frame->setPos(QPointF(0, 0));  // from (-100, -50)
    QCOMPARE(f.a->pos(), QPointF(0, 0));
    QCOMPARE(f.b->pos(), QPointF(120, 80));
    QCOMPARE(f.a->data(MkGraphicsResizeItem::ItemOffsetKey).toPointF(), QPointF(0, 0));
    QCOMPARE(f.b->data(MkGraphicsResizeItem::ItemOffsetKey).toPointF(), QPointF(120, 80));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("item setPos"));
    QVERIFY(frame->isEnableResizeFromChild());

    f.stack.undo();
    QCOMPARE(f.a->pos(), QPointF(-100, -50));
    QCOMPARE(f.b->pos(), QPointF(20, 30));
}

void tst_MkGraphicsScene::updateChildSizeScalesTheSelectionWithUndo()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    const QRectF old = frame->rect();

    // As the program's size editor does it.
    frame->setData(MkGraphicsResizeItem::OldRectKey, old);
    frame->beforeAdjust();
    QCOMPARE(frame->data(MkGraphicsResizeItem::StartOffsetKey).toPointF(), QPointF(-100, -50));
    QCOMPARE(f.b->data(MkGraphicsResizeItem::StartOffsetKey).toPointF(), QPointF(120, 80));
    frame->setRect(0, 0, old.width() * 2, old.height() * 0.5);
    frame->updateChildSize();

    QCOMPARE(f.a->getTransformParam(), QTransform::fromScale(2, 0.5));
    QCOMPARE(f.b->getTransformParam(), QTransform::fromScale(2, 0.5));
    QCOMPARE(f.a->pos(), QPointF(-100, -50));
    QCOMPARE(f.b->pos(), QPointF(-100 + 240, -50 + 40));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("item resize"));
    const QUndoCommand *macro = f.stack.command(0);
    QCOMPARE(macro->childCount(), 2);
    // One nested macro per item: the item at the frame's corner keeps its
    // position, the other one moves as well.
    QMap<QString, int> children;
    for (int i = 0; i < macro->childCount(); ++i)
        children.insert(macro->child(i)->text(), macro->child(i)->childCount());
    QCOMPARE(children.value(QStringLiteral("item resize 1")), 1);  // transform only
    QCOMPARE(children.value(QStringLiteral("item resize 2")), 2);  // position and transform
    QVERIFY(frame->isEnableResizeFromChild());
    QCOMPARE(frame->rect().size(), (sceneBounds(f.a) | sceneBounds(f.b)).size());

    f.stack.undo();
    QCOMPARE(f.a->getTransformParam(), QTransform());
    QCOMPARE(f.b->getTransformParam(), QTransform());
    QCOMPARE(f.b->pos(), QPointF(20, 30));
    f.stack.redo();
    QCOMPARE(f.b->getTransformParam(), QTransform::fromScale(2, 0.5));
    QCOMPARE(f.b->pos(), QPointF(140, -10));
}

void tst_MkGraphicsScene::updateChildSizeKeepsTheAspectWhenLocked()
{
    struct Case { double sx, sy, expectX, expectY; };
    const QList<Case> cases = {
        {2.0, 1.0, 2.0, 2.0},   // right edge: both by the width factor
        {1.0, 3.0, 3.0, 3.0},   // bottom edge: both by the height factor
        {2.0, 0.5, 0.5, 0.5},   // corner: both by the smaller factor
    };
    for (const Case &c : cases) {
        Fixture f;
        f.a->getShapeBase()->setLockAspectRatio(true);
        f.a->setSelected(true);
        MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
        const QRectF old = frame->rect();
        frame->setData(MkGraphicsResizeItem::OldRectKey, old);
        frame->beforeAdjust();
        frame->setRect(0, 0, old.width() * c.sx, old.height() * c.sy);
        frame->updateChildSize();
        QCOMPARE(f.a->getTransformParam(), QTransform::fromScale(c.expectX, c.expectY));
    }
}

void tst_MkGraphicsScene::updateChildSizeWithoutOldRectChangesNothing()
{
    Fixture f;
    f.a->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    frame->setData(MkGraphicsResizeItem::OldRectKey, QRectF());
    frame->beforeAdjust();
    frame->setRect(0, 0, 500, 500);
    frame->updateChildSize();
    QCOMPARE(f.a->getTransformParam(), QTransform());
    QCOMPARE(f.stack.count(), 0);
    QVERIFY(frame->isEnableResizeFromChild());
}

void tst_MkGraphicsScene::deletingASelectedItemIsSafe()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    delete f.b;
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    QCOMPARE(frame->selectItem(), QList<QGraphicsItem *>{f.a});
    f.scene.clearSelection();
    QVERIFY(!frame->isVisible());
}

QTEST_MAIN(tst_MkGraphicsScene)
#include "tst_MkGraphicsScene.moc"
