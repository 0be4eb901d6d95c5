/*
 * Checks MkHatchFill, which lays parallel rows at a spacing and angle over a list of closed
 * outlines. Line mode returns separate row segments whose direction alternates, while ULine mode
 * also joins consecutive rows with runs along the outline. scanLines returns horizontal rows at
 * multiples of the spacing, and MkRectShape turns its own spacing into fill lines through these
 * calls. The helpers predict where rows start, compare lines within a tolerance and test whether a
 * point lies on an outline edge, so expected geometry can be built by hand and checked.
 */
#include "MkCoord.h"
#include "MkHatchFill.h"
#include "MkRectShape.h"

#include <QFontDatabase>
#include <QtTest>

#include <cmath>

namespace {

bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    // Both coordinates must be within tolerance; the default of 1e-9 allows only rounding error.
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

QString describe(const QVector<QLineF> &lines)
{
    QStringList parts;
    for (const QLineF &l : lines)
        parts << QStringLiteral("(%1,%2)->(%3,%4)").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
    return parts.join(QLatin1Char(' '));
}

void compareLines(const QVector<QLineF> &actual, const QVector<QLineF> &expected)
{
    // On failure the message lists every actual line, so a wrong count shows what was produced.
    QVERIFY2(actual.size() == expected.size(), qPrintable(describe(actual)));
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(near(actual.at(i).p1(), expected.at(i).p1()) && near(actual.at(i).p2(), expected.at(i).p2()),
                 qPrintable(QStringLiteral("line %1: ").arg(i) + describe(actual)));
    }
}

QPolygonF closedRect(double x, double y, double w, double h)
{
    // The first point is repeated at the end, giving five points, so every side, including the
    // last, is an edge between consecutive points.
    return QPolygonF() << QPointF(x, y) << QPointF(x + w, y) << QPointF(x + w, y + h)
                       << QPointF(x, y + h) << QPointF(x, y);
}

// y of the first row and the end of the rows, as the filler lays them out
// for the bounds of a polygon at angle 0.
double firstRowY(const QRectF &bounds)
{
    // Worked example for the 46.632 square: m = 46.632, side = 65.948, centre y = 23.316, so the
    // first row is at 23.316 - 32.974 - 10 = -19.658.
    const double m = qMax(bounds.width(), bounds.height());
    const double side = std::sqrt(2.0 * m * m);
    return bounds.center().y() - side / 2 - 10;
}

bool onBoundary(const QPolygonF &polygon, const QPointF &p)
{
    // Edges run between consecutive points, so the polygon must already be closed, as closedRect
    // makes it.
    for (int i = 1; i < polygon.size(); ++i) {
        const QLineF edge(polygon.at(i - 1), polygon.at(i));
        const QLineF toP(edge.p1(), p);
        // The cross product divided by the edge length is the point's distance from the edge's
        // line; the 1e-12 floor avoids dividing by zero on a repeated point.
        const double cross = (edge.dx() * toP.dy() - edge.dy() * toP.dx()) / qMax(edge.length(), 1e-12);
        // t is the point's position along the edge, 0 at p1 and 1 at p2, so a point on the line
        // past either end is rejected.
        const double t = QPointF::dotProduct(p - edge.p1(), edge.p2() - edge.p1())
                / qMax(edge.length() * edge.length(), 1e-12);
        if (qAbs(cross) < 1e-6 && t >= -1e-9 && t <= 1 + 1e-9)
            return true;
    }
    return false;
}

// A concrete shape with no drawing that makes the protected getPath and setFillLines public, so a
// test can seed fill lines on an empty path.
class TestShape : public MkShapeBase
{
public:
    void paint() override {}
    using MkShapeBase::getPath;
    using MkShapeBase::setFillLines;
};

} // namespace

