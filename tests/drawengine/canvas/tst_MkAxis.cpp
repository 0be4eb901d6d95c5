/*
 * Tests the horizontal and vertical rulers by rendering each one to an image and reading its dark
 * pixels back. crossings finds the ticks that cross a row or column at a given depth, and inkSpan
 * finds label ink in the band from depth 0 to 8. Each test sets unit, offset, length and scale on
 * a fresh ruler before grabbing it, so the image shows exactly those settings. The checks cover
 * the step rule, how offset and length convert to units, where labels go and when they are
 * dropped, values the ruler must refuse, and rulers fed by a live view lining up with its origin.
 */
#include "CanvasFixture.h"
#include "MkScreenshot.h"
#include "MkHorizontalAxis.h"
#include "MkTestItemFactories.h"
#include "MkVerticalAxis.h"

#include <QGridLayout>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// NaN and infinity feed the rows that test tickStep and the setters with values that cannot be
// drawn.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

bool dark(const QImage &image, int x, int y)
{
    // A pixel counts as ink only when its grey level is below the midpoint 128, so pale
    // anti-aliased edges are not counted.
    return qGray(image.pixel(x, y)) < 128;
}

// The positions along the ruler where a line crosses the row (horizontal
// ruler) or column (vertical ruler) at depth.
QList<int> crossings(const QImage &image, bool horizontal, int depth)
{
    // The positions are appended in increasing order, so a test can compare the result directly
    // with a list it built in ascending order.
    QList<int> found;
    const int length = horizontal ? image.width() : image.height();
    // On a horizontal ruler depth is the row and positions run along x. On a vertical ruler the
    // two swap.
    for (int at = 0; at < length; ++at) {
        if (horizontal ? dark(image, at, depth) : dark(image, depth, at))
            found << at;
    }
    return found;
}

// The span along the ruler of the ink in the label band (depth 0 to 8)
// between from and to; empty when there is none.
QPair<int, int> inkSpan(const QImage &image, bool horizontal, int from, int to)
{
    // (-1, -1) means no ink was found. Callers test first >= 0 before using the span.
    QPair<int, int> span(-1, -1);
    // from is clamped to 0, and the end is bounded both by to and by the image length, so a window
    // that spills past either end of the ruler stays inside the image.
    for (int at = qMax(0, from); at <= to && at < (horizontal ? image.width() : image.height()); ++at) {
        for (int depth = 0; depth <= 8; ++depth) {
            if (horizontal ? dark(image, at, depth) : dark(image, depth, at)) {
                if (span.first < 0)
                    span.first = at;
                span.second = at;
            }
        }
    }
    return span;
}

QImage render(QWidget &ruler)
{
    // grab() renders the widget at its current size even when it is not shown, so the tests can
    // resize a bare ruler and read it at once.
    return ruler.grab().toImage();
}
}

