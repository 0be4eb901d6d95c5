/*
 * Checks the greedy mark order of MkPointSort. From a start point picked by the sort type, it
 * repeatedly takes the remaining object whose first outline point is nearest by a distance
 * function. It then measures on from the first point of that object's last polygon. Small
 * hand-made graphs pin the start points, ties and objects without outline. Random jobs are
 * compared against scannedOrder, which rescans every remaining object on each pass. All tests
 * share one singleton sorter, so init puts its type back to NoSort before each test.
 */
#include "MkPointSort.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

// A closed square outline whose first and last polygons start at (x, y); the
// pen id names the object in the checks.
MkMarkObject outlined(int penId, double x, double y)
{
    MkMarkObject object;
    object.penId = penId;
    // The fourth point repeats the first, so the one polygon is closed and serves as both first
    // and last polygon: the object starts and ends at (x, y).
    object.outline << QPolygonF(QVector<QPointF>{ QPointF(x, y), QPointF(x + 10, y), QPointF(x + 10, y + 10),
                                  QPointF(x, y) });
    object.bounds = QRectF(x, y, 10, 10);
    return object;
}

MkMarkObject fillOnly(int penId)
{
    MkMarkObject object;
    object.penId = penId;
    // Fill lines only and no outline, so the sort has no point to measure for this object.
    object.fillLines << QLineF(0, 0, 10, 0);
    return object;
}

// Pen ids in the graph's current object order, which is what the order checks compare.
QList<int> penOrder(const MkMarkGraph &graph)
{
    QList<int> pens;
    for (const MkMarkObject &object : graph.objects)
        pens << object.penId;
    return pens;
}

// The greedy order as first written: on each pass a scan of every remaining
// object. The indexed sort must give exactly its order.
QList<int> scannedOrder(MkMarkGraph graph, MkPointSort::DistanceFunction distance, QPointF start)
{
    QVector<MkMarkObject> &objects = graph.objects;
    std::vector<int> remaining;
    for (int i = 0; i < objects.size(); ++i)
        remaining.push_back(i);
    QList<int> order;
    while (!remaining.empty()) {
        // Any finite distance beats this value. A NaN distance never compares less, so when
        // nothing is measured pick stays 0 and the first remaining object is taken.
        double best = 999999999999999.0;
        size_t pick = 0;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const MkMarkObject &candidate = objects.at(remaining[i]);
            // Objects without outline stay in the remaining list but never win a pass by distance.
            if (candidate.outline.isEmpty())
                continue;
            // An empty first polygon ends this pass early, so objects after it are not measured
            // this time.
            if (candidate.outline.first().isEmpty())
                break;
            const double d = distance(start, candidate.outline.first().first());
            // Strict less-than keeps the earlier object on a tie, as aTieKeepsTheEarlierObject
            // expects.
            if (d < best) {
                best = d;
                pick = i;
            }
        }
        const int picked = remaining[pick];
        remaining.erase(remaining.begin() + std::ptrdiff_t(pick));
        const MkMarkObject &object = objects.at(picked);
        order << objects.at(picked).penId;
        // With no last polygon there is no next start, so the rest keep their order. For 4, 1,
        // fill 2 and fill 3 sorted right to left, nothing is measured after 4 and 1. Pick 0 then
        // takes 2, and 3 is appended.
        if (object.outline.isEmpty() || object.outline.last().isEmpty()) {
            for (int rest : remaining)
                order << objects.at(rest).penId;
            break;
        }
        // The next pass measures from the first point of this object's last polygon.
        start = object.outline.last().first();
    }
    return order;
}

// A random job: objects numbered by their pen id, starts on a coarse grid
// (many ties) or anywhere, and now and then an object without outline, with
// an empty first or last polygon, or with several polygons.
MkMarkGraph randomJob(QRandomGenerator &random, int count, double grid, int oddOneIn)
{
    auto coordinate = [&]() {
        const double v = random.bounded(60000.0) - 30000.0;
        // Snaps to the grid. With grid 5000, v = 12345 gives round(2.469) × 5000 = 10000. Grid 1e9
        // puts every point at 0, and grid 0 keeps v as drawn.
        return grid > 0 ? std::round(v / grid) * grid : v;
    };
    MkMarkGraph graph;
    for (int i = 0; i < count; ++i) {
        MkMarkObject object;
        object.penId = i;
        const int polygons = 1 + int(random.bounded(3));
        for (int p = 0; p < polygons; ++p)
            object.outline << QPolygonF(QVector<QPointF>{ QPointF(coordinate(), coordinate()), QPointF(coordinate(), coordinate()) });
        // oddOneIn 0 turns odd objects off; otherwise about one object in oddOneIn is spoiled in
        // one of four ways.
        if (oddOneIn > 0 && random.bounded(oddOneIn) == 0) {
            switch (random.bounded(4)) {
            case 0:
                object.outline.clear();
                break;
            case 1:
                object.outline.first() = QPolygonF();
                break;
            case 2:
                object.outline.last() = QPolygonF();
                break;
            default:
                // A NaN start makes each distance to this object NaN, so it is only picked as the
                // fallback first remaining object.
                object.outline.first().first() = QPointF(qQNaN(), qQNaN());
                break;
            }
        }
        graph.objects << object;
    }
    return graph;
}

} // namespace

