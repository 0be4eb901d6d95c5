/*
 * Tests MkContourTracer, which takes a grid given by width, height and a predicate per (x, y) and
 * traces its dark modules as closed integer polygons along module edges. trace returns the
 * finished polygons. getXLine and getYLine expose the horizontal and vertical edge pieces, grouped
 * by grid line. connectContour joins pieces into polygons and marks each piece it uses. The last
 * test checks a real QR Code symbol: odd-even filling of the polygons must cover exactly its dark
 * modules.
 */
#include "MkContourTracer.h"
#include "MkQRCode.h"

#include <QPainterPath>
#include <QtTest>

namespace {

using Polygon = MkContourTracer::Polygon;

// A grid drawn as text rows, '#' for a dark module.
QVector<Polygon> traceRows(const QStringList &rows)
{
    // The width is taken from the first row, so every row must be as long. An empty list gives a 0
    // × 0 grid.
    const int height = rows.size();
    const int width = height ? rows.first().size() : 0;
    // The lambda captures the rows by value, so they stay valid for as long as the tracer calls
    // it.
    MkContourTracer tracer(width, height, [rows](int x, int y) {
        return rows.at(y).at(x) == QLatin1Char('#');
    });
    return tracer.trace();
}

Polygon points(std::initializer_list<QPoint> list)
{
    return Polygon(list);
}

} // namespace

class tst_MkContourTracer : public QObject
{
    Q_OBJECT

private slots:
    void tracesSmallAreas_data();
    void tracesSmallAreas();
    void piecesEndAtCornersAndDiagonalContacts();
    void tracedSymbolCoversExactlyItsDarkModules();
};

void tst_MkContourTracer::tracesSmallAreas_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QVector<Polygon>>("expected");

    // A grid with no dark module yields no polygon.
    QTest::newRow("no dark module") << QStringList {"...", "...", "..."} << QVector<Polygon>();

    // The single module's corners run clockwise in y-down coordinates from its top-left corner,
    // and the first point is repeated to close the polygon, giving 5 points.
    QTest::newRow("single module at (2, 3)")
        << QStringList {"....", "....", "....", "..#.", "...."}
        << QVector<Polygon> {points({{2, 3}, {3, 3}, {3, 4}, {2, 4}, {2, 3}})};

    // Modules that touch only at a corner become two separate squares, not one figure-eight.
    // Polygons appear row by row from the top.
    QTest::newRow("diagonal pair, falling")
        << QStringList {"#.", ".#"}
        << QVector<Polygon> {points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}),
                             points({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}})};

    // The module in row 0 comes first, even though it lies to the right of the one in row 1.
    QTest::newRow("diagonal pair, rising")
        << QStringList {".#", "#."}
        << QVector<Polygon> {points({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}),
                             points({{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}})};

    // The hole is a separate polygon running the same way as the outer edge, so only odd-even
    // filling cuts it out.
    QTest::newRow("ring with a hole")
        << QStringList {"###", "#.#", "###"}
        << QVector<Polygon> {points({{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}),
                             points({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}})};

    // The left side, from (0, 2) to (0, 0), spans two modules with no point between them. Straight
    // runs are therefore not split at module boundaries.
    QTest::newRow("L shape")
        << QStringList {"#.", "##"}
        << QVector<Polygon> {points({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}, {0, 0}})};

    QTest::newRow("mirrored L shape")
        << QStringList {"##", ".#"}
        << QVector<Polygon> {points({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}})};
}

void tst_MkContourTracer::tracesSmallAreas()
{
    QFETCH(QStringList, rows);
    QFETCH(QVector<Polygon>, expected);
    QCOMPARE(traceRows(rows), expected);
}

void tst_MkContourTracer::piecesEndAtCornersAndDiagonalContacts()
{
    const QStringList rows {"#.", ".#"};
    MkContourTracer tracer(2, 2, [rows](int x, int y) { return rows.at(y).at(x) == QLatin1Char('#'); });

    // The horizontal pieces are grouped by grid line y = 0 to 2, so 2 rows give 3 groups.
    const MkContourTracer::ContourLists xLines = tracer.getXLine();
    QCOMPARE(xLines.size(), 3);
    QCOMPARE(xLines[0].size(), 1);
    QCOMPARE(xLines[0][0].line, QLine(0, 0, 1, 0));
    QCOMPARE(xLines[1].size(), 2); // split where the two modules touch
    QCOMPARE(xLines[1][0].line, QLine(0, 1, 1, 1));
    QCOMPARE(xLines[1][1].line, QLine(1, 1, 2, 1));
    // No piece is marked used until connectContour runs.
    QVERIFY(!xLines[1][0].used);

    // The vertical pieces are grouped by grid line x in the same way.
    const MkContourTracer::ContourLists yLines = tracer.getYLine();
    QCOMPARE(yLines.size(), 3);
    QCOMPARE(yLines[1].size(), 2);
    QCOMPARE(yLines[1][0].line, QLine(1, 0, 1, 1));
    QCOMPARE(yLines[1][1].line, QLine(1, 1, 1, 2));

    // A straight edge of several modules is one piece.
    const QStringList bar {"###"};
    MkContourTracer barTracer(3, 1, [bar](int x, int y) { return bar.at(y).at(x) == QLatin1Char('#'); });
    const MkContourTracer::ContourLists barLines = barTracer.getXLine();
    QCOMPARE(barLines[0].size(), 1);
    // The bar's top edge is a single piece from x = 0 to 3.
    QCOMPARE(barLines[0][0].line, QLine(0, 0, 3, 0));

    // Every piece ends up in a polygon.
    MkContourTracer::ContourLists x = tracer.getXLine();
    MkContourTracer::ContourLists y = tracer.getYLine();
    tracer.connectContour(x, y);
    for (const auto &lists : {x, y})
        for (const auto &entry : lists)
            for (const auto &piece : entry)
                QVERIFY(piece.used);
}

void tst_MkContourTracer::tracedSymbolCoversExactlyItsDarkModules()
{
    MkQRCode code("Z540 outline tracing", 0, -1, 2);
    QVERIFY(code.encode());
    const int n = code.GetWidth();
    MkContourTracer tracer(n, n, [&code](int x, int y) { return code.GetMoudle(x, y); });
    const QVector<Polygon> polygons = tracer.trace();
    // A real symbol gives many separate areas; one large polygon would mean pieces were joined
    // wrongly.
    QVERIFY(polygons.size() > 10);

    QPainterPath path; // odd-even filling: holes cut out
    for (const Polygon &polygon : polygons) {
        // Even the smallest polygon, a closed square, has 5 points.
        QVERIFY(polygon.size() >= 5);
        QCOMPARE(polygon.first(), polygon.last());
        // QPainterPath fills with the odd-even rule by default, which is the rule the traced holes
        // need.
        path.addPolygon(QPolygonF(QPolygon(polygon)));
    }
    // The centre of every module is sampled, so each dark module must be covered and each light
    // one, including hole modules, must not.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            QCOMPARE(path.contains(QPointF(x + 0.5, y + 0.5)), code.GetMoudle(x, y));
}

QTEST_GUILESS_MAIN(tst_MkContourTracer)
#include "tst_MkContourTracer.moc"
