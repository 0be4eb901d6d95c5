/*
 * Tests the scene together with its resize frame, the MkGraphicsResizeItem that follows the
 * selection. Fixture builds a rectangle and an ellipse with ids 1 and 2 at (-100, -50) and (20,
 * 30); Mixed builds a rectangle, a text and a rectangle turned by 30 degrees. Both attach an undo
 * stack before adding items. Moving and resizing through the frame push commands onto that stack,
 * while mirroring and rotation push none. The resize tests drive the frame in the editor's order:
 * set OldRectKey, call beforeAdjust, setRect, then updateChildSize, and the last slot checks that
 * a resize the items cannot take leaves everything as it was.
 */
#include "MkFillParam.h"
#include "MkGraphicsEllipseItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTextItem.h"
#include "MkShapeBase.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {
struct Fixture
{
    // The ids let getItemById find the items; the positions are set after addItem, so they pass
    // through the scene.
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
    // stack is declared before scene, so it is destroyed after the scene, whose frame holds a
    // pointer to it.
    QUndoStack stack;
    MkGraphicsScene scene;
    MkAbstractGraphicsItem *a = nullptr;
    MkAbstractGraphicsItem *b = nullptr;
};

// The item's bounding rect in scene coordinates, with its position and transform applied.
QRectF sceneBounds(QGraphicsItem *item)
{
    return item->mapRectToScene(item->boundingRect());
}

// A tolerance of 1e-6, for results of rotations and mirrors that carry rounding error.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

bool near(const QRectF &a, const QRectF &b)
{
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right())
           && near(a.bottom(), b.bottom());
}

// Compares only the six affine terms; the projective terms are not checked.
bool near(const QTransform &a, const QTransform &b)
{
    return near(a.m11(), b.m11()) && near(a.m12(), b.m12()) && near(a.m21(), b.m21())
           && near(a.m22(), b.m22()) && near(a.dx(), b.dx()) && near(a.dy(), b.dy());
}

// The document items of the scene: a rectangle, a text and a turned
// rectangle, none of them at the origin.
struct Mixed
{
    // The items get ids 1 to 3 and the places (-100, -50), (20, 30) and (-40, 60); the third one's
    // 30-degree transform is set before it joins the scene.
    Mixed()
    {
        scene.setUndoStack(&stack);
        auto *text = new MkGraphicsTextItem();
        text->setFixedText(QStringLiteral("Z540 Ag"));
        items = {new MkGraphicsRectItem(), text, new MkGraphicsRectItem()};
        items[2]->setTransformParam(QTransform().rotate(30));
        const QPointF places[] = {{-100, -50}, {20, 30}, {-40, 60}};
        for (int i = 0; i < 3; ++i) {
            items[i]->getShapeBase()->setId(i + 1);
            scene.addItem(items[i]);
            items[i]->setPos(places[i]);
        }
    }
    // Clears the selection first, so the frame then holds only the listed items.
    void select(const QList<int> &which)
    {
        scene.clearSelection();
        for (int i : which)
            items[i]->setSelected(true);
    }
    // Only the frame's position is applied to its local rect; any rotation or transform of the
    // frame item itself is left out.
    QRectF frameRect() const
    {
        const MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
        return frame->rect().translated(frame->pos());
    }

    QUndoStack stack;
    MkGraphicsScene scene;
    QList<MkAbstractGraphicsItem *> items;
};

// Reflects r across the frame's vertical centre line for orientation 1, otherwise across its
// horizontal one: r from 10 to 30 in a frame from 0 to 100 maps to 100 - 30 = 70, so it spans 70
// to 90.
QRectF mirrored(const QRectF &r, const QRectF &frame, int orientation)
{
    if (orientation == 1)
        return QRectF(QPointF(frame.left() + frame.right() - r.right(), r.top()), r.size());
    return QRectF(QPointF(r.left(), frame.top() + frame.bottom() - r.bottom()), r.size());
}

// r turned by a quarter (clockwise on screen) about c.
QRectF quarterTurned(const QRectF &r, const QPointF &c)
{
    // Translating to c, rotating and translating back turns r about c; mapRect returns the bounds
    // of the result, so a 40 x 10 rect becomes 10 x 40 about the turned centre.
    return QTransform().translate(c.x(), c.y()).rotate(90).translate(-c.x(), -c.y()).mapRect(r);
}
}