class tst_MkHatchFill : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every test function, so the MkCoord instance that getInstance hands out is
        // released between tests.
        MkCoord::release();
    }

    // The square of the worked example, 46.632 px a side, spacing 10, angle 0.
    void lineModeSerpentineRows()
    {
        const double s = 46.632;
        const QVector<QLineF> lines = MkHatchFill::hatch({ closedRect(0, 0, s, s) }, FillType::Line, 10, 0);
        // Nine rows at -19.658 + 10k; rows 2 to 6 cross, even rows run left to right.
        double y = firstRowY(QRectF(0, 0, s, s));
        QVERIFY(qAbs(y - -19.658) < 1e-3);
        QVector<QLineF> expected;
        // Rows run at -19.658 + 10k for k = 0..8; only k = 2..6 (0.342 to 40.342) fall inside the
        // 46.632 square, and even k runs left to right.
        for (int k = 0; k < 9; ++k, y += 10) {
            if (k < 2 || k > 6)
                continue;
            expected << (k % 2 == 0 ? QLineF(0, y, s, y) : QLineF(s, y, 0, y));
        }
        QVERIFY(qAbs(expected.first().y1() - 0.342) < 1e-3);
        QVERIFY(qAbs(expected.last().y1() - 40.342) < 1e-3);
        compareLines(lines, expected);
    }

    void ulineModeJoinsRowsAlongTheSides()
    {
        const double s = 46.632;
        const QVector<QLineF> lines = MkHatchFill::hatch({ closedRect(0, 0, s, s) }, FillType::ULine, 10, 0);
        // Adding two steps gives the first crossing row, at 0.342.
        const double y0 = firstRowY(QRectF(0, 0, s, s)) + 20;
        QVector<QLineF> expected;
        double y = y0;
        for (int row = 0; row < 5; ++row, y += 10) {
            const bool forward = row % 2 == 0;
            expected << (forward ? QLineF(0, y, s, y) : QLineF(s, y, 0, y));
            if (row < 4) {
                const double x = forward ? s : 0;
                // After a forward row the run goes down the right side (x = s), after a backward
                // row down the left side, ten units to the next row; the last row has no run.
                expected << QLineF(x, y, x, y + 10);
            }
        }
        compareLines(lines, expected);
    }

    // The run passes a step of the outline that no row crosses.
    void ulineRunWalksAlongTheOutline()
    {
        // An L shape with its notch at the top left: x runs 20..80 above y = 20 and 0..80 below
        // it.
        const QPolygonF shape = QPolygonF() << QPointF(20, 0) << QPointF(80, 0) << QPointF(80, 40)
                                            << QPointF(0, 40) << QPointF(0, 20) << QPointF(20, 20)
                                            << QPointF(20, 0);
        double y = firstRowY(shape.boundingRect());
        QVector<double> rows;
        // Bounds of 80 by 40 put the first row at 20 - 56.569 - 10 = -46.569; keeping rows with y
        // > 0 gives 3.431, 13.431, 23.431 and 33.431.
        for (; rows.size() < 4; y += 10) {
            if (y > 0)
                rows << y;
        }
        // Below rows[1] the run goes down x = 20 to the step at y = 20, left along the step to (0,
        // 20) and then down to rows[2], so the join never leaves the outline.
        const QVector<QLineF> expected = {
            QLineF(20, rows[0], 80, rows[0]), QLineF(80, rows[0], 80, rows[1]),
            QLineF(80, rows[1], 20, rows[1]),
            QLineF(20, rows[1], 20, 20), QLineF(0, 20, 20, 20), QLineF(0, 20, 0, rows[2]),
            QLineF(0, rows[2], 80, rows[2]), QLineF(80, rows[2], 80, rows[3]),
            QLineF(80, rows[3], 0, rows[3])
        };
        compareLines(MkHatchFill::hatch({ shape }, FillType::ULine, 10, 0), expected);
    }

    void angleIsFoldedOnce_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("folded");
        QTest::newRow("135") << 135.0 << -45.0;
        QTest::newRow("360") << 360.0 << 0.0;
        QTest::newRow("-100") << -100.0 << 80.0;
        QTest::newRow("180") << 180.0 << 0.0;
        QTest::newRow("45") << 45.0 << 45.0;
    }

    void angleIsFoldedOnce()
    {
        QFETCH(double, angle);
        QFETCH(double, folded);
        // Rows are unchanged by a half turn, so the folded angle must give the same lines as the
        // one passed in.
        QCOMPARE(MkHatchFill::normalizeAngle(angle), folded);
        const QList<QPolygonF> square = { closedRect(0, 0, 50, 30) };
        compareLines(MkHatchFill::hatch(square, FillType::Line, 3, angle),
                     MkHatchFill::hatch(square, FillType::Line, 3, folded));
    }

    void rowsFollowTheAngle()
    {
        const QVector<QLineF> lines = MkHatchFill::hatch({ closedRect(0, 0, 50, 50) }, FillType::Line, 5, 45);
        QVERIFY(!lines.isEmpty());
        for (const QLineF &line : lines) {
            // Rows turn clockwise on screen (y down): 45 degrees run down-right.
            if (line.length() > 1e-6)
                QVERIFY2(qAbs(qAbs(line.dx()) - qAbs(line.dy())) < 1e-6 && line.dx() * line.dy() > 0,
                         qPrintable(describe({ line })));
        }
        // Rotating (10, 0) by 90 degrees about the origin gives (0, 10), a clockwise turn when y
        // points down.
        const QPointF rotated = MkHatchFill::rotate(QPointF(10, 0), QPointF(0, 0), 90);
        QVERIFY(near(rotated, QPointF(0, 10), 1e-8));
        QCOMPARE(MkHatchFill::rotate(QPointF(3, 4), QPointF(1, 1), 360), QPointF(3, 4));
    }

    void rowTouchingAVertexGivesAZeroLengthLine()
    {
        const QPolygonF diamond = QPolygonF() << QPointF(0, 50) << QPointF(50, 0) << QPointF(100, 50)
                                              << QPointF(50, 100) << QPointF(0, 50);
        // A spacing that puts the second row exactly through the top vertex.
        const double spacing = -firstRowY(diamond.boundingRect());
        const QVector<QLineF> lines = MkHatchFill::hatch({ diamond }, FillType::Line, spacing, 0);
        QVERIFY2(lines.size() == 4, qPrintable(describe(lines)));
        QCOMPARE(lines.first().p1(), QPointF(50, 0));
        QCOMPARE(lines.first().p2(), QPointF(50, 0));
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY(lines.at(i).length() > 1);
    }

    void ringRowsSkipTheHole()
    {
        const QPolygonF outer = closedRect(0, 0, 100, 100);
        const QPolygonF inner = closedRect(30, 30, 40, 40);
        // The first row is at -30.711, so with spacing 7 six rows (32.289 to 67.289) lie strictly
        // between 30 and 70 and each is split by the hole.
        const QVector<QLineF> lines = MkHatchFill::hatch({ outer, inner }, FillType::Line, 7, 0);
        int throughHole = 0;
        for (const QLineF &line : lines) {
            if (line.y1() > 30 && line.y1() < 70)
                ++throughHole;
            const QPointF mid = line.center();
            // No segment's midpoint may lie in the hole, except for zero-length lines touching a
            // corner.
            QVERIFY2(!QRectF(30, 30, 40, 40).contains(mid) || line.length() < 1e-9,
                     qPrintable(describe({ line })));
        }
        // Rows across the hole give two lines each.
        QCOMPARE(throughHole, 2 * 6);
    }

    void ringRunsNeverJumpBetweenPolygons()
    {
        const QPolygonF outer = closedRect(0, 0, 100, 100);
        const QPolygonF inner = closedRect(30, 30, 40, 40);
        const QVector<QLineF> lines = MkHatchFill::hatch({ outer, inner }, FillType::ULine, 7, 0);
        QVERIFY(!lines.isEmpty());
        for (const QLineF &line : lines) {
            // Only the non-horizontal joins need checking; each must lie on one outline at both
            // ends and at its middle.
            if (qAbs(line.dy()) < 1e-12)
                continue;   // hatch rows (and horizontal sides) are fine
            const bool alongOuter = onBoundary(outer, line.p1()) && onBoundary(outer, line.p2())
                    && onBoundary(outer, line.center());
            const bool alongInner = onBoundary(inner, line.p1()) && onBoundary(inner, line.p2())
                    && onBoundary(inner, line.center());
            QVERIFY2(alongOuter || alongInner, qPrintable(describe({ line })));
        }
    }

    // A letter with counters: every hatch line lies inside the glyph.
    void letterWithCounters()
    {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QVERIFY(id >= 0);
        QFont font(QFontDatabase::applicationFontFamilies(id).first());
        font.setPixelSize(200);
        QPainterPath glyph;
        glyph.addText(0, 0, font, QStringLiteral("B"));
        const QList<QPolygonF> polygons = glyph.toSubpathPolygons();
        // A "B" yields three subpaths: the outer outline and its two counters.
        QCOMPARE(polygons.size(), 3);   // outline and two counters

        QPainterPath area;
        // With odd-even filling the counters count as outside, matching the area the hatch should
        // cover.
        area.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF &p : polygons)
            area.addPolygon(p);

        for (FillType type : { FillType::Line, FillType::ULine }) {
            const QVector<QLineF> lines = MkHatchFill::hatch(polygons, type, 4, 30);
            QVERIFY(lines.size() > 20);
            for (const QLineF &line : lines) {
                // Pieces shorter than half a pixel are skipped, as rows touching a vertex can give
                // near-zero lines.
                if (line.length() < 0.5)
                    continue;
                // Hatch segments run inside; run pieces follow one outline.
                bool alongOutline = false;
                for (const QPolygonF &p : polygons) {
                    alongOutline = alongOutline || (onBoundary(p, line.p1()) && onBoundary(p, line.p2())
                                                    && onBoundary(p, line.center()));
                }
                QVERIFY2(area.contains(line.center()) || alongOutline, qPrintable(describe({ line })));
            }
        }
    }

    void spacingThatIsNotUsableGivesNoLines_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -2.0;
        QTest::newRow("infinite") << qInf();
        QTest::newRow("NaN") << qQNaN();
        QTest::newRow("far too small") << 1e-9;
    }

    void spacingThatIsNotUsableGivesNoLines()
    {
        QFETCH(double, spacing);
        const QList<QPolygonF> square = { closedRect(0, 0, 50, 50) };
        // Only a usable spacing too fine for the outline is declined, with a reason.
        const bool declines = spacing > 0 && qIsFinite(spacing);
        if (declines) {
            // Each of the three calls below logs one warning matching "too fine".
            for (int i = 0; i < 3; ++i)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too fine")));
        }
        // Starting from "stale" shows every call writes the reason, leaving it empty when the
        // spacing is refused without one.
        QString why = QStringLiteral("stale");
        QVERIFY(MkHatchFill::hatch(square, FillType::Line, spacing, 0, &why).isEmpty());
        QCOMPARE(why.isEmpty(), !declines);
        QVERIFY(MkHatchFill::hatch(square, FillType::ULine, spacing, 10, &why).isEmpty());
        QCOMPARE(why.isEmpty(), !declines);
        QVERIFY(MkHatchFill::scanLines(square, spacing, &why).isEmpty());
        QCOMPARE(why.isEmpty(), !declines);
    }

    void otherFillTypesAndEmptyOutlinesGiveNoLines()
    {
        // FillType::None gives no lines even for a valid outline, and no outlines give none in
        // either mode.
        QVERIFY(MkHatchFill::hatch({ closedRect(0, 0, 50, 50) }, FillType::None, 5, 0).isEmpty());
        QVERIFY(MkHatchFill::hatch({}, FillType::Line, 5, 0).isEmpty());
        QVERIFY(MkHatchFill::scanLines({}, 5).isEmpty());
    }

    void shapeFillUsesTheSpacingInPixels()
    {
        MkRectShape rect;
        MkFillParam param;
        param.fillType = int(FillType::Line);
        // The spacing is held in millimetres; the shape converts it with mm2pix(1) before hatching
        // its path at angle 0.
        param.spac = 1;
        rect.setFillParam(param);
        rect.paint();
        const QVector<QLineF> expected = MkHatchFill::hatch(rect.getLines().toSubpathPolygons(),
                                                            FillType::Line,
                                                            MkCoord::getInstance()->mm2pix(1), 0);
        QVERIFY(expected.size() >= 9);
        // The shape's fill must match a direct hatch of its path exactly, so no other step alters
        // the lines.
        QCOMPARE(rect.getFillLines(), expected);
    }

    void scanLineRowsInTransformedMillimetres()
    {
        MkRectShape rect;
        MkFillParam param;
        param.spac = 1;
        rect.setFillParam(param);
        // With the rectangle shifted 5 along x, fillLine gives ten rows at y = 1..10 running from
        // x = 5 to 15, so rows follow the transformed outline in millimetres.
        rect.setTransformParam(QTransform::fromTranslate(5, 0));
        rect.fillLine();
        const QVector<QLineF> lines = rect.getFillLines();
        QCOMPARE(lines.size(), 10);
        for (int r = 0; r < lines.size(); ++r) {
            QCOMPARE(lines.at(r).p1(), QPointF(5, r + 1));
            QCOMPARE(lines.at(r).p2(), QPointF(15, r + 1));
        }
    }

    void scanLineRingGivesTwoLinesPerHoleRow()
    {
        // Rows fall at 10, 20 .. 100, the bottom edge included; rows 30 to 70 are split in two by
        // the hole, giving 10 + 5 lines.
        const QVector<QLineF> lines = MkHatchFill::scanLines({ closedRect(0, 0, 100, 100),
                                                              closedRect(30, 30, 40, 40) }, 10);
        // Rows at 10 .. 100; rows 30 to 70 meet the hole's sides.
        QCOMPARE(lines.size(), 10 + 5);
        QCOMPARE(lines.at(0), QLineF(0, 10, 100, 10));
        // Index 4 is row 40's first half: rows 10 and 20 take indices 0 and 1, and split row 30
        // takes 2 and 3.
        QCOMPARE(lines.at(4), QLineF(0, 40, 30, 40));
        QCOMPARE(lines.at(5), QLineF(70, 40, 100, 40));
        QCOMPARE(lines.last(), QLineF(0, 100, 100, 100));
    }

    void scanLineOnAnEmptyPathKeepsTheOldLines()
    {
        TestShape shape;
        shape.setFillLines({ QLineF(0, 0, 1, 1) });
        // The shape has no path, so fillLine must leave the seeded line in place rather than clear
        // it.
        shape.fillLine();
        QCOMPARE(shape.getFillLines().size(), 1);
    }
};

QTEST_MAIN(tst_MkHatchFill)
#include "tst_MkHatchFill.moc"
