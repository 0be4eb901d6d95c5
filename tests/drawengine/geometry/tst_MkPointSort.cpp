#include "MkPointSort.h"

#include <QtTest>

namespace {

// A closed square outline whose first and last polygons start at (x, y); the
// pen id names the object in the checks.
MkMarkObject outlined(int penId, double x, double y)
{
    MkMarkObject object;
    object.penId = penId;
    object.outline << QPolygonF(QVector<QPointF>{ QPointF(x, y), QPointF(x + 10, y), QPointF(x + 10, y + 10),
                                  QPointF(x, y) });
    object.bounds = QRectF(x, y, 10, 10);
    return object;
}

MkMarkObject fillOnly(int penId)
{
    MkMarkObject object;
    object.penId = penId;
    object.fillLines << QLineF(0, 0, 10, 0);
    return object;
}

QList<int> penOrder(const MkMarkGraph &graph)
{
    QList<int> pens;
    for (const MkMarkObject &object : graph.objects)
        pens << object.penId;
    return pens;
}

} // namespace

class tst_MkPointSort : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        MkSingletonTemplate<MkPointSort>::getInstance()->setShapeMarkSort(NoSort);
    }

    void createdWithoutSorting()
    {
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
        QTest::newRow("corner") << 1 << QList<int>{ 4, 1, 2, 3 };
        QTest::newRow("left to right") << 2 << QList<int>{ 2, 3, 1, 4 };
        QTest::newRow("right to left") << 3 << QList<int>{ 4, 1, 3, 2 };
        QTest::newRow("top to bottom") << 4 << QList<int>{ 2, 1, 3, 4 };
        QTest::newRow("bottom to top") << 5 << QList<int>{ 4, 3, 1, 2 };
        QTest::newRow("unknown type") << 9 << QList<int>{ 1, 2, 3, 4 };
    }

    void ordersNearestFirstFromTheStart()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, expected);
        MkMarkGraph graph;
        graph.objects << outlined(1, 100, 50) << outlined(2, -200, -300)
                      << outlined(3, 0, 20000) << outlined(4, 29000, 29000);
        graph.bounds = QRectF(1, 2, 3, 4);
        MkPointSort *sorter = MkSingletonTemplate<MkPointSort>::getInstance();
        sorter->setShapeMarkSort(type);
        MkMarkGraph &sorted = sorter->markGraphSort(graph);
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
        MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
        MkPointSort::getInstance()->markGraphSort(graph);
        QCOMPARE(penOrder(graph), (QList<int>{ 1, 3, 2 }));
    }

    void aTieKeepsTheEarlierObject()
    {
        MkMarkGraph graph;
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
        QCOMPARE(penOrder(graph), (QList<int>{ 4, 1, 2, 3 }));
        QCOMPARE(graph.objects.at(2).fillLines.size(), 1);
    }

    void aGraphStartingWithoutOutlineIsLeftAlone()
    {
        MkMarkGraph graph;
        graph.objects << fillOnly(1) << outlined(2, 100, 0) << outlined(3, -100, 0);
        MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
        MkPointSort::getInstance()->markGraphSort(graph);
        QCOMPARE(penOrder(graph), (QList<int>{ 1, 2, 3 }));

        MkMarkGraph empty;
        QVERIFY(!MkPointSort::check(empty));
        MkPointSort::getInstance()->markGraphSort(empty);
        QVERIFY(empty.objects.isEmpty());
    }

    void distances()
    {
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
        QList<QPolygonF> sorted = sorter->sort(polygons);
        QCOMPARE(sorted.size(), 4);
        QCOMPARE(sorted.at(0).first().x(), 9.0);
        QCOMPARE(sorted.at(2).first().x(), -3.0);
        QVERIFY(sorted.at(3).isEmpty());
        QCOMPARE(polygons, sorted);

        sorter->setShapeMarkSort(LeftToRight);
        polygons = input;
        sorted = sorter->sort(polygons);
        QCOMPARE(sorted.at(0).first().x(), -3.0);
        QCOMPARE(sorted.at(2).first().x(), 9.0);
        QVERIFY(sorted.at(3).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_MkPointSort)
#include "tst_MkPointSort.moc"
