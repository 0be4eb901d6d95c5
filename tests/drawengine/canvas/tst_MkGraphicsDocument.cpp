/*
 * Checks `MkGraphicsDocument`: the layout and properties of its form, the single scene shared by
 * its view, shape manager and undo stack, where created shapes are placed, and how `clear()`
 * resets the undo stack and model. The view slots are driven through string-based connections, and
 * the fit-to-items slot is checked against selections, empty documents and shapes resized without
 * being drawn. Selection is checked to stay in step between an attached object tree and the scene,
 * and handle grips are checked to draw at a fixed screen size at any zoom. Each test builds its
 * own document, most of them through the `Canvas` fixture, which the data rows assume gives an 800
 * x 600 view.
 */
#include "CanvasFixture.h"
#include "MkScreenshot.h"
#include "MkSlotNameGuard.h"
#include "MkItemModel.h"
#include "MkObjectTreeWidget.h"
#include "MkTestItemFactories.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The viewport centre in scene coordinates.
QPointF viewCentre(MkGraphicsView *view)
{
    // Maps the viewport's centre from view to scene coordinates, so a test can check which scene
    // point the view is centred on.
    return view->mapToScene(QRectF(view->viewport()->rect()).center().toPoint());
}
}

class tst_MkGraphicsDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEngineItemFactories();
        // Registered so that `QSignalSpy` can hold the item pointer passed by `sigAddedShape`, and
        // `value<>()` can return it.
        qRegisterMetaType<MkAbstractGraphicsItem *>();
    }

    void formHoldsTheViewOfTheDocumentsScene()
    {
        MkSlotNameGuard slotNames;
        MkGraphicsDocument document;
        QCOMPARE(document.objectName(), QStringLiteral("MkGraphicsDocument"));
        QCOMPARE(document.size(), QSize(544, 317));
        QCOMPARE(document.frameShape(), QFrame::NoFrame);
        QCOMPARE(document.lineWidth(), 0);
        QCOMPARE(document.windowTitle(), QStringLiteral("MkGraphicsDocument"));
        auto *layout = document.findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 6);
        QCOMPARE(layout->contentsMargins(), QMargins());
        auto *view = document.findChild<MkGraphicsView *>(QStringLiteral("graphicsView"));
        QCOMPARE(view, document.view());
        QCOMPARE(view->frameShape(), QFrame::NoFrame);
        int row, column, rows, columns;
        layout->getItemPosition(layout->indexOf(view), &row, &column, &rows, &columns);
        // The view sits in row 1, column 0, spanning one row and two columns.
        QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({1, 0, 1, 2}));

        QCOMPARE(view->scene(), document.scene());
        QCOMPARE(document.scene(), document.itemMag()->scene());
        QCOMPARE(document.scene()->getUndoStack(), document.undoStack());
        QCOMPARE(document.undoStack()->parent(), &document);
        QVERIFY(!document.objectTree());

        // Only the pointer is replaced.
        MkGraphicsScene other;
        document.setScene(&other);
        QCOMPARE(document.scene(), &other);
        QCOMPARE(view->scene(), document.itemMag()->scene());
    }

    void createdShapesLandNearTheOrigin()
    {
        MkGraphicsDocument document;
        QSignalSpy added(document.itemMag(), &MkShapeManager::sigAddedShape);
        // `f` is the number of scene pixels in one millimetre, used to recognise a shape placed by
        // its centre.
        const double f = MkCoord::getInstance()->mm2pix(1);
        for (int i = 0; i < 300; ++i)
            document.slotCreateShape(ShapeType::Rect);
        QCOMPARE(added.count(), 300);
        QSet<int> xs;
        for (const QList<QVariant> &report : qAsConst(added)) {
            auto *item = report.first().value<MkAbstractGraphicsItem *>();
            QVERIFY(item);
            QCOMPARE(item->scene(), document.scene());
            const QPointF p = item->pos();
            if (p == QPointF(-5 * f, -5 * f))
                continue;  // drawn (0, 0): placed by its centre instead
            // Other positions must be whole pixels between -49 and 50.
            QVERIFY2(p.x() == int(p.x()) && p.x() >= -49 && p.x() <= 50, qPrintable(QString::number(p.x())));
            QVERIFY2(p.y() == int(p.y()) && p.y() >= -49 && p.y() <= 50, qPrintable(QString::number(p.y())));
            xs.insert(int(p.x()));
        }
        // Over 300 shapes, more than 50 distinct x positions show that placement is spread out
        // rather than fixed.
        QVERIFY(xs.size() > 50);  // spread over the range

        // The int overload takes the low byte; a type without a factory
        // reports null.
        added.clear();
        document.slotCreateShape(256 + int(ShapeType::Ellipse));
        // A type with no factory still emits `sigAddedShape`, carrying a null item.
        document.slotCreateShape(ShapeType::Point);
        QCOMPARE(added.count(), 2);
        QCOMPARE(added[0].first().value<MkAbstractGraphicsItem *>()->getShapeType(), ShapeType::Ellipse);
        QVERIFY(!added[1].first().value<MkAbstractGraphicsItem *>());

        document.undoStack()->push(new QUndoCommand(QStringLiteral("edit")));
        // Clearing empties the undo stack and the item model.
        document.clear();
        QCOMPARE(document.undoStack()->count(), 0);
        QCOMPARE(document.itemMag()->itemModel()->rowCount(), 0);
        QCOMPARE(document.scene()->items().size(), 9);  // the frame and its handles
    }

    void viewSlotsConnectBySignature()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        c.addRect(100, 50, {300, 300});
        QPushButton zoomIn, zoomOut, fit, home;
        // String-based connections fail, returning false, when the slot's signature is not found.
        QVERIFY(connect(&zoomIn, SIGNAL(clicked()), &c.document, SLOT(slotViewZoomIn())));
        QVERIFY(connect(&zoomOut, SIGNAL(clicked()), &c.document, SLOT(slotViewZoomOut())));
        QVERIFY(connect(&fit, SIGNAL(clicked()), &c.document, SLOT(slotViewDisplayItem())));
        QVERIFY(connect(&home, SIGNAL(clicked()), &c.document, SLOT(slotViewResize())));

        zoomIn.click();
        // One zoom step multiplies the scale by 1.2, so two steps out from 1.2 give 1/1.2.
        QCOMPARE(c.view()->getDisplayScale(), 1.2);
        zoomOut.click();
        zoomOut.click();
        QCOMPARE(c.view()->getDisplayScale(), 1 / 1.2);
        fit.click();
        // Fitting the 100 x 50 rectangle to the 800 x 600 view gives min(800/100, 600/50) = 8,
        // times 0.9.
        QCOMPARE(c.view()->getDisplayScale(), 800 / 100. * 0.9);
        home.click();
        // Resetting the view restores scale 1 and centres it on the scene origin.
        QCOMPARE(c.view()->getDisplayScale(), 1.0);
        QVERIFY(QLineF(viewCentre(c.view()), QPointF(0, 0)).length() < 1);
    }

    void displayItemFitsTheSelectionOrEverything_data()
    {
        QTest::addColumn<QList<QRectF>>("items");  // scene rectangles
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("centre");
        // The view is 800 x 600.
        QTest::newRow("wide selection") << QList<QRectF>{{0, 0, 100, 50}, {300, 0, 20, 20}} << QList<int>{0}
                                        << 800 / 100. * 0.9 << QPointF(50, 25);
        // 800/10 * 0.9 = 72, a scale that zoom steps from 1 never reach exactly, so the fit sets
        // it directly.
        QTest::newRow("beyond the zoom steps") << QList<QRectF>{{-20, 0, 10, 5}} << QList<int>{0}
                                               << 800 / 10. * 0.9 << QPointF(-15, 2.5);
        QTest::newRow("tall selection") << QList<QRectF>{{0, 0, 50, 100}} << QList<int>{0}
                                        << 600 / 100. * 0.9 << QPointF(25, 50);
        // The union of the two selected items spans 0 to 400 across, so the scale is 2 * 0.9; the
        // small third item is not selected and is left out.
        QTest::newRow("two selected") << QList<QRectF>{{0, 0, 100, 50}, {300, 0, 100, 50}, {0, 300, 5, 5}}
                                      << QList<int>{0, 1} << 800 / 400. * 0.9 << QPointF(200, 25);
        QTest::newRow("nothing selected: every item")
            << QList<QRectF>{{0, 0, 100, 50}, {300, 0, 100, 50}} << QList<int>{} << 800 / 400. * 0.9
            << QPointF(200, 25);
        // With no items the fit leaves scale 1 and the view centred on the origin.
        QTest::newRow("empty document") << QList<QRectF>{} << QList<int>{} << 1.0 << QPointF(0, 0);
    }

    void displayItemFitsTheSelectionOrEverything()
    {
        QFETCH(QList<QRectF>, items);
        QFETCH(QList<int>, selected);
        QFETCH(double, scale);
        QFETCH(QPointF, centre);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        // The expected scales depend on this viewport size, so a different window size fails here
        // first.
        QCOMPARE(c.view()->size(), QSize(800, 600));
        QList<MkAbstractGraphicsItem *> added;
        for (const QRectF &r : qAsConst(items))
            added << c.addRect(r.width(), r.height(), r.topLeft());
        for (int i : qAsConst(selected))
            added[i]->setSelected(true);

        c.document.slotViewDisplayItem();
        QCOMPARE(c.view()->getDisplayScale(), scale);
        QVERIFY(QLineF(viewCentre(c.view()), centre).length() < 1);
    }

    // Whatever the shape of the items against the viewport's, and though a
    // shape was changed and not drawn since, the fitted view shows each item whole.
    void displayItemShowsEveryItemWhole_data()
    {
        QTest::addColumn<QString>("text");    // a text item at the origin, if any
        QTest::addColumn<QRectF>("rect");     // a rectangle item, scene pixels
        QTest::addColumn<QSizeF>("grownTo");  // the rectangle's size once built, if any
        // The view is 800 x 600.
        QTest::newRow("wider than tall, taller than the view's ratio")
            << QString() << QRectF(0, 0, 100, 90) << QSizeF();
        // As on the mark page: a serial number over a rectangle.
        QTest::newRow("text over a rectangle") << QStringLiteral("SN7") << QRectF(0, 40, 110, 60) << QSizeF();
        QTest::newRow("rectangle grown before it was drawn")
            << QString() << QRectF(0, 0, 10, 10) << QSizeF(300, 200);
    }

    void displayItemShowsEveryItemWhole()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, rect);
        QFETCH(QSizeF, grownTo);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        QList<MkAbstractGraphicsItem *> added{c.addRect(rect.width(), rect.height(), rect.topLeft())};
        if (grownTo.isValid()) {
            const double f = MkCoord::getInstance()->mm2pix(1);
            // `setRect` takes millimetres, so the pixel size is divided by `f`; the shape is not
            // painted until after the fit.
            added.first()->getShapeBase()->setRect(QRectF(0, 0, grownTo.width() / f, grownTo.height() / f));
        }
        if (!text.isEmpty())
            added << c.addText(text, {0, 0});
        const double before = c.view()->getDisplayScale();

        c.document.slotViewDisplayItem();
        // The fit must actually change the scale, so that containment is not met merely by the
        // starting view.
        QVERIFY(c.view()->getDisplayScale() != before);
        const QRectF shown = c.view()->mapToScene(c.view()->viewport()->rect()).boundingRect();
        for (MkAbstractGraphicsItem *item : qAsConst(added)) {
            // Painting first makes each bounding rectangle reflect the shape as drawn, which is
            // what has to fit.
            item->getShapeBase()->paint();  // as drawn
            QVERIFY2(shown.contains(item->sceneBoundingRect()),
                     qPrintable(QStringLiteral("shape type %1 not within the view").arg(int(item->getShapeType()))));
        }
    }

    void objectTreeKeepsItsSelectionInStepWithTheScene()
    {
        Canvas c;
        MkObjectTreeWidget tree;
        // The attached tree uses the model's own selection model, so selections made on either
        // side show on the other.
        c.document.setObjectTree(&tree);
        QCOMPARE(c.document.objectTree(), &tree);
        QCOMPARE(tree.selectionMode(), QAbstractItemView::ExtendedSelection);
        auto *model = qobject_cast<MkItemModel *>(c.document.itemMag()->itemModel());
        QCOMPARE(tree.model(), model);
        QCOMPARE(tree.selectionModel(), model->itemSelectionModel());
        MkAbstractGraphicsItem *items[] = {c.addRect(10, 10, {0, 0}), c.addRect(10, 10, {50, 0}),
                                           c.addRect(10, 10, {100, 0})};

        items[1]->setSelected(true);
        QCOMPARE(tree.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(tree.selectionModel()->selectedRows().first().row(), model->rowOf(items[1]));

        tree.selectionModel()->select(model->index(model->rowOf(items[0]), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        tree.selectionModel()->select(model->index(model->rowOf(items[2]), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(items[0]->isSelected() && items[1]->isSelected() && items[2]->isSelected());
        // Selecting rows in the tree selects all three items, so the frame spans from x 0 to the
        // third rectangle's right edge at 110.
        QCOMPARE(c.frameRect(), QRectF(0, 0, 110, 10));

        c.document.setObjectTree(nullptr);
        QVERIFY(!c.document.objectTree());
    }

    void aDocumentShowsItemsFrameAndHandles()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *rect = c.addRect(120, 60, {-150, -80});
        MkAbstractGraphicsItem *text = c.addText(QStringLiteral("Z540"), {-20, -40});
        MkAbstractGraphicsItem *turned = c.addRect(80, 30, {60, 40});
        turned->setTransformParam(QTransform().rotate(-20));
        c.addRect(40, 40, {-200, 60});  // not selected
        text->setSelected(true);
        turned->setSelected(true);
        Q_UNUSED(rect)

        for (double zoom : {1.0, 2.5}) {
            c.view()->setScale(zoom);
            c.view()->centerOn(0, 0);
            const QImage image = c.view()->viewport()->grab().toImage();
            // Each grip is a blue ring 20 screen pixels across.
            for (int index = 0; index < 8; ++index) {
                const QRect grip = c.onScreen(c.handle(index)).toAlignedRect();
                const QPoint centre = grip.center();
                QList<int> across, down;
                for (int d = -12; d <= 12; ++d) {
                    if (image.pixelColor(centre + QPoint(d, 0)) == QColor(Qt::blue))
                        across << d;
                    if (image.pixelColor(centre + QPoint(0, d)) == QColor(Qt::blue))
                        down << d;
                }
                QVERIFY2(!across.isEmpty() && qAbs(across.last() - across.first() - 20) <= 1
                             && !down.isEmpty() && qAbs(down.last() - down.first() - 20) <= 1,
                         qPrintable(QStringLiteral("%1 at zoom %2").arg(index).arg(zoom)));
            }
            // A screenshot is saved for each zoom level.
            QVERIFY(MkScreenshot::save(&c.document, QStringLiteral("canvas-document-zoom-%1").arg(zoom)));
        }
    }
};

QTEST_MAIN(tst_MkGraphicsDocument)
#include "tst_MkGraphicsDocument.moc"