class tst_MkPointSort : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Set through the template accessor, which createdWithoutSorting shows returns the same
        // instance as MkPointSort::getInstance.
        MkSingletonTemplate<MkPointSort>::getInstance()->setShapeMarkSort(NoSort);
    }

    void createdWithoutSorting()
    {
        // After release the next getInstance builds a fresh sorter, whose type must start as
        // NoSort.
        MkPointSort::release();
        QCOMPARE(MkPointSort::getInstance()->getShapeMarkSort(), NoSort);
        QCOMPARE(MkSingletonTemplate<MkPointSort>::getInstance(), MkPointSort::getInstance());
    }

    void ordersNearestFirstFromTheStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("expected");
        // Objects: 1 at (100, 50), 2 at (-200, -300), 3 at (0, 20000), 4 at (29000, 29000).
        QTest::newRow("none") << 0 << QList<int>{ 1, 2, 3, 4 };
        // From (30000, 30000) by the larger axis difference, 4 is 1000 away. From (29000, 29000),
        // 1 is 28950 away, 3 is 29000 and 2 is 29300. From (100, 50), 2 is 350 away and 3 is
        // 19950.
        QTest::newRow("corner") << 1 << QList<int>{ 4, 1, 2, 3 };
        // From x = -30000, 2 is 29800 away, 3 is 30000 and 1 is 30100. From -200, 3 is 200 away.
        // From 0, 1 is 100 away, and 4 comes last.
        QTest::newRow("left to right") << 2 << QList<int>{ 2, 3, 1, 4 };
        QTest::newRow("right to left") << 3 << QList<int>{ 4, 1, 3, 2 };
        QTest::newRow("top to bottom") << 4 << QList<int>{ 2, 1, 3, 4 };
        QTest::newRow("bottom to top") << 5 << QList<int>{ 4, 3, 1, 2 };
        // A type outside 0 to 5 leaves the order as it is.
        QTest::newRow("unknown type") << 9 << QList<int>{ 1, 2, 3, 4 };
    }

    void ordersNearestFirstFromTheStart()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, expected);
        MkMarkGraph graph;
        graph.objects << outlined(1, 100, 50) << outlined(2, -200, -300)
                      << outlined(3, 0, 20000) << outlined(4, 29000, 29000);
        // Arbitrary bounds the sort must not touch.
        graph.bounds = QRectF(1, 2, 3, 4);
        MkPointSort *sorter = MkSingletonTemplate<MkPointSort>::getInstance();
        sorter->setShapeMarkSort(type);
        MkMarkGraph &sorted = sorter->markGraphSort(graph);
        // The sort works in place and returns the graph it was given.
        QCOMPARE(&sorted, &graph);
        QCOMPARE(penOrder(graph), expected);
        QCOMPARE(graph.bounds, QRectF(1, 2, 3, 4));
    }

    void eachObjectStartsWhereTheLastOneEnded()
    {
        // Object 1 ends its last polygon far right, so 3 comes before 2.
        MkMarkObject first = outlined(1, -1000, 0);
        first.outline << QPolygonF(QVector<QPointF>{ QPointF(5000, 0), QPointF(5000, 10) });
        MkMarkGraph graph;
        graph.objects << first << outlined(2, -900, 0) << outlined(3, 4800, 0);
        // From x = -30000, 1 at -1000 is nearest (29000). Its last polygon starts at x = 5000,
        // where 3 is 200 away and 2 is 5900.
        MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
        MkPointSort::getInstance()->markGraphSort(graph);
        QCOMPARE(penOrder(graph), (QList<int>{ 1, 3, 2 }));
    }

    void aTieKeepsTheEarlierObject()
    {
        MkMarkGraph graph;
        // Both start at x = 0, so both are 30000 from the left start.
        graph.objects << outlined(1, 0, 500) << outlined(2, 0, -500);
        MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
        MkPointSort::getInstance()->markGraphSort(graph);
        QCOMPARE(penOrder(graph), (QList<int>{ 1, 2 }));
    }

    void objectsWithoutOutlineFollowInTheirOwnOrder()
    {
        MkMarkGraph graph;
        graph.objects << outlined(1, -100, 0) << fillOnly(2) << fillOnly(3) << outlined(4, 20000, 0);
        MkPointSort::getInstance()->setShapeMarkSort(RightToLeft);
        MkPointSort::getInstance()->markGraphSort(graph);
        // From x = 30000, 4 is 10000 away and 1 is 30100. After 1 only fill-only objects remain,
        // and they follow in their original order.
        QCOMPARE(penOrder(graph), (QList<int>{ 4, 1, 2, 3 }));
        QCOMPARE(graph.objects.at(2).fillLines.size(), 1);
    }

    void aGraphStartingWithoutOutlineIsLeftAlone()
    {
        MkMarkGraph graph;
        graph.objects << fillOnly(1) << outlined(2, 100, 0) << outlined(3, -100, 0);
        MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
        MkPointSort::getInstance()->markGraphSort(graph);
        // markGraphSort keeps the order when the first object has no outline, although measuring
        // alone would put 3 before 2.
        QCOMPARE(penOrder(graph), (QList<int>{ 1, 2, 3 }));

        MkMarkGraph empty;
        QVERIFY(!MkPointSort::check(empty));
        MkPointSort::getInstance()->markGraphSort(empty);
        QVERIFY(empty.objects.isEmpty());
    }

    void givesTheOrderOfTheScanOnRandomJobs_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("grid");
        QTest::addColumn<int>("oddOneIn");
        QTest::addColumn<int>("seed");
        QTest::newRow("small, anywhere") << 12 << 0.0 << 0 << 1;
        QTest::newRow("large, anywhere") << 2000 << 0.0 << 0 << 2;
        QTest::newRow("coarse grid, many ties") << 1500 << 5000.0 << 0 << 3;
        // Grid 1e9 rounds every coordinate to 0, so all distances tie.
        QTest::newRow("all on one spot") << 300 << 1e9 << 0 << 4;
        QTest::newRow("odd objects now and then") << 1500 << 100.0 << 40 << 5;
        QTest::newRow("odd objects often") << 400 << 1000.0 << 4 << 6;
        QTest::newRow("fine grid, odd objects") << 3000 << 1.0 << 200 << 7;
    }

    void givesTheOrderOfTheScanOnRandomJobs()
    {
        QFETCH(int, count);
        QFETCH(double, grid);
        QFETCH(int, oddOneIn);
        QFETCH(int, seed);
        // A fixed seed per row makes any failing job reproducible.
        QRandomGenerator random{quint32(seed)};
        for (int round = 0; round < 4; ++round) {
            const MkMarkGraph job = randomJob(random, count, grid, oddOneIn);
            // Start points lie at the corners and edges of the ±30000 range randomJob draws from.
            // The NaN start makes every first choice fall back to the first remaining object.
            const struct
            {
                MkPointSort::DistanceFunction distance;
                QPointF start;
            } cases[] = { { &MkPointSort::pointSub, QPointF(30000, 30000) },
                          { &MkPointSort::xDistance, QPointF(-30000, 0) },
                          { &MkPointSort::xDistance, QPointF(30000, 0) },
                          { &MkPointSort::yDistance, QPointF(0, -30000) },
                          { &MkPointSort::yDistance, QPointF(0, 30000) },
                          { &MkPointSort::xDistance, QPointF(qQNaN(), 0) } };
            for (const auto &c : cases) {
                // sort works in place, so each case sorts its own copy while scannedOrder gets the
                // untouched job.
                MkMarkGraph graph = job;
                MkPointSort::sort(graph, c.distance, c.start);
                QCOMPARE(penOrder(graph), scannedOrder(job, c.distance, c.start));
            }
        }
    }

    void distances()
    {
        // pointSub takes the larger axis difference. For (1, 2) and (-3, 9) these are 4 in x and 7
        // in y, giving 7. From (10, 2) the x difference of 13 wins.
        QCOMPARE(MkPointSort::pointSub(QPointF(1, 2), QPointF(-3, 9)), 7.0);
        QCOMPARE(MkPointSort::pointSub(QPointF(10, 2), QPointF(-3, 9)), 13.0);
        QCOMPARE(MkPointSort::xDistance(QPointF(1, 2), QPointF(-3, 9)), 4.0);
        QCOMPARE(MkPointSort::yDistance(QPointF(1, 2), QPointF(-3, 9)), 7.0);
    }

    void polygonsSortByTheirFirstX()
    {
        const QList<QPolygonF> input{ QPolygonF(QVector<QPointF>{ QPointF(5, 0) }), QPolygonF(),
                                      QPolygonF(QVector<QPointF>{ QPointF(-3, 1) }), QPolygonF(QVector<QPointF>{ QPointF(9, 2) }) };
        MkPointSort *sorter = MkPointSort::getInstance();

        QList<QPolygonF> polygons = input;
        // sort reorders the list in place and returns it. Under NoSort from init, the largest
        // first x comes first: 9, 5, -3.
        QList<QPolygonF> sorted = sorter->sort(polygons);
        QCOMPARE(sorted.size(), 4);
        QCOMPARE(sorted.at(0).first().x(), 9.0);
        QCOMPARE(sorted.at(2).first().x(), -3.0);
        // The empty polygon has no first point and ends up last.
        QVERIFY(sorted.at(3).isEmpty());
        QCOMPARE(polygons, sorted);

        sorter->setShapeMarkSort(LeftToRight);
        polygons = input;
        sorted = sorter->sort(polygons);
        // Under LeftToRight the order is ascending, with the empty polygon still last.
        QCOMPARE(sorted.at(0).first().x(), -3.0);
        QCOMPARE(sorted.at(2).first().x(), 9.0);
        QVERIFY(sorted.at(3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_MkPointSort)
#include "tst_MkPointSort.moc"