class tst_MkGraphicsScene : public QObject
{
    Q_OBJECT

private slots:
    void newSceneHoldsAHiddenFrame();
    void itemById();
    void frameFitsTheSelection();
    void frameListsTheSelectionWhateverTheIndex_data();
    void frameListsTheSelectionWhateverTheIndex();
    void frameStandsAboveTheSelection();
    void frameFollowsAMovedItem();
    void emptySelectionReleasesTheItems();
    void frameRectIsNormalisedAndNeverEmpty();
    void setPosMovesTheSelectionWithUndo();
    void updateChildSizeScalesTheSelectionWithUndo();
    void updateChildSizeKeepsTheAspectWhenLocked();
    void updateChildSizeWithoutOldRectChangesNothing();
    void deletingASelectedItemIsSafe();
    void mirroringFlipsTheSelectionInsideTheFrame_data();
    void mirroringFlipsTheSelectionInsideTheFrame();
    void rotationTurnsTheSelectionAboutTheFrameCentre_data();
    void rotationTurnsTheSelectionAboutTheFrameCentre();
    void rotationReportsTheLastAngleOfASelection();
    void aResizeThatCouldNotBeOpenedAgainIsUndone_data();
    void aResizeThatCouldNotBeOpenedAgainIsUndone();
};

void tst_MkGraphicsScene::newSceneHoldsAHiddenFrame()
{
    MkGraphicsScene scene;
    // The scene rect spans -32768 to 32768 on both axes, the same range that item positions are
    // clamped to.
    QCOMPARE(scene.sceneRect(), QRectF(-32768, -32768, 65536, 65536));
    MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    QVERIFY(frame);
    QCOMPARE(scene.items().size(), 9);  // the frame and its eight handles
    // Every item of a new scene is the frame itself or one of its children.
    for (QGraphicsItem *item : scene.items())
        QVERIFY(item == frame || item->parentItem() == frame);
    // The frame starts hidden with a 150 x 150 rect and cannot be selected, and a new scene has no
    // undo stack until setUndoStack is called.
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
    // An id that no item carries yields null.
    QVERIFY(!f.scene.getItemById(3));
    QCOMPARE(f.scene.getUndoStack(), &f.stack);
    // setUndoStack hands the same stack on to the frame.
    QCOMPARE(f.scene.getGraphicsResizeItem()->getUndoStack(), &f.stack);
}

void tst_MkGraphicsScene::frameFitsTheSelection()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    // The union of both items' scene bounds; the frame sits at its top-left, (-100, -50), which is
    // a's position, and its local rect starts at the origin with the same size.
    const QRectF bounds = sceneBounds(f.a) | sceneBounds(f.b);
    QCOMPARE(f.scene.getSelectionItemRect(), bounds);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->pos(), QPointF(-100, -50));
    QCOMPARE(frame->rect(), QRectF(QPointF(0, 0), bounds.size()));
    QCOMPARE(frame->selectItem().size(), 2);
    // Each selected item points back at the frame.
    QCOMPARE(f.a->getResizeItem(), frame);
    QCOMPARE(f.b->getResizeItem(), frame);
}

void tst_MkGraphicsScene::frameListsTheSelectionWhateverTheIndex_data()
{
    QTest::addColumn<int>("index");
    // The same checks run under both index methods.
    QTest::addRow("bsp tree") << int(QGraphicsScene::BspTreeIndex);
    QTest::addRow("none") << int(QGraphicsScene::NoIndex);
}

// A band over part of a grid, then a smaller one, then none: the frame lists
// exactly the selected items each time, also items added since the index
// was last built.
void tst_MkGraphicsScene::frameListsTheSelectionWhateverTheIndex()
{
    QFETCH(int, index);
    QUndoStack stack;
    MkGraphicsScene scene;
    scene.setUndoStack(&stack);
    scene.setSceneRect(-1000, -1000, 2000, 2000);
    MkGraphicsScene::setItemIndex(&scene, QGraphicsScene::ItemIndexMethod(index));
    const auto addGrid = [&scene](int fromRow, int rows) {
        for (int row = fromRow; row < fromRow + rows; ++row) {
            for (int column = 0; column < 20; ++column) {
                auto *item = new MkGraphicsRectItem();
                scene.addItem(item);
                item->setPos(column * 20, row * 20);
            }
        }
    };
    addGrid(0, 10);
    // Querying an area makes the BSP index build over the first ten rows, and the next ten rows
    // are added after that.
    scene.items(QRectF(0, 0, 1, 1));  // an index built
    addGrid(10, 10);
    const MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    const auto listed = [frame] {
        const QList<QGraphicsItem *> &list = frame->selectItem();
        return QSet<QGraphicsItem *>(list.begin(), list.end());
    };
    // The first band reaches past row 10 into items added after the index was built, the second
    // covers a few items in the middle, and the empty last band selects nothing and must hide the
    // frame.
    for (const QRectF &band : {QRectF(-5, -5, 200, 300), QRectF(95, 95, 100, 40), QRectF()}) {
        QPainterPath path;
        path.addRect(band);
        scene.setSelectionArea(path);
        const QList<QGraphicsItem *> selected = scene.selectedItems();
        QCOMPARE(listed(), QSet<QGraphicsItem *>(selected.begin(), selected.end()));
        // The sizes are compared too, because the set comparison would hide a duplicate entry in
        // the frame's list.
        QCOMPARE(frame->selectItem().size(), selected.size());
        QCOMPARE(frame->isVisible(), !selected.isEmpty());
    }
}

