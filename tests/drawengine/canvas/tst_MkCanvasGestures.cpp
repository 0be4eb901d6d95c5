/*
 * Drives the canvas selection frame and its eight resize handles with simulated mouse input, then
 * checks item positions, transforms, the frame rectangle and what the undo stack recorded. A
 * gesture must record nothing until release. It then pushes one macro whose children are per-item
 * commands, and undo must restore the starting state. The context menu is opened by sending a
 * QContextMenuEvent to the viewport. A zero-delay timer queued beforehand reaches the popup to
 * read or choose entries. Further tests cover handle size across zoom, lost mouse grabs, alignment
 * and translated menu texts.
 */
#include "CanvasFixture.h"
#include "MkScreenshot.h"
#include "MkTestItemFactories.h"

#include <QMenu>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {
// Opens the canvas's context menu at a viewport point and lets act handle
// the popup (null when none showed).
void withContextMenu(Canvas &canvas, const QPoint &at, const std::function<void(QMenu *)> &act)
{
    // The timer is queued before sendEvent, which relies on the menu running its own loop inside
    // sendEvent. The queued call therefore runs while the menu is the active popup, and the act
    // reference is still in scope.
    QTimer::singleShot(0, [&act] { act(qobject_cast<QMenu *>(QApplication::activePopupWidget())); });
    QWidget *viewport = canvas.view()->viewport();
    // The event carries the point in viewport coordinates and also mapped to global coordinates
    // for the popup position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

void choose(QMenu *menu, const QString &entry)
{
    // If several actions match, the last one becomes active. If none match, Return acts on
    // whatever was already active.
    for (QAction *action : menu->actions()) {
        if (action->text() == entry)
            menu->setActiveAction(action);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    // Return may leave the menu open, for example on a disabled entry, so Escape closes it so the
    // next test does not start with the menu still open.
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
}

// This is the order in which the alignment entries are expected in the menu.
const QStringList alignmentEntries = {
    QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Horizontally Center"),
    QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Vertically Center"),
    QStringLiteral("Center")};
}

class tst_MkCanvasGestures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerEngineItemFactories(); }

    void draggingTheFrameMovesTheSelectionInOneMacro()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        MkAbstractGraphicsItem *b = c.addRect(40, 20, {160, 80});
        a->setSelected(true);
        b->setSelected(true);
        // The frame is the union of A (0, 0, 100 x 50) and B (160, 80, 40 x 20), which is (0, 0,
        // 200, 100).
        QCOMPARE(c.frameRect(), QRectF(0, 0, 200, 100));

        QSignalSpy moved(c.frame, &MkGraphicsResizeItem::sigPosChanged);
        c.mouse.press(c.at({120, 40}));
        c.mouse.move(c.at({140, 60}));
        QVERIFY(!c.frame->isEnableResizeFromChild());  // the frame leads while dragged
        // Items follow the drag at once: B moves by the (20, 20) scene step, from (160, 80) to
        // (180, 100).
        QCOMPARE(b->pos(), QPointF(180, 100));
        QCOMPARE(c.stack()->count(), 0);               // nothing recorded half-way
        c.mouse.move(c.at({170, 70}));
        c.mouse.release(c.at({170, 70}));

        // The whole drag from (120, 40) to (170, 70) moves each item by (50, 30).
        QCOMPARE(a->pos(), QPointF(50, 30));
        QCOMPARE(b->pos(), QPointF(210, 110));
        QCOMPARE(c.frameRect(), QRectF(50, 30, 200, 100));
        QVERIFY(moved.count() >= 1);
        QVERIFY(c.frame->isEnableResizeFromChild());
        QCOMPARE(c.stack()->count(), 1);
        QCOMPARE(c.stack()->text(0), QStringLiteral("release item setPos"));
        // One macro holds one position command per selected item, here 2.
        QCOMPARE(c.stack()->command(0)->childCount(), 2);

        c.stack()->undo();
        QCOMPARE(a->pos(), QPointF(0, 0));
        QCOMPARE(b->pos(), QPointF(160, 80));
        QCOMPARE(c.frameRect(), QRectF(0, 0, 200, 100));
        c.stack()->redo();
        QCOMPARE(b->pos(), QPointF(210, 110));

        // Released where it started: nothing to record.
        const QPoint start = c.at({100, 60});
        // Dragging away and back gives no net move, so the stack keeps its single earlier command.
        c.mouse.press(start);
        c.mouse.move(start + QPoint(40, 40));
        c.mouse.move(start);
        c.mouse.release(start);
        QCOMPARE(c.stack()->count(), 1);
        QCOMPARE(b->pos(), QPointF(210, 110));
    }

    // While dragged, the selection shows exactly as its items would at each
    // step, whoever paints it; afterwards the items show as before.
    void aDraggedSelectionShowsAsItsItemsWould_data()
    {
        // The rows vary the zoom, whether an unselected item crosses the selection, and whether
        // the grab comes from a second view on the same scene.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("unselectedOnTop");
        QTest::addColumn<bool>("secondView");
        QTest::newRow("zoom 1") << 1.0 << false << false;
        QTest::newRow("zoom 1.7") << 1.7 << false << false;
        QTest::newRow("an unselected item over the selection") << 1.0 << true << false;
        QTest::newRow("in a second view") << 1.3 << false << true;
    }

    void aDraggedSelectionShowsAsItsItemsWould()
    {
        QFETCH(double, zoom);
        QFETCH(bool, unselectedOnTop);
        QFETCH(bool, secondView);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        c.view()->setScale(zoom);
        // This unselected rectangle sits off to one side, so it must look the same during and
        // after the drag.
        c.addRect(60, 40, {-100, -60});
        const QList<MkAbstractGraphicsItem *> dragged = {c.addRect(100, 50, {0, 0}), c.addText(QStringLiteral("Z540"), {30, 70}),
                                                         c.addRect(40, 20, {160, 80})};
        if (unselectedOnTop)
            c.addRect(80, 80, {20, 20})->setPenId(5);  // crossing the selection in another colour
        for (MkAbstractGraphicsItem *item : dragged)
            item->setSelected(true);
        // The second view shares the scene and copies the main view's transform and size. It is
        // shown only in the second-view row, where it becomes the one grabbed.
        QGraphicsView other(c.document.scene());
        other.setTransform(c.view()->transform());
        other.resize(c.view()->size());
        if (secondView) {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
        }
        QGraphicsView *shown = secondView ? &other : c.view();

        const QPoint from = c.at({50, 25});
        const QPoint to = from + QPoint(37, 23);
        const QPointF startPos = dragged.last()->pos();
        c.mouse.press(from);
        // A small first step starts the drag before the move to the final point.
        c.mouse.move(from + QPoint(11, 5));
        c.mouse.move(to);
        // Pending paints are flushed before grabbing so the image shows the current state.
        QApplication::processEvents();
        const QImage during = shown->viewport()->grab().toImage();
        // The expected move comes from mapping both viewport points to the scene, so it holds at
        // any zoom.
        const QPointF moved = c.view()->mapToScene(to) - c.view()->mapToScene(from);
        QCOMPARE(dragged.last()->pos(), startPos + moved);
        c.mouse.release(to);
        QApplication::processEvents();
        const QImage after = shown->viewport()->grab().toImage();

        // The image during the drag must equal the image after release pixel for pixel, so any
        // drag preview must paint exactly as the items do.
        QCOMPARE(during, after);
        for (MkAbstractGraphicsItem *item : dragged)
            QCOMPARE(item->opacity(), 1.0);
        QCOMPARE(c.stack()->count(), 1);
        // One child command per dragged item.
        QCOMPARE(c.stack()->command(0)->childCount(), dragged.size());
        c.stack()->undo();
        QCOMPARE(dragged.last()->pos(), startPos);
    }

    void draggingAHandleResizesTheSelection_data()
    {
        // The columns are the handle index, the drag in viewport pixels, the aspect lock, the
        // expected scale factors, the new positions of A and B, and the new frame. Handle indices
        // follow the anchors listed in the test body.
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPointF>("factors");
        QTest::addColumn<QPointF>("posA");
        QTest::addColumn<QPointF>("posB");
        QTest::addColumn<QRectF>("frame");

        // A is 100 x 50 at (0, 0), B 40 x 20 at (160, 80): the frame is (0, 0, 200, 100).
        QTest::newRow("bottom-right outwards") << 3 << QPoint(100, 50) << false << QPointF(1.5, 1.5)
                                               << QPointF(0, 0) << QPointF(240, 120) << QRectF(0, 0, 300, 150);
        // Handle 0 moves left by 100, so the width grows to 300 (factor 1.5) and the height stays
        // the same. B lands at -100 + 160 * 1.5 = 140.
        QTest::newRow("top-left moves the frame") << 0 << QPoint(-100, 0) << false << QPointF(1.5, 1)
                                                  << QPointF(-100, 0) << QPointF(140, 80) << QRectF(-100, 0, 300, 100);
        // The bottom-right corner moves to (-100, -50), past the fixed top-left. The frame becomes
        // (-100, -50, 100, 50) with a positive factor of 0.5, and B lands at -100 + 80 = -20, -50
        // + 40 = -10.
        QTest::newRow("corner across the opposite corner")
            << 3 << QPoint(-300, -150) << false << QPointF(0.5, 0.5)
            << QPointF(-100, -50) << QPointF(-20, -10) << QRectF(-100, -50, 100, 50);
        // The right edge dragged onto the left edge leaves a width of 0.0001, not zero, so the x
        // factor is 0.0001 / 200.
        QTest::newRow("edge onto the opposite edge") << 6 << QPoint(-200, 0) << false << QPointF(0.0001 / 200, 1)
                                                     << QPointF(0, 0) << QPointF(160 * 0.0001 / 200, 80)
                                                     << QRectF(0, 0, 0.0001, 100);
        // The top edge ignores the x part of the drag. The height becomes 150, so B's y is -50 +
        // 80 * 1.5 = 70.
        QTest::newRow("top edge, dragged aslant") << 4 << QPoint(30, -50) << false << QPointF(1, 1.5)
                                                  << QPointF(0, -50) << QPointF(160, 70) << QRectF(0, -50, 200, 150);
        // With the lock, the left edge moved in by 100 halves the width, and the height is halved
        // too. The top stays at 0, so B lands at 100 + 80 = 180, 0 + 40 = 40.
        QTest::newRow("locked: an edge scales both by its factor")
            << 5 << QPoint(100, 0) << true << QPointF(0.5, 0.5)
            << QPointF(100, 0) << QPointF(180, 40) << QRectF(100, 0, 100, 50);
        // The corner drag alone would give x 2 and y 1.2. The smaller factor, 1.2, applies to
        // both, giving 240 x 120 and B at 192, 96.
        QTest::newRow("locked: a corner scales both by the smaller factor")
            << 3 << QPoint(200, 20) << true << QPointF(1.2, 1.2)
            << QPointF(0, 0) << QPointF(192, 96) << QRectF(0, 0, 240, 120);
    }

    void draggingAHandleResizesTheSelection()
    {
        QFETCH(int, index);
        QFETCH(QPoint, drag);
        QFETCH(bool, locked);
        QFETCH(QPointF, factors);
        QFETCH(QPointF, posA);
        QFETCH(QPointF, posB);
        QFETCH(QRectF, frame);

        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        MkAbstractGraphicsItem *b = c.addRect(40, 20, {160, 80});
        a->getShapeBase()->setLockAspectRatio(locked);
        b->getShapeBase()->setLockAspectRatio(locked);
        a->setSelected(true);
        b->setSelected(true);

        MkGraphicsResizeHandle *handle = c.handle(index);
        const QPoint from = c.handleAt(index);
        c.mouse.press(from);
        // The drag arrives in two steps, three quarters of the way and then the rest.
        c.mouse.move(from + drag * 3 / 4);
        c.mouse.move(from + drag);
        // The handle stays on its anchor and the items wait for the release.
        const QRectF r = c.frame->rect();
        // The anchors of handles 0 to 7, in index order, on the frame's local rectangle.
        const QPointF anchors[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                                   {r.center().x(), r.top()}, {r.left(), r.center().y()},
                                   {r.right(), r.center().y()}, {r.center().x(), r.bottom()}};
        QCOMPARE(handle->pos(), anchors[index]);
        QCOMPARE(a->getTransformParam(), QTransform());
        c.mouse.release(from + drag);

        QCOMPARE(a->getTransformParam(), QTransform::fromScale(factors.x(), factors.y()));
        QCOMPARE(b->getTransformParam(), QTransform::fromScale(factors.x(), factors.y()));
        QCOMPARE(a->pos(), posA);
        QCOMPARE(b->pos(), posB);
        QCOMPARE(c.frameRect(), frame);
        // After release the frame's local rectangle starts at (0, 0) again, and its position
        // carries any offset.
        QCOMPARE(c.frame->rect().topLeft(), QPointF(0, 0));
        QCOMPARE(c.stack()->count(), 1);
        QCOMPARE(c.stack()->text(0), QStringLiteral("item resize"));

        c.stack()->undo();
        QCOMPARE(a->getTransformParam(), QTransform());
        QCOMPARE(b->getTransformParam(), QTransform());
        QCOMPARE(a->pos(), QPointF(0, 0));
        QCOMPARE(b->pos(), QPointF(160, 80));
        QCOMPARE(c.frameRect(), QRectF(0, 0, 200, 100));
    }

    void handlesKeepTheirScreenSizeAtAnyZoom()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        a->setSelected(true);
        // At both zooms each handle must be 20 x 20 screen pixels. It must not overlap the frame
        // shrunk by 1 px, but must come within 2 px of it.
        for (double zoom : {1.0, 4.0}) {
            c.view()->setScale(zoom);
            c.view()->centerOn(50, 25);
            const QRectF frameOnScreen = c.view()->viewportTransform().mapRect(c.frameRect());
            for (int index = 0; index < 8; ++index) {
                const QRectF grip = c.onScreen(c.handle(index));
                QCOMPARE(grip.size(), QSizeF(20, 20));
                // Just outside the frame, touching its corner or edge.
                QVERIFY2(!grip.intersects(frameOnScreen.adjusted(1, 1, -1, -1)), qPrintable(QString::number(index)));
                QVERIFY2(grip.adjusted(-2, -2, 2, 2).intersects(frameOnScreen), qPrintable(QString::number(index)));
            }
        }

        // At zoom 4 a drag of 100 screen pixels is 25 scene pixels.
        const QPoint from = c.handleAt(3);
        // Handle 3 dragged by (100, 40) screen pixels at zoom 4 moves (25, 10) in the scene: 125 /
        // 100 = 1.25 and 60 / 50 = 1.2.
        c.mouse.drag(from, from + QPoint(100, 40));
        QCOMPARE(c.frameRect(), QRectF(0, 0, 125, 60));
        QCOMPARE(a->getTransformParam(), QTransform::fromScale(1.25, 1.2));
    }

    void aLostGrabEndsTheGestureAsAReleaseWould()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        a->setSelected(true);

        c.mouse.press(c.at({50, 25}));
        c.mouse.move(c.at({70, 35}));
        // Losing the grab mid-drag commits the move, as a release would: one command, with the
        // item at (20, 10).
        c.frame->ungrabMouse();
        QVERIFY(c.frame->isEnableResizeFromChild());
        QCOMPARE(c.stack()->count(), 1);
        QCOMPARE(c.stack()->text(0), QStringLiteral("release item setPos"));
        QCOMPARE(a->pos(), QPointF(20, 10));
        // The real release that follows records nothing more.
        c.mouse.release(c.at({70, 35}));
        QCOMPARE(c.stack()->count(), 1);
        // The next drag starts afresh.
        c.mouse.drag(c.at({50, 25}), c.at({60, 25}));
        QCOMPARE(a->pos(), QPointF(30, 10));
        QCOMPARE(c.stack()->count(), 2);

        const QPoint from = c.handleAt(3);
        c.mouse.press(from);
        c.mouse.move(from + QPoint(100, 50));
        // The grab is lost after a (100, 50) drag of handle 3 on the 100 x 50 item. The resize
        // still commits at factor 2, and the frame's top-left stays at (30, 10).
        c.handle(3)->ungrabMouse();
        c.mouse.release(from + QPoint(100, 50));
        QCOMPARE(c.stack()->count(), 3);
        QCOMPARE(c.stack()->text(2), QStringLiteral("item resize"));
        QCOMPARE(a->getTransformParam(), QTransform::fromScale(2, 2));
        QCOMPARE(c.frameRect(), QRectF(30, 10, 200, 100));
    }

    void alignmentPutsEdgesAndCentresTogether_data()
    {
        QTest::addColumn<QString>("entry");
        // One row per entry, tagged with the entry text.
        for (const QString &entry : alignmentEntries)
            QTest::newRow(qPrintable(entry)) << entry;
    }

    void alignmentPutsEdgesAndCentresTogether()
    {
        QFETCH(QString, entry);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        // Two rectangles and a text differ in kind, so alignment must work from each item's scene
        // bounds.
        MkAbstractGraphicsItem *items[] = {c.addRect(100, 50, {0, 0}), c.addText(QStringLiteral("Z540 Ag"), {150, 60}),
                                           c.addRect(60, 20, {40, 120})};
        // The turned rectangle's bounds do not start at its origin.
        items[2]->setTransformParam(QTransform().rotate(30));
        QVERIFY(items[2]->boundingRect().left() < -5);
        QVERIFY(!items[1]->boundingRect().isEmpty());
        for (MkAbstractGraphicsItem *item : items)
            item->setSelected(true);
        // The frame taken before alignment is the target every item is aligned to.
        const QRectF f = c.frameRect();
        const QPointF before[] = {items[0]->pos(), items[1]->pos(), items[2]->pos()};

        QStringList shown;
        withContextMenu(c, c.at(f.center()), [&](QMenu *menu) {
            QVERIFY(menu);
            for (QAction *action : menu->actions()) {
                if (action->isEnabled())
                    shown << action->text();
            }
            // The screenshot is saved for the first row only.
            if (entry == alignmentEntries.first())
                QVERIFY(MkScreenshot::save(menu, QStringLiteral("canvas-alignment-menu")));
            choose(menu, entry);
        });
        // With three items selected, all seven entries must be enabled, in the order given by
        // alignmentEntries.
        QCOMPARE(shown, alignmentEntries);

        for (MkAbstractGraphicsItem *item : items) {
            const QRectF r = sceneBounds(item);
            if (entry == QLatin1String("Left"))
                QCOMPARE(r.left(), f.left());
            else if (entry == QLatin1String("Right"))
                QCOMPARE(r.right(), f.right());
            else if (entry == QLatin1String("Top"))
                QCOMPARE(r.top(), f.top());
            else if (entry == QLatin1String("Bottom"))
                QCOMPARE(r.bottom(), f.bottom());
            // "Center" and "Horizontally Center" align x centres, and "Center" and "Vertically
            // Center" align y centres. The prefix tests keep each centre check to the matching
            // entries.
            if (entry.contains(QLatin1String("Center")) && !entry.startsWith(QLatin1String("Vert")))
                QCOMPARE(r.center().x(), f.center().x());
            if (entry.contains(QLatin1String("Center")) && !entry.startsWith(QLatin1String("Hor")))
                QCOMPARE(r.center().y(), f.center().y());
        }
        // One command per item, the one already in place too.
        QCOMPARE(c.stack()->count(), 1);
        QCOMPARE(c.stack()->text(0), QStringLiteral("item setPos"));
        QCOMPARE(c.stack()->command(0)->childCount(), 3);
        // Undo must put all three items back at their starting positions.
        c.stack()->undo();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items[i]->pos(), before[i]);
    }

    void alignmentMenuChangesNothingUnlessAnEntryIsChosen()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        MkAbstractGraphicsItem *b = c.addRect(40, 20, {160, 80});

        // One item: every entry shown disabled; the menu still closes.
        a->setSelected(true);
        // enabled starts at -1, so a final value of 0 also proves the callback ran.
        int enabled = -1;
        withContextMenu(c, c.at({50, 25}), [&](QMenu *menu) {
            QVERIFY(menu);
            enabled = 0;
            for (QAction *action : menu->actions())
                enabled += action->isEnabled();
            // Choosing the disabled "Right" triggers nothing. choose then closes the menu with
            // Escape.
            choose(menu, QStringLiteral("Right"));
        });
        QCOMPARE(enabled, 0);
        QVERIFY(!QApplication::activePopupWidget());

        // Two items, right-clicked on the frame and closed without a choice.
        b->setSelected(true);
        // A right-button press on the frame before the menu checks that the frame does not keep
        // the mouse grab.
        c.mouse.press(c.at({50, 25}), Qt::RightButton);
        withContextMenu(c, c.at({50, 25}), [](QMenu *menu) {
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QCOMPARE(c.stack()->count(), 0);
        QCOMPARE(a->pos(), QPointF(0, 0));
        QCOMPARE(b->pos(), QPointF(160, 80));
        // The release went to the menu: the frame no longer holds the mouse.
        QVERIFY(!c.document.scene()->mouseGrabberItem());
        QVERIFY(c.frame->isEnableResizeFromChild());
    }

    void canvasTextsAreTranslated()
    {
        QTranslator translator;
        // The translation is loaded from the resources and installed before the Canvas is built,
        // so the menu texts and window title are looked up translated.
        QVERIFY(translator.load(QStringLiteral(":/Translation/MkDrawEngineLib_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        QStringList shown;
        withContextMenu(c, c.at({0, 0}), [&](QMenu *menu) {
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                shown << action->text();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        // The translator is removed before comparing, because QCOMPARE returns on failure and
        // would otherwise leave it installed.
        QCoreApplication::removeTranslator(&translator);
        // These are the translated texts of the seven entries, in the same order as
        // alignmentEntries.
        QCOMPARE(shown, QStringList({QString::fromUtf8("左对齐"), QString::fromUtf8("右对齐"),
                                     QString::fromUtf8("水平居中"), QString::fromUtf8("顶端对齐"),
                                     QString::fromUtf8("底端对齐"), QString::fromUtf8("垂直居中"),
                                     QString::fromUtf8("居中")}));
        QCOMPARE(c.document.windowTitle(), QString::fromUtf8("图形文档"));
    }
};

QTEST_MAIN(tst_MkCanvasGestures)
#include "tst_MkCanvasGestures.moc"
