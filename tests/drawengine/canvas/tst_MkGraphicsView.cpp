/*
 * Checks MkGraphicsView through the Canvas fixture: a new view's defaults, zoom steps and their
 * limits, setScale on bad input, wheel zoom versus scroll, double-click reports, rubber-band
 * selection, banded and merged painting, and the grid background. Most tests build a Canvas, wait
 * for its document window to be exposed, drive the view with the fixture's mouse and take viewport
 * points for scene points from c.at. Pixel checks therefore need the window really shown. near()
 * widens each pixel probe to a 3×3 block so that a pixel of rounding in that mapping still passes.
 */
#include "CanvasFixture.h"
#include "MkPaintLog.h"
#include "MkTestItemFactories.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Whether a pixel next to p (or p itself) has the colour.
bool near(const QImage &image, const QPoint &p, const QColor &colour)
{
    // dx and dy each run over -1..1, giving nine probes. A point outside the image gets an invalid
    // QColor from Qt, which matches none of the colours passed here.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (image.pixelColor(p + QPoint(dx, dy)) == colour)
                return true;
        }
    }
    return false;
}
}

class tst_MkGraphicsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerEngineItemFactories(); }

    void aNewViewIsSetUpForTheCanvas()
    {
        MkGraphicsView view;
        QCOMPARE(view.getDisplayScale(), 1.0);
        QCOMPARE(view.transform(), QTransform());
        // (-300,-300,600,600) spans -300..300 on both axes, so the default work area is centred on
        // the scene origin.
        QCOMPARE(view.getWorkArea(), QRect(-300, -300, 600, 600));
        QCOMPARE(view.dragMode(), QGraphicsView::RubberBandDrag);
        QCOMPARE(view.transformationAnchor(), QGraphicsView::AnchorUnderMouse);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view.frameStyle(), int(QFrame::StyledPanel | QFrame::Sunken));
        QVERIFY(!view.renderHints().testFlag(QPainter::Antialiasing));
    }

    void zoomStepsStopAtTheirLimits_data()
    {
        // Each row gives the direction, how many steps reach the last allowed scale, and that
        // scale as 1.2 to the power of the steps.
        QTest::addColumn<bool>("in");
        QTest::addColumn<int>("steps");
        // Worked: 16 steps in reach 1.2^16 ≈ 18.49 and the 17th gives ≈ 22.19, where the extra
        // step is refused. Out, 13 steps reach ≈ 0.0935 and the 14th gives ≈ 0.0779.
        QTest::addColumn<double>("last");
        // The limit is tested before the step: 18.49 still zooms in, 0.0935 still out.
        QTest::newRow("in") << true << 17 << std::pow(1.2, 17);
        QTest::newRow("out") << false << 14 << std::pow(1.2, -14);
    }

    void zoomStepsStopAtTheirLimits()
    {
        QFETCH(bool, in);
        QFETCH(int, steps);
        QFETCH(double, last);
        MkGraphicsView view;
        for (int i = 0; i < steps; ++i)
            in ? view.zoomIn() : view.zoomOut();
        // QCOMPARE on doubles is fuzzy, so a scale built by repeated multiplication still equals
        // std::pow. m11 must carry the same value, which ties the stored scale to what is drawn.
        QCOMPARE(view.getDisplayScale(), last);
        QCOMPARE(view.transform().m11(), last);
        in ? view.zoomIn() : view.zoomOut();
        // The step past the limit is refused, and the scale keeps the last step's value.
        QCOMPARE(view.getDisplayScale(), last);
    }

    void setScaleTakesAnyPositiveScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("kept");
        // Scales outside the zoom steps are taken as given. Zero, negative, NaN and infinity leave
        // the default scale of 1.
        QTest::newRow("above the steps") << 72.0 << 72.0;
        QTest::newRow("below the steps") << 0.01 << 0.01;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -2.0 << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }

    void setScaleTakesAnyPositiveScale()
    {
        QFETCH(double, scale);
        QFETCH(double, kept);
        MkGraphicsView view;
        view.setScale(scale);
        // Rejected input must leave both the stored scale and the transform at the default.
        QCOMPARE(view.getDisplayScale(), kept);
        QCOMPARE(view.transform(), QTransform::fromScale(kept, kept));
        // resetSize with the same argument must agree with setScale for every row, the rejected
        // ones included.
        view.resetSize(scale);
        QCOMPARE(view.getDisplayScale(), kept);
        view.zoomIn();  // zooming never sticks
        // Worked: at 0.01 one step gives 0.012. At 72, already past the in-limit, zoomIn leaves
        // 72. Rejected rows sit at 1 and step to 1.2.
        QCOMPARE(view.getDisplayScale(), kept < 20 ? kept * 1.2 : kept);
    }

    void controlWheelZoomsAndThePlainWheelScrolls()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        const QPoint middle = c.view()->viewport()->rect().center();
        // Delta 120 is one wheel notch. With Control it zooms one step, from 1 to 1.2.
        c.mouse.wheel(middle, 120, Qt::ControlModifier);
        QCOMPARE(c.view()->getDisplayScale(), 1.2);
        // A zero delta with Control is expected to step out, taking 1.2 back to 1.0. The notch
        // down that follows gives 1/1.2 ≈ 0.833.
        c.mouse.wheel(middle, 0, Qt::ControlModifier);
        QCOMPARE(c.view()->getDisplayScale(), 1.0);
        c.mouse.wheel(middle, -120, Qt::ControlModifier);
        QCOMPARE(c.view()->getDisplayScale(), 1 / 1.2);

        // The scroll bars are hidden by policy but still track the scroll position, so their value
        // shows that the plain wheel scrolled down while the scale stayed put.
        const int scrolled = c.view()->verticalScrollBar()->value();
        c.mouse.wheel(middle, -120, Qt::NoModifier);
        QCOMPARE(c.view()->getDisplayScale(), 1 / 1.2);
        QVERIFY(c.view()->verticalScrollBar()->value() > scrolled);
    }

    void doubleClickReportsTheItemBelowTheFrame_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("reports");
        QTest::addColumn<bool>("item");
        // The columns are: whether both items start selected (which raises the frame), where to
        // double-click, how many sigOnItemDouble signals to expect, and whether the reported item
        // is a or null.
        QTest::newRow("empty canvas") << false << "empty" << 0 << false;
        QTest::newRow("an item") << false << "item" << 1 << true;
        QTest::newRow("the frame above an item") << true << "item" << 1 << true;
        QTest::newRow("the frame above nothing") << true << "frame" << 0 << false;
        QTest::newRow("a handle above nothing") << true << "handle" << 1 << false;
    }

    void doubleClickReportsTheItemBelowTheFrame()
    {
        QFETCH(bool, selected);
        QFETCH(QString, where);
        QFETCH(int, reports);
        QFETCH(bool, item);
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        MkAbstractGraphicsItem *b = c.addRect(40, 20, {160, 80});
        a->setSelected(selected);
        b->setSelected(selected);
        QSignalSpy spy(c.view(), &MkGraphicsView::sigOnItemDouble);

        // (-200,-200) misses both rectangles and (20,20) lies inside a. (130,70) lies inside the
        // frame around a and b but on neither item. The last case presses the frame's first
        // handle.
        const QPoint at = where == QLatin1String("empty") ? c.at({-200, -200})
                          : where == QLatin1String("item") ? c.at({20, 20})
                          : where == QLatin1String("frame") ? c.at({130, 70})
                                                            : c.handleAt(0);
        c.mouse.doubleClick(at);
        // Over the frame, the view reports the item beneath it. On empty frame area nothing is
        // emitted, while a handle emits once with a null item.
        QCOMPARE(spy.count(), reports);
        if (reports)
            QCOMPARE(spy.first().first().value<MkAbstractGraphicsItem *>(), item ? a : nullptr);
    }

    void rubberBandSelectsAndBringsUpTheFrame()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        MkAbstractGraphicsItem *a = c.addRect(100, 50, {0, 0});
        MkAbstractGraphicsItem *b = c.addRect(40, 20, {160, 80});
        MkAbstractGraphicsItem *outside = c.addRect(20, 20, {300, 200});
        // The drag from (-30,-30) to (250,150) encloses a and b whole but not outside, whose
        // corner sits at (300,200).
        c.mouse.drag(c.at({-30, -30}), c.at({250, 150}));
        QVERIFY(a->isSelected() && b->isSelected());
        QVERIFY(!outside->isSelected());
        QVERIFY(c.frame->isVisible());
        // The frame is the union of the selection: a spans 0..100 × 0..50 and b spans 160..200 ×
        // 80..100, which gives (0,0) to (200,100).
        QCOMPARE(c.frameRect(), QRectF(0, 0, 200, 100));
        // Rubber-band selection must leave c.stack() empty.
        QCOMPARE(c.stack()->count(), 0);
    }

    // A view of a large job paints the screen a band a turn, top first, so
    // that no turn paints the whole job; a grab still gets every pixel.
    void bandsPaintTheScreenATurnEachAndAGrabWhole()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        c.view()->setPaintBands(4);
        QWidget *viewport = c.view()->viewport();
        MkPaintLog log;
        viewport->installEventFilter(&log);

        viewport->repaint();
        // repaint() delivers the first turn's event at once. The other three come from the event
        // loop, so QTRY_COMPARE waits for them.
        QCOMPARE(log.regions.size(), 1);
        QTRY_COMPARE(log.regions.size(), 4);
        // Worked: in a viewport 400 pixels high, band is 101, so the four events must start at
        // rows 0, 101, 202 and 303.
        const int band = viewport->height() / 4 + 1;
        QRegion painted;
        for (int i = 0; i < log.regions.size(); ++i) {
            // Each turn's event holds what is left; its top band is painted.
            QCOMPARE(log.regions.at(i).boundingRect().top(), i * band);
            painted += log.regions.at(i);
        }
        // Together, the events must cover the whole viewport with no gap.
        QCOMPARE(painted, QRegion(viewport->rect()));

        log.regions.clear();
        const QImage whole = viewport->grab().toImage();
        // grab() paints everything in one event and must queue no bands for later turns.
        QCOMPARE(log.regions.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(log.regions.size(), 1);
        c.view()->setPaintBands(1);
        // With one band the grab must match pixel for pixel, so banding changes only when pixels
        // are painted.
        QCOMPARE(viewport->grab().toImage(), whole);
    }

    // Two changes apart are painted as the one rectangle around them, a
    // turn later: under a clip of several rectangles the raster engine
    // draws every item through its slow span path.
    void changesApartArePaintedAsOneRectangle()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        QWidget *viewport = c.view()->viewport();
        MkPaintLog log(viewport);
        const QRect left(10, 10, 20, 20);
        const QRect right(200, 150, 20, 20);
        viewport->update(left);
        viewport->update(right);
        QTRY_COMPARE(log.regions.size(), 2);
        // The first event holds the two rectangles as updated. The second, a turn later, holds
        // their bounding rectangle from (10,10) to (220,170).
        QCOMPARE(log.regions.first(), QRegion(left) + right);
        QCOMPARE(log.regions.last(), QRegion(left.united(right)));
        QCoreApplication::processEvents();
        // No third event follows, so the merged repaint is not put off again.
        QCOMPARE(log.regions.size(), 2);

        // A widget over the viewport leaves that rectangle in pieces: it is
        // painted in pieces then, not put off again.
        QWidget cover(&c.document);
        cover.setAutoFillBackground(true);
        // The cover sits at view point (100,80), 20 pixels square, inside the bounding rectangle
        // of left and right. What is left visible of that rectangle cannot be one rectangle.
        cover.setGeometry(QRect(c.view()->mapTo(&c.document, QPoint(100, 80)), QSize(20, 20)));
        cover.show();
        cover.raise();
        // Processing events lets the cover show and paint before the log is cleared.
        QCoreApplication::processEvents();
        log.regions.clear();
        viewport->update(left);
        viewport->update(right);
        QTRY_COMPARE(log.regions.size(), 2);
        QVERIFY(log.regions.last().rectCount() > 1);
        QCoreApplication::processEvents();
        QCOMPARE(log.regions.size(), 2);
    }

    void backgroundShowsGridOriginAndWorkArea()
    {
        Canvas c;
        QVERIFY(QTest::qWaitForWindowExposed(&c.document));
        // The edges are at x = ±25 and y = ±15; the probes below check them.
        c.view()->setWorkArea(QRect(-25, -15, 50, 30));
        c.view()->viewport()->update();
        const QImage image = c.view()->viewport()->grab().toImage();
        // mm is pixels per millimetre from MkCoord, so k * mm turns millimetres into scene units
        // for c.at.
        const double mm = MkCoord::getInstance()->mm2pix(1);
        const QPoint origin = c.at({0, 0});
        const QColor black(Qt::black);
        const QColor grid(218, 218, 218);
        const QColor paper = image.pixelColor(origin + QPoint(int(5 * mm), int(5 * mm)));
        QVERIFY(paper != grid && paper != black);

        // The axes through the origin.
        QCOMPARE(image.pixelColor(origin + QPoint(0, int(8 * mm))), black);
        QCOMPARE(image.pixelColor(origin + QPoint(int(-8 * mm), 0)), black);
        // A grid line every 10 mm on both sides of the origin, one pixel wide.
        const int y = c.at({0, 5 * mm}).y();
        for (int k : {-30, -10, 10, 30, 60}) {
            const int x = c.at({k * mm, 0}).x();
            QVERIFY2(near(image, {x, y}, grid), qPrintable(QString::number(k)));
            // near() allows a pixel either way, and paper at ±3 pixels bounds how wide the line
            // may be.
            QCOMPARE(image.pixelColor(x + 3, y), paper);
            QCOMPARE(image.pixelColor(x - 3, y), paper);
        }
        // The work area's edges, in millimetres.
        QVERIFY(near(image, c.at({25 * mm, 5 * mm}), black));
        QVERIFY(near(image, c.at({-25 * mm, 5 * mm}), black));
        QVERIFY(near(image, c.at({5 * mm, 15 * mm}), black));
        QVERIFY(near(image, c.at({5 * mm, -15 * mm}), black));
        // 18 mm is 3 mm past the bottom edge at 15 mm, where paper must show again.
        QCOMPARE(image.pixelColor(c.at({5 * mm, 18 * mm})), paper);

        // The grid stays a hairline when zoomed in.
        c.view()->setScale(4);
        c.view()->centerOn(0, 0);
        const QImage zoomed = c.view()->viewport()->grab().toImage();
        const QPoint o = c.at({0, 0});
        const int x = c.at({10 * mm, 0}).x();
        // The probe is 20 viewport pixels below the origin, which keeps it off the horizontal
        // axis.
        QVERIFY(near(zoomed, {x, o.y() + 20}, grid));
        QCOMPARE(zoomed.pixelColor(x + 3, o.y() + 20), paper);
        QCOMPARE(zoomed.pixelColor(x - 3, o.y() + 20), paper);
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot in turn.
QTEST_MAIN(tst_MkGraphicsView)
#include "tst_MkGraphicsView.moc"