void tst_MkGraphicsScene::frameStandsAboveTheSelection()
{
    Fixture f;
    f.a->setZValue(0.5);
    f.b->setZValue(2.7);
    f.a->setSelected(true);
    f.b->setSelected(true);
    // The frame must end above the highest selected z, 2.7, at exactly 3.0.
    QCOMPARE(f.scene.getGraphicsResizeItem()->zValue(), 3.0);
}

void tst_MkGraphicsScene::frameFollowsAMovedItem()
{
    Fixture f;
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    QSignalSpy moved(frame, &MkGraphicsResizeItem::sigPosChanged);
    // Moving a selected item moves the frame along with it and emits sigPosChanged once.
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
    // Clearing the selection hides the frame, empties its list and unlinks each item from it.
    QVERIFY(!f.a->getResizeItem());
}

void tst_MkGraphicsScene::frameRectIsNormalisedAndNeverEmpty()
{
    MkGraphicsScene scene;
    MkGraphicsResizeItem *frame = scene.getGraphicsResizeItem();
    QSignalSpy resized(frame, &MkGraphicsResizeItem::sigSizeChanged);
    // A negative size is normalised: origin (50, 40) with size (-30, -20) becomes (20, 20, 30,
    // 20); setting that same rect again emits nothing, so the count stays at one.
    frame->setRect(50, 40, -30, -20);
    QCOMPARE(frame->rect(), QRectF(20, 20, 30, 20));
    frame->setRect(QRectF(20, 20, 30, 20));
    QCOMPARE(resized.count(), 1);
    // A zero width is raised to 0.0001, so the rect is never empty.
    frame->setRect(0, 0, 0, 5);
    QCOMPARE(frame->rect(), QRectF(0, 0, 0.0001, 5));
}

void tst_MkGraphicsScene::setPosMovesTheSelectionWithUndo()
{
    Fixture f;
    f.a->setSelected(true);
    f.b->setSelected(true);
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    // Moving the frame by (100, 50) moves each selected item by the same amount, records its
    // offset from the frame under ItemOffsetKey and pushes one command; afterwards the frame
    // accepts size updates from its children again.
    frame->setPos(QPointF(0, 0));  // from (-100, -50)
    QCOMPARE(f.a->pos(), QPointF(0, 0));
    QCOMPARE(f.b->pos(), QPointF(120, 80));
    QCOMPARE(f.a->data(MkGraphicsResizeItem::ItemOffsetKey).toPointF(), QPointF(0, 0));
    QCOMPARE(f.b->data(MkGraphicsResizeItem::ItemOffsetKey).toPointF(), QPointF(120, 80));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("item setPos"));
    QVERIFY(frame->isEnableResizeFromChild());

    // Undo puts both items back at their first places.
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
    // beforeAdjust records start offsets: the frame's own position (-100, -50) and each item's
    // offset from it, (120, 80) for b.
    frame->beforeAdjust();
    QCOMPARE(frame->data(MkGraphicsResizeItem::StartOffsetKey).toPointF(), QPointF(-100, -50));
    QCOMPARE(f.b->data(MkGraphicsResizeItem::StartOffsetKey).toPointF(), QPointF(120, 80));
    // Doubling the width and halving the height gives each item a 2 x 0.5 scale and scales its
    // offset the same way: b's (120, 80) becomes (240, 40), which puts it at (140, -10).
    frame->setRect(0, 0, old.width() * 2, old.height() * 0.5);
    frame->updateChildSize();

    QCOMPARE(f.a->getTransformParam(), QTransform::fromScale(2, 0.5));
    QCOMPARE(f.b->getTransformParam(), QTransform::fromScale(2, 0.5));
    QCOMPARE(f.a->pos(), QPointF(-100, -50));
    QCOMPARE(f.b->pos(), QPointF(-100 + 240, -50 + 40));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.stack.text(0), QStringLiteral("item resize"));
    // The whole resize is one macro with one child per item, so a single undo reverts it.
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
    // After the resize the frame is refitted to the items' new bounds.
    QCOMPARE(frame->rect().size(), (sceneBounds(f.a) | sceneBounds(f.b)).size());

    // Undo restores identity transforms and b's place; redo applies the scale and the move again.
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
    // Each case uses a fresh Fixture, so every resize starts from an identity transform and the
    // same frame, with a's aspect locked.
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
    // An empty OldRectKey gives no size to scale from, so updateChildSize leaves the transform
    // alone, pushes nothing and still re-enables resizing from children.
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
    // Deleting a selected item removes it from the frame's list, and clearing the selection
    // afterwards still hides the frame.
    delete f.b;
    MkGraphicsResizeItem *frame = f.scene.getGraphicsResizeItem();
    QCOMPARE(frame->selectItem(), QList<QGraphicsItem *>{f.a});
    f.scene.clearSelection();
    QVERIFY(!frame->isVisible());
}

