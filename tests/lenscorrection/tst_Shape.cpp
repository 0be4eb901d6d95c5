/*
 * Checks Shape's field-test figure and its line rasteriser. addShape turns a field rectangle and a
 * scale into polygons: the frame, a vertical and a horizontal line through the centre, then the
 * outlines of the "Y+" and "X+" labels. A zero scale gives none. addGridShape, LineToPoint and
 * PathToPoint instead store integer points that getPoints returns, and PathToPoint replaces what
 * was stored. The font lookups need the QGuiApplication that QTEST_MAIN creates.
 */
#include "Shape.h"

#include <QFontInfo>
#include <QtTest>

#include <limits>

// The field-test figure and the line rasteriser.
class tst_Shape : public QObject
{
    Q_OBJECT

    static QPolygonF polygon(std::initializer_list<QPointF> points)
    {
        return QPolygonF(QVector<QPointF>(points));
    }

    static QRectF boundsOf(const QList<QPolygonF> &polygons)
    {
        QRectF bounds;
        for (const QPolygonF &polygon : polygons)
            bounds = bounds.united(polygon.boundingRect());
        return bounds;
    }

private slots:
    void theFrameAndCrossKeepTheGivenSize()
    {
        Shape shape;
        const QList<QPolygonF> figure = shape.addShape(QRectF(-950, -950, 1900, 1900), 475);
        QVERIFY(figure.size() > 3);
        QCOMPARE(figure[0], polygon({{-950, -950}, {950, -950}, {950, 950}, {-950, 950}, {-950, -950}}));
        QCOMPARE(figure[1], polygon({{0, -950}, {0, 950}}));
        QCOMPARE(figure[2], polygon({{-950, 0}, {950, 0}}));
    }

    void anOffCentreFieldCrossesThroughItsCentre()
    {
        Shape shape;
        const QList<QPolygonF> figure = shape.addShape(QRectF(1000, 2000, 4000, 2000), 100);
        QCOMPARE(figure[0].boundingRect(), QRectF(1000, 2000, 4000, 2000));
        QCOMPARE(figure[1], polygon({{3000, 2000}, {3000, 4000}}));
        QCOMPARE(figure[2], polygon({{1000, 3000}, {5000, 3000}}));
    }

    // Labels 3 points high, 5 scale steps in from the top edge ("Y+", left
    // of the vertical line) and from the right edge ("X+", above the
    // horizontal line); "Y+" comes first.
    void theAxisLabelsSitInsideTheTopAndRightEdges()
    {
        const double scale = 475;
        Shape shape;
        const QList<QPolygonF> figure = shape.addShape(QRectF(-47500, -47500, 95000, 95000), scale);

        QList<QPolygonF> yLabel;
        QList<QPolygonF> xLabel;
        for (int n = 3; n < figure.size(); ++n) {
            // The field runs from -100 to 100 scale steps, so centres beyond 50 steps belong to
            // "X+" at the right edge and the rest to "Y+".
            const bool rightHalf = figure[n].boundingRect().center().x() > 50 * scale;
            // Once any "X+" outline has been seen, a later outline in the left part fails the
            // test.
            QVERIFY2(!(rightHalf == false && !xLabel.isEmpty()), "\"Y+\" outlines come first");
            (rightHalf ? xLabel : yLabel).append(figure[n]);
        }
        QVERIFY(yLabel.size() >= 2);
        QVERIFY(xLabel.size() >= 2);

        // Baselines start at (-5, -95) and (95, -5) in scale steps.
        const QRectF y = boundsOf(yLabel);
        const QRectF x = boundsOf(xLabel);
        for (const auto &[bounds, left, baseline] :
             {std::tuple<QRectF, double, double>{y, -5, -95}, {x, 95, -5}}) {
            // The left edge may lie half a step before and up to one step after the expected
            // start, and the baseline within 0.2 steps. Height and width get only loose bounds.
            QVERIFY2(bounds.left() >= (left - 0.5) * scale && bounds.left() < (left + 1) * scale,
                     qPrintable(QString::number(bounds.left() / scale)));
            QVERIFY2(qAbs(bounds.bottom() - baseline * scale) < 0.2 * scale,
                     qPrintable(QString::number(bounds.bottom() / scale)));
            QVERIFY2(bounds.height() > 1 * scale && bounds.height() < 5 * scale,
                     qPrintable(QString::number(bounds.height() / scale)));
            QVERIFY2(bounds.width() > 1 * scale && bounds.width() < 8 * scale,
                     qPrintable(QString::number(bounds.width() / scale)));
        }
    }

    void theLabelFontIsInstalled()
    {
        const QString family = Shape::labelFontFamily();
        QVERIFY(family == "Simsun" || family == "DejaVu Sans");
        // QFontInfo reports the family actually matched, so this fails when another font is
        // substituted.
        QCOMPARE(QFontInfo(QFont(family, 3)).family(), family);
    }