class tst_MkAxis : public QObject
{
    Q_OBJECT

private slots:
    // Each expected step is the smallest of 1, 2, 2.5 or 5 times a power of ten that is at least
    // the value. For example 2.4 gives 2.5 and 7 gives 10. Negative, zero, NaN and infinite values
    // all expect 1.
    void tickStepIsOneTwoTwoAndAHalfOrFive_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::newRow("0.3") << 0.3 << 0.5;
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("1.2") << 1.2 << 2.0;
        QTest::newRow("2.4") << 2.4 << 2.5;
        QTest::newRow("7") << 7.0 << 10.0;
        QTest::newRow("12") << 12.0 << 20.0;
        QTest::newRow("0.04") << 0.04 << 0.05;
        QTest::newRow("-5") << -5.0 << 1.0;
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("not a number") << notANumber << 1.0;
        QTest::newRow("infinite") << infinite << 1.0;
    }

    void tickStepIsOneTwoTwoAndAHalfOrFive()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QCOMPARE(tickStep(value), step);
    }

    void aRulerStartsAtOneMillimetre()
    {
        MkHorizontalAxis ruler;
        // By default one unit is one millimetre in pixels, at scale 1, with no offset and no
        // length.
        QCOMPARE(ruler.getUnit(), MkCoord::getInstance()->mm2pix(1));
        QCOMPARE(ruler.getAxisScale(), 1.0);
        QCOMPARE(ruler.getOffset(), 0.0);
        QCOMPARE(ruler.getLength(), 0.0);
        ruler.setUnit(5);
        ruler.setOffset(50);
        ruler.setLength(300);
        // The getters return the set pixel values divided by the unit: 50 / 5 = 10 and 300 / 5 =
        // 60.
        QCOMPARE(ruler.getOffset(), 10.0);  // pixels to millimetres
        QCOMPARE(ruler.getLength(), 60.0);
    }

    void rulersTickEveryHalfMillimetreAtScale1_2_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("horizontal") << true;
        QTest::newRow("vertical") << false;
    }

    // At scale 1.2 the step is 2: a tick every 0.5 mm, 0.6 unit pixels apart,
    // and a label every tenth tick: 0, 5, 10, ... (upwards: 0, -5, -10, ...).
    void rulersTickEveryHalfMillimetreAtScale1_2()
    {
        QFETCH(bool, horizontal);
        MkHorizontalAxis top;
        MkVerticalAxis side;
        MkAbstractAxis &ruler = horizontal ? static_cast<MkAbstractAxis &>(top) : side;
        // The ruler is 30 px deep across its axis and 400 px long along it.
        horizontal ? ruler.resize(400, 30) : ruler.resize(30, 400);
        // The unit is read before scaling, because the expected tick spacing below is a multiple
        // of it.
        const double unit = ruler.getUnit();
        ruler.setAxisScale(1.2);
        ruler.setLength(400);
        const QImage image = render(ruler);

        QList<int> ticks, labelled;
        // Tick i is expected at int(i * unit * 0.6), and every tenth tick carries a label. For
        // example tick 10 lands at int(6 * unit). The loop stops at the first tick beyond 400 px.
        for (int i = 0; i * unit * 0.6 <= 400; ++i) {
            ticks << int(i * unit * 0.6);
            if (i % 10 == 0)
                labelled << int(i * unit * 0.6);
        }
        // Short ticks reach depth 20 but not depth 12, so row 12 finds only the long, labelled
        // ticks.
        QCOMPARE(crossings(image, horizontal, 20), ticks);     // every tick
        QCOMPARE(crossings(image, horizontal, 12), labelled);  // the long ones

        const QFontMetrics metrics(ruler.font());
        // A label that would touch the one before it is left out.
        int drawnEnd = std::numeric_limits<int>::min();
        for (int n = 0; n < labelled.size(); ++n) {
            const int at = labelled[n];
            // Label n reads 5n on the horizontal ruler and -5n on the vertical one, because values
            // there count upwards.
            const QString label = QString::number(horizontal ? 5 * n : -5 * n);
            const int width = metrics.horizontalAdvance(label);
            // This repeats the rule the ruler is expected to follow: a label whose left half
            // reaches the previous drawn label's end is skipped and does not move drawnEnd.
            if (at - width / 2 <= drawnEnd)
                continue;
            drawnEnd = at + width / 2;
            // Centred on its tick and as long as its text along the ruler
            // (unless cut by an end of the ruler).
            const QPair<int, int> ink = inkSpan(image, horizontal, at - width / 2 - 1, at + width / 2 + 1);
            QVERIFY2(ink.first >= 0, qPrintable(label));
            // Only labels lying wholly inside 0 to 400 are checked for a centre within 2 px of the
            // tick and for a length of at least width - 6.
            if (at - width / 2 > 0 && at + width / 2 < 400) {
                QVERIFY2(qAbs((ink.first + ink.second) / 2 - at) <= 2, qPrintable(label));
                QVERIFY2(ink.second - ink.first >= width - 6, qPrintable(label));
            }
        }
    }

    void labelsNeverRunIntoEachOther_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("horizontal") << true;
        QTest::newRow("vertical") << false;
    }

    // Long labels 20 px apart: every other one is left out, and the ones
    // drawn keep a gap between them.
    void labelsNeverRunIntoEachOther()
    {
        QFETCH(bool, horizontal);
        MkHorizontalAxis top;
        MkVerticalAxis side;
        MkAbstractAxis &ruler = horizontal ? static_cast<MkAbstractAxis &>(top) : side;
        horizontal ? ruler.resize(400, 30) : ruler.resize(30, 400);
        // With unit 2 and scale 1 the step is 1, so ticks are 2 px apart and labels fall every
        // tenth tick, 20 px apart.
        ruler.setUnit(2);
        // An offset of -2000 px is -1000 units, so the labels are five characters long and wider
        // than 20 px.
        ruler.setOffset(-1000 * 2);
        ruler.setLength(400);
        const QImage image = render(ruler);
        QList<QPair<int, int>> runs;
        // Each column with any ink in depths 0 to 8 either extends the last run, when it directly
        // follows it, or starts a new run.
        for (int at = 0; at < 400; ++at) {
            bool ink = false;
            for (int depth = 0; depth <= 8 && !ink; ++depth)
                ink = horizontal ? dark(image, at, depth) : dark(image, depth, at);
            if (!ink)
                continue;
            if (!runs.isEmpty() && runs.last().second >= at - 1)
                runs.last().second = at;
            else
                runs << qMakePair(at, at);
        }
        // At least three labels must be drawn, so the gap check below has pairs to compare.
        QVERIFY(runs.size() >= 3);
        // No run may be wider than the widest label text plus 2 px, which would happen if two
        // labels merged into one run.
        const int widest = QFontMetrics(ruler.font()).horizontalAdvance(QStringLiteral("-1000"));
        for (int i = 1; i < runs.size(); ++i)
            QVERIFY2(runs[i].first - runs[i - 1].second > 2, qPrintable(QString::number(runs[i].first)));
        for (const auto &run : runs)
            QVERIFY(run.second - run.first <= widest + 2);
    }

    void rulersFollowTheOffset()
    {
        MkHorizontalAxis ruler;
        ruler.resize(400, 30);
        const double unit = ruler.getUnit();
        ruler.setLength(400);
        ruler.setOffset(25 * unit);  // the view starts at 25 mm
        const QImage image = render(ruler);
        // Ticks every millimetre at scale 1, the first label (30) 5 mm in.
        QCOMPARE(crossings(image, true, 12).first(), int(30 * unit - 25 * unit));
        // 25 mm is itself a tick at step 1, so the first short crossing is at pixel 0.
        QCOMPARE(crossings(image, true, 20).first(), 0);
    }

    void inputsThatCannotBeDrawnAreIgnored_data()
    {
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ticks");
        // A unit of 0 means the default unit is kept. ticks -1 accepts any count from 1 to 400,
        // and any other value must match exactly. For example, a unit of 1e-300 with offset 5 puts
        // the start beyond counting and expects no ticks at all.
        QTest::newRow("offset not a number") << 0.0 << notANumber << 400.0 << 1.0 << -1;
        QTest::newRow("infinite length") << 0.0 << 0.0 << infinite << 1.0 << -1;
        QTest::newRow("scale not a number") << 0.0 << 0.0 << 400.0 << notANumber << -1;
        QTest::newRow("infinite unit") << infinite << 0.0 << 400.0 << 1.0 << -1;
        QTest::newRow("offset beyond counting") << 1e-300 << 5.0 << 400.0 << 1.0 << 0;
        QTest::newRow("length far beyond the ruler") << 0.0 << 0.0 << 1e15 << 1.0 << -1;
        QTest::newRow("tiny scale") << 0.0 << 0.0 << 400.0 << 1e-300 << -1;
        QTest::newRow("negative scale") << 0.0 << 0.0 << 400.0 << -2.0 << 0;
        QTest::newRow("ticks closer than pixels") << 0.001 << 0.0 << 0.4 << 1.0 << 0;
    }

    // Each renders at once; the ruler keeps what it had for a value it
    // cannot draw.
    void inputsThatCannotBeDrawnAreIgnored()
    {
        QFETCH(double, unit);
        QFETCH(double, offset);
        QFETCH(double, length);
        QFETCH(double, scale);
        QFETCH(int, ticks);
        MkHorizontalAxis ruler;
        ruler.resize(400, 30);
        // A valid length is set first, so a rejected length later still leaves 400 to draw with.
        ruler.setLength(400);
        if (unit != 0)
            ruler.setUnit(unit);
        ruler.setOffset(offset);
        ruler.setLength(length);
        ruler.setAxisScale(scale);
        // Every getter must stay finite after the bad input, because a refused value keeps the
        // previous one.
        for (double value : {ruler.getUnit(), ruler.getOffset(), ruler.getLength(), ruler.getAxisScale()})
            QVERIFY(qIsFinite(value));
        const QImage image = render(ruler);
        // Row 29 is the far edge of the 30 px ruler, where the base line is expected even when no
        // ticks are drawn.
        QVERIFY(dark(image, 200, 29));  // the base line
        const int drawn = crossings(image, true, 20).size();
        if (ticks >= 0)
            QCOMPARE(drawn, ticks);
        else
            QVERIFY(drawn > 0 && drawn <= 400);
    }

    void rulersBesideAView()
    {
        registerEngineItemFactories();
        // host is declared before c, so it is destroyed after the canvas whose document it holds
        // in its layout.
        QWidget host;  // outlives the document it holds
        Canvas c;
        c.addRect(100, 50, {-50, -25});
        c.addText(QStringLiteral("Z540"), {0, 60});
        auto *layout = new QGridLayout(&host);
        // With zero spacing and zero margins, the top ruler shares the document's columns and the
        // side ruler shares its rows. Cell (0, 0) stays empty.
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *top = new MkHorizontalAxis(&host);
        auto *side = new MkVerticalAxis(&host);
        top->setFixedHeight(30);
        side->setFixedWidth(30);
        layout->addWidget(top, 0, 1);
        layout->addWidget(side, 1, 0);
        layout->addWidget(&c.document, 1, 1);
        host.resize(830, 630);
        host.show();
        // The window must be exposed before the viewport's width and height are read and points
        // are mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        c.view()->setScale(1.2);
        c.view()->centerOn(40, 20);

        // The host feeds them the view's scroll position, size and scale.
        const double scale = c.view()->getDisplayScale();
        // The scene point at the viewport's top-left corner, times the display scale, gives each
        // ruler its offset in pixels.
        const QPointF corner = c.view()->mapToScene(0, 0);
        top->setAxisScale(scale);
        top->setLength(c.view()->viewport()->width());
        top->setOffset(corner.x() * scale);
        side->setAxisScale(scale);
        side->setLength(c.view()->viewport()->height());
        side->setOffset(corner.y() * scale);
        QVERIFY(MkScreenshot::save(&host, QStringLiteral("canvas-rulers")));

        // The long tick of 0 on each ruler lines up with the view's origin.
        const QPoint origin = c.at({0, 0});
        const QList<int> topLong = crossings(render(*top), true, 12);
        const QList<int> sideLong = crossings(render(*side), false, 12);
        QVERIFY(std::any_of(topLong.begin(), topLong.end(), [&](int x) { return qAbs(x - origin.x()) <= 1; }));
        QVERIFY(std::any_of(sideLong.begin(), sideLong.end(), [&](int y) { return qAbs(y - origin.y()) <= 1; }));
    }
};

QTEST_MAIN(tst_MkAxis)
#include "tst_MkAxis.moc"