void tst_MkGraphicsScene::mirroringFlipsTheSelectionInsideTheFrame_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("orientation");
    // Orientation 1 flips horizontally and 2 vertically, as mirrored() expects; the text and the
    // turned rectangle are items whose bounds are not their plain rect.
    QTest::newRow("rectangle, horizontally") << QList<int>{0} << 1;
    QTest::newRow("text, vertically") << QList<int>{1} << 2;
    QTest::newRow("turned rectangle, horizontally") << QList<int>{2} << 1;
    QTest::newRow("all three, horizontally") << QList<int>{0, 1, 2} << 1;
    QTest::newRow("all three, vertically") << QList<int>{0, 1, 2} << 2;
}

void tst_MkGraphicsScene::mirroringFlipsTheSelectionInsideTheFrame()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, orientation);
    Mixed m;
    m.select(selection);
    // The frame before the flip: each selected item is mirrored inside it, and unselected items
    // must stay put.
    const QRectF frame = m.frameRect();
    QList<QRectF> before;
    QList<QPointF> positions;
    QList<QTransform> transforms;
    for (MkAbstractGraphicsItem *item : qAsConst(m.items)) {
        before << sceneBounds(item);
        positions << item->pos();
        transforms << item->getTransformParam();
    }

    // Each selected item's bounds flip across the frame's centre line while the frame keeps its
    // place, and no undo command is pushed.
    m.scene.setMirror(orientation);
    for (int i = 0; i < 3; ++i) {
        const QRectF expected = selection.contains(i) ? mirrored(before[i], frame, orientation) : before[i];
        QVERIFY2(near(sceneBounds(m.items[i]), expected), qPrintable(QString::number(i)));
    }
    QVERIFY(near(m.frameRect(), frame));
    QCOMPARE(m.stack.count(), 0);

    // The program undoes a mirror by mirroring again.
    m.scene.setMirror(orientation);
    // After the second flip every transform and position matches its first value within 1e-6.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(near(m.items[i]->getTransformParam(), transforms[i]));
        QVERIFY(near(m.items[i]->pos().x(), positions[i].x()) && near(m.items[i]->pos().y(), positions[i].y()));
    }

    // Calling with 0 and then 3 must leave the first selected item's transform as the double flip
    // left it.
    m.scene.setMirror(0);
    m.scene.setMirror(3);
    QVERIFY(near(m.items[selection.first()]->getTransformParam(), transforms[selection.first()]));
}

void tst_MkGraphicsScene::rotationTurnsTheSelectionAboutTheFrameCentre_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::newRow("rectangle") << QList<int>{0};
    QTest::newRow("text") << QList<int>{1};
    QTest::newRow("turned rectangle") << QList<int>{2};
    QTest::newRow("all three") << QList<int>{0, 1, 2};
}

void tst_MkGraphicsScene::rotationTurnsTheSelectionAboutTheFrameCentre()
{
    QFETCH(QList<int>, selection);
    Mixed m;
    m.select(selection);
    MkGraphicsResizeItem *frame = m.scene.getGraphicsResizeItem();
    const QRectF frameBefore = m.frameRect();
    const QPointF centre = frameBefore.center();
    QList<QRectF> before;
    QList<QTransform> transforms;
    for (MkAbstractGraphicsItem *item : qAsConst(m.items)) {
        before << sceneBounds(item);
        transforms << item->getTransformParam();
    }
    QSignalSpy turned(frame, &MkGraphicsResizeItem::sigRotationChanged);

    // Turning the frame by 90 turns each selected item's bounds and the frame's own rect a quarter
    // about the frame's centre, emits sigRotationChanged once and pushes no command.
    frame->setRotation(90);
    for (int i = 0; i < 3; ++i) {
        const QRectF expected = selection.contains(i) ? quarterTurned(before[i], centre) : before[i];
        QVERIFY2(near(sceneBounds(m.items[i]), expected), qPrintable(QString::number(i)));
    }
    QVERIFY(near(m.frameRect(), quarterTurned(frameBefore, centre)));
    QCOMPARE(turned.count(), 1);
    QCOMPARE(m.stack.count(), 0);

    // Turning by -90 undoes it: transforms and bounds come back within 1e-6.
    frame->setRotation(-90);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(near(m.items[i]->getTransformParam(), transforms[i]));
        QVERIFY(near(sceneBounds(m.items[i]), before[i]));
    }
}

