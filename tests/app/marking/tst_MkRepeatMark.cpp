#include "MkMarkTestBench.h"

#include "MkAbstractGraphicsItem.h"
#include "MkFillParam.h"
#include "MkGraphicsScene.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

// A repeat mark reuses what the mark before worked out (the scene's order,
// the graph, the figures of every object) only while the job is the same:
// after any change it sends what a station that never marked the job sends.
class tst_MkRepeatMark : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void repeatMarkSendsTheJobAsItStands_data();
    void repeatMarkSendsTheJobAsItStands();

private:
    // The payloads of one mark of the document, from the first frame to the
    // mark done, and the points the device counted for it.
    static QList<QByteArray> mark(MkMarkTestBench &bench, MkShapeManager *document, quint64 *points = nullptr);
};

void tst_MkRepeatMark::init()
{
    MkMarkTestBench::setPens(2000, 20);
    MkSettingsManager::getInstance()->setFlyParam(MkFlyParam());
}

QList<QByteArray> tst_MkRepeatMark::mark(MkMarkTestBench &bench, MkShapeManager *document, quint64 *points)
{
    MkDeviceZ540Mark *device = bench.device;
    device->setShapeManager(document);
    bench.controller.clearRecords();
    const int marks = device->markCount();
    device->triggerMark();
    if (!QTest::qWaitFor([&]() { return device->markCount() == marks + 1 && !device->isBusy(); }, MkMarkTestBench::WaitMs))
        return {};
    if (!QTest::qWaitFor([&]() { return device->link()->queuedFrames() == 0; }, MkMarkTestBench::WaitMs))
        return {};
    QTest::qWait(20);
    if (points)
        *points = device->pointsBuilt();
    return bench.controller.payloads();
}

void tst_MkRepeatMark::repeatMarkSendsTheJobAsItStands_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"nothing", "item moved", "hatch", "pen", "pen speed", "corner delay", "stacking order",
                               "item added", "item removed"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void tst_MkRepeatMark::repeatMarkSendsTheJobAsItStands()
{
    QFETCH(QString, change);
    auto *bench = new MkMarkTestBench;
    QVERIFY(bench->start());
    MkShapeManager document;
    // The first two start at the same place: their stacking order decides
    // which one is marked first.
    QList<MkAbstractGraphicsItem *> items;
    for (int pen : {1, 2, 3, 4}) {
        MkAbstractGraphicsItem *item = document.addShape(pen == 3 ? ShapeType::Ellipse : ShapeType::Rect,
                                                         QRectF(0, 0, pen <= 2 ? 6 : 6 + pen, 5));
        item->setPos(pen <= 2 ? 0 : 20 * pen, 0);
        item->setPenId(pen);
        items.append(item);
    }
    // Marked twice: the second mark is a repeat mark as well.
    const QList<QByteArray> first = mark(*bench, &document);
    QVERIFY(!first.isEmpty());
    QCOMPARE(mark(*bench, &document), first);

    if (change == QLatin1String("item moved")) {
        items.at(2)->moveBy(3.5, 1);
    } else if (change == QLatin1String("hatch")) {
        MkFillParam fill = items.at(3)->getFillParam();
        fill.fillType = int(FillType::Line);
        fill.spac = 0.5;
        items.at(3)->setFillParam(fill);
    } else if (change == QLatin1String("pen")) {
        items.at(0)->setPenId(7);
    } else if (change == QLatin1String("pen speed")) {
        (*MkSettingsManager::getInstance()->getPens())[2].setRunSpeed(500);
    } else if (change == QLatin1String("corner delay")) {
        (*MkSettingsManager::getInstance()->getPens())[1].setCornerDelay(60);
    } else if (change == QLatin1String("stacking order")) {
        items.at(1)->setZValue(-1);
    } else if (change == QLatin1String("item added")) {
        document.addShape(ShapeType::Rect, QRectF(0, 0, 3, 3))->setPos(-30, 0);
    } else if (change == QLatin1String("item removed")) {
        items.at(0)->setSelected(true);
        document.removeSelect();
    }
    quint64 points = 0;
    const QList<QByteArray> repeated = mark(*bench, &document, &points);
    QVERIFY(!repeated.isEmpty());
    QCOMPARE(repeated == first, change == QLatin1String("nothing"));

    // What a station that never marked sends for the same document.
    QByteArray saved;
    QBuffer buffer(&saved);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    document.save(out);
    buffer.close();
    delete bench;
    MkShapeManager copy;
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // Stored bottom first, the items stack as they did.
    QVERIFY(copy.load(in));
    MkMarkTestBench fresh;
    QVERIFY(fresh.start());
    quint64 freshPoints = 0;
    QCOMPARE(mark(fresh, &copy, &freshPoints), repeated);
    QCOMPARE(points, freshPoints);
}

QTEST_MAIN(tst_MkRepeatMark)
#include "tst_MkRepeatMark.moc"