    void paintingAgainDividesTheRectangleAgain()
    {
        Shape shape;
        shape.addShape(QRectF(-950, -950, 1900, 1900), 475);
        const QList<QPolygonF> again = shape.paint();
        // A second paint gives the frame of the given rectangle divided by the scale: -950 / 475 =
        // -2 and 1900 / 475 = 4.
        QCOMPARE(again[0].boundingRect(), QRectF(-2, -2, 4, 4));
    }

    void aZeroScaleGivesNoFigure()
    {
        Shape shape;
        QVERIFY(shape.addShape(QRectF(-950, -950, 1900, 1900), 0).isEmpty());
    }

    void theGridFigureRasterisesSixtySixLines()
    {
        Shape shape;
        // Zero or negative sizes give an empty list and store no points.
        QVERIFY(shape.addGridShape(0).isEmpty());
        QVERIFY(shape.addGridShape(-10).isEmpty());
        QVERIFY(shape.getPoints().isEmpty());

        // 98 % of 100, lines 98 / 32 apart; each line has 99 integer points.
        QCOMPARE(shape.addGridShape(100), QList<QPolygonF>{QPolygonF()});
        const QVector<QPointF> points = shape.getPoints();
        QCOMPARE(points.size(), 66 * 99);
        QCOMPARE(QPolygonF(points).boundingRect(), QRectF(-49, -49, 98, 98));
        QCOMPARE(points.first(), QPointF(-49, -49));
        QVERIFY(points.contains(QPointF(std::trunc(98 * 0.03125 * 5), 17)));
        QVERIFY(points.contains(QPointF(-30, std::trunc(98 * 0.03125 * -3))));
    }

    void linesBecomeIntegerPoints_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QVector<QPointF>>("expected");
        const QVector<QPointF> shallow{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
        // y is rounded at each x: at x = 1 the line is at 1/3, giving 0, and at x = 2 it is at
        // 2/3, giving 1. A reversed line yields the same points in the same order.
        QTest::newRow("shallow") << QLineF(0, 0, 3, 1) << shallow;
        QTest::newRow("shallow, backwards") << QLineF(3, 1, 0, 0) << shallow;
        QTest::newRow("steep") << QLineF(0, 0, 1, 3) << QVector<QPointF>{{0, 0}, {0, 1}, {1, 2}, {1, 3}};
        QTest::newRow("falling") << QLineF(0, 0, 3, -1) << QVector<QPointF>{{0, 0}, {1, 0}, {2, -1}, {3, -1}};
        QTest::newRow("one point") << QLineF(2, 2, 2, 2) << QVector<QPointF>{{2, 2}};
        // Ends are truncated before stepping: 0.7 becomes 0, 2.9 becomes 2 and 0.2 becomes 0.
        QTest::newRow("fractional ends") << QLineF(0.7, 0.2, 2.9, 0.2)
                                         << QVector<QPointF>{{0, 0}, {1, 0}, {2, 0}};
        const double inf = std::numeric_limits<double>::infinity();
        // A line with an infinite end yields no points.
        QTest::newRow("infinite end") << QLineF(0, 0, inf, 0) << QVector<QPointF>{};
    }

    void linesBecomeIntegerPoints()
    {
        QFETCH(QLineF, line);
        QFETCH(QVector<QPointF>, expected);
        Shape shape;
        shape.LineToPoint(line.x1(), line.y1(), line.x2(), line.y2());
        QCOMPARE(shape.getPoints(), expected);
    }

    void polygonsRasteriseEdgeByEdge()
    {
        Shape shape;
        shape.LineToPoint(5, 5, 6, 5);
        // Each edge is rasterised on its own, so the shared vertex (2, 0) appears twice, and the
        // last vertex is not joined back to the first. The points from the earlier LineToPoint are
        // gone.
        const QVector<QPointF> expected{{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2}};
        QCOMPARE(shape.PathToPoint({polygon({{0, 0}, {2, 0}, {2, 2}})}), expected);
        QCOMPARE(shape.getPoints(), expected);

        // An empty path returns nothing and leaves the stored points in place.
        QVERIFY(shape.PathToPoint({}).isEmpty());
        QCOMPARE(shape.getPoints(), expected);
    }

    void coordinatesPairIntoOnePolygon()
    {
        Shape shape;
        // Coordinates are paired only up to the shorter list, so the unmatched 3 is dropped; an
        // empty list on either side gives no polygon.
        QCOMPARE(shape.PointToLine({1, 2, 3}, {4, 5}), QList<QPolygonF>{polygon({{1, 4}, {2, 5}})});
        QVERIFY(shape.PointToLine({}, {}).isEmpty());
        QVERIFY(shape.PointToLine({1, 2}, {}).isEmpty());
    }

    void getCorrectionCorrectsNothing()
    {
        Shape shape;
        QVERIFY(shape.getCorrection({}).isEmpty());
        // Any non-empty input gives a single empty polygon.
        QCOMPARE(shape.getCorrection({{1, 2}, {3, 4}}), QList<QPolygonF>{QPolygonF()});
    }
};

QTEST_MAIN(tst_Shape)
#include "tst_Shape.moc"