void tst_MkGraphicsScene::rotationReportsTheLastAngleOfASelection()
{
    Mixed m;
    MkGraphicsResizeItem *frame = m.scene.getGraphicsResizeItem();
    // rotation() reports the angle last set for the current selection: 30 after turning items 0
    // and 1, and 0 again once the selection changes.
    QCOMPARE(frame->rotation(), 0.0);
    m.select({0, 1});
    frame->setRotation(30);
    QCOMPARE(frame->rotation(), 30.0);
    m.select({0, 2});
    QCOMPARE(frame->rotation(), 0.0);
    m.select({2});
    frame->setRotation(45);
    QCOMPARE(frame->rotation(), 0.0);  // the item's own turn, not its shape's
}

void tst_MkGraphicsScene::aResizeThatCouldNotBeOpenedAgainIsUndone_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<double>("oldWidth");  // 0: the frame's width
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("hatchSpacing");
    // An old width of 1e-320 makes the width ratio overflow past the largest double, so the factor
    // is not finite.
    QTest::newRow("factor not finite") << QList<int>{0, 1} << 1e-320 << 1.0 << 0.0;
    // Factors of 50000 and 100000 widen the frame far past the 65536-wide scene rect.
    QTest::newRow("larger than any field") << QList<int>{0, 2} << 0.0 << 50000.0 << 0.0;
    QTest::newRow("text larger than any field") << QList<int>{1} << 0.0 << 100000.0 << 0.0;
    QTest::newRow("hatch too fine for the new size") << QList<int>{0, 1} << 0.0 << 1000.0 << 0.01;
}

void tst_MkGraphicsScene::aResizeThatCouldNotBeOpenedAgainIsUndone()
{
    QFETCH(QList<int>, selection);
    QFETCH(double, oldWidth);
    QFETCH(double, factor);
    QFETCH(double, hatchSpacing);
    Mixed m;
    // The hatch is set on item 0 alone, before the selection is made.
    if (hatchSpacing > 0) {
        MkFillParam fill = m.items[0]->getFillParam();
        fill.fillType = static_cast<int>(FillType::Line);
        fill.spac = hatchSpacing;
        m.items[0]->setFillParam(fill);
    }
    m.select(selection);
    MkGraphicsResizeItem *frame = m.scene.getGraphicsResizeItem();
    const QRectF before = m.frameRect();
    QList<QPointF> positions;
    QList<QTransform> transforms;
    for (MkAbstractGraphicsItem *item : qAsConst(m.items)) {
        positions << item->pos();
        transforms << item->getTransformParam();
    }

    QRectF old = frame->rect();
    if (oldWidth > 0)
        old.setWidth(oldWidth);
    frame->setData(MkGraphicsResizeItem::OldRectKey, old);
    frame->beforeAdjust();
    // Only the width is multiplied; the height stays as it was.
    frame->setRect(0, 0, frame->rect().width() * factor, frame->rect().height());
    frame->updateChildSize();

    // The resize steps all ran, yet nothing was pushed and every item and the frame keep their
    // state; resizing from children is enabled again afterwards.
    QCOMPARE(m.stack.count(), 0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m.items[i]->getTransformParam(), transforms[i]);
        QCOMPARE(m.items[i]->pos(), positions[i]);
    }
    QCOMPARE(m.frameRect(), before);
    QVERIFY(frame->isEnableResizeFromChild());

    // A sound resize of the same selection still works.
    frame->setData(MkGraphicsResizeItem::OldRectKey, frame->rect());
    frame->beforeAdjust();
    frame->setRect(0, 0, frame->rect().width() * 2, frame->rect().height());
    frame->updateChildSize();
    QCOMPARE(m.stack.count(), 1);
}

QTEST_MAIN(tst_MkGraphicsScene)
#include "tst_MkGraphicsScene.moc"
