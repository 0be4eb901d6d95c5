#include "MkAbstractGraphicsItem.h"
#include "MkGraphicsScene.h"
#include "MkItemHandOver.h"
#include "MkRectangleStream.h"
#include "MkShapeManager.h"
#include "MkTestItemFactories.h"
#include "MkThreadCpuTimer.h"

#include <QtTest>

#include <algorithm>

// Items go from one document's scene to another's and back, stacked as
// they were, and the scenes keep an index that costs what its items do.
class tst_MkItemHandOver : public QObject
{
    Q_OBJECT

private:
    static QList<MkAbstractGraphicsItem *> stacked(QGraphicsScene *scene)
    {
        QList<MkAbstractGraphicsItem *> items;
        for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
            if (auto *graphicsItem = dynamic_cast<MkAbstractGraphicsItem *>(item))
                items.append(graphicsItem);
        }
        return items;
    }

private slots:
    void initTestCase() { registerEngineItemFactories(); }

    // Items across the origin go to another page and back: the index of
    // the scene they left and came back to is built over the scene's
    // rectangle, each item in a leaf or four, not in every leaf that the
    // split lines through the origin would give it (seconds for 8,000).
    void aSceneLeftAndEnteredAgainIndexesItsItemsCheaply()
    {
        MkShapeManager editor;
        MkShapeManager markPage;
        QDataStream in(rectangleStream(8000, QPointF(-5, -5), 0.001));
        QVERIFY(editor.load(in));
        const QList<MkAbstractGraphicsItem *> job = editor.storedItems();
        QCOMPARE(job.size(), 8000);
        QVERIFY(job.first()->sceneBoundingRect().contains(QPointF(0, 0)));

        MkItemHandOver::moveAtOnce(job, markPage.scene());
        QCOMPARE(stacked(markPage.scene()), job);
        MkItemHandOver::moveAtOnce(job, editor.scene(), MkItemHandOver::Order::OfTheList);
        QCOMPARE(stacked(editor.scene()), job);

        MkThreadCpuTimer work;
        QCOMPARE(editor.scene()->items(QRectF(-1, -1, 2, 2)).size(), 8000);
        QVERIFY2(work.elapsedMs() < 500, QByteArray::number(work.elapsedMs()) + " ms");
    }

    // A job too large to go at once comes in slices: the scene it leaves
    // keeps its index meanwhile (taking it off would sort all its items in
    // one turn); the job stacks as it did, and the scene left answers
    // queries.
    void aJobInSlicesLeavesItsSceneIndexed()
    {
        MkShapeManager editor;
        MkShapeManager markPage;
        QDataStream in(rectangleStream(MkItemHandOver::AtOnce * 3));
        QVERIFY(editor.load(in));
        QList<MkAbstractGraphicsItem *> job = editor.storedItems();
        QCOMPARE(editor.scene()->items(QRectF(-1e6, -1e6, 2e6, 2e6)).size(), job.size());
        MkGraphicsScene::setItemIndex(markPage.scene(), QGraphicsScene::NoIndex);

        MkItemHandOver handOver(markPage.scene());
        QList<QGraphicsScene::ItemIndexMethod> leftIndexed;
        connect(&handOver, &MkItemHandOver::progress, this,
                [&] { leftIndexed.append(editor.scene()->itemIndexMethod()); });
        // Given top first: they stack as the scene they leave did.
        std::reverse(job.begin(), job.end());
        handOver.start(job);
        std::reverse(job.begin(), job.end());
        QVERIFY(handOver.isRunning());
        QVERIFY(QTest::qWaitFor([&] { return !handOver.isRunning(); }));

        // Told at every slice: ordered, past the scenes' indexes, moved.
        QVERIFY(leftIndexed.size() >= 3);
        QVERIFY(!leftIndexed.contains(QGraphicsScene::NoIndex));
        QCOMPARE(stacked(markPage.scene()), job);
        QCOMPARE(handOver.job(), job);
        QCOMPARE(editor.scene()->itemIndexMethod(), QGraphicsScene::BspTreeIndex);
        QVERIFY(stacked(editor.scene()).isEmpty());
        QVERIFY(editor.scene()->items(QRectF(-1e6, -1e6, 2e6, 2e6)).isEmpty());
    }

    // The job goes back while it was on its way: some items on the other
    // page, the rest still where they were. Given bottom first, they stack
    // as the list says, those that never left taking their place again.
    void theWayBackStacksItemsAsTheListGivesThem()
    {
        MkShapeManager editor;
        MkShapeManager markPage;
        QDataStream in(rectangleStream(6));
        QVERIFY(editor.load(in));
        const QList<MkAbstractGraphicsItem *> job = editor.storedItems();
        job.at(4)->setSelected(true);
        for (int i = 0; i < 3; ++i)
            markPage.scene()->addItem(job.at(i));

        MkItemHandOver::moveAtOnce(job, editor.scene(), MkItemHandOver::Order::OfTheList);
        QCOMPARE(stacked(editor.scene()), job);
        QVERIFY(stacked(markPage.scene()).isEmpty());
        QVERIFY(job.at(4)->isSelected());
    }
};

QTEST_MAIN(tst_MkItemHandOver)
#include "tst_MkItemHandOver.moc"
