#include "Factory.h"
#include "MkDocumentBuilder.h"
#include "MkDocumentLoader.h"
#include "MkDocumentReader.h"
#include "MkEventLoopPulse.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsScene.h"
#include "MkItemModel.h"
#include "MkRectItemFactory.h"
#include "MkRectangleStream.h"
#include "MkShapeManager.h"
#include "MkTestItemFactories.h"
#include "MkTestWait.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {
// The rectangle factory, counting what it makes.
class CountingRectFactory : public Factory
{
public:
    MkAbstractGraphicsItem *create() override
    {
        ++made;
        return MkRectItemFactory::getInstance()->create();
    }
    int made = 0;
};

CountingRectFactory counting;

// Rectangles in a grid, as a large file holds them.
QByteArray rectangles(int count)
{
    registerEngineItemFactories();
    return rectangleStream(count);
}
} // namespace

// Large documents: weighed before any item is made, built once in slices
// while the event loop runs, and read with a progress that runs in order.
class tst_MkLargeDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered before the engine's own, so every rectangle is counted.
        QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), &counting));
        registerEngineItemFactories();
    }

    void cleanup()
    {
        MkDocumentReader::setMachineMemory(0);
    }

    // A document is weighed by its item count, before any item is made: a
    // count the bytes cannot hold is damage, whatever it says.
    void refusedBeforeAnyItemIsMade_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<qint32>("declared");
        QTest::addColumn<qint64>("machineMemory");
        QTest::addColumn<QString>("reason");
        QTest::newRow("more than 100,000 items")
            << 100001 << qint32(100001) << qint64(0)
            << "doc.sld holds 100,001 items, more than the 100,000 a document may hold";
        QTest::newRow("more than a quarter of the memory")
            << 10000 << qint32(10000) << qint64(64) * 1024 * 1024
            << "doc.sld holds 10,000 items, which would need about 48 MB, more than a quarter of the 64 MB of this machine";
        QTest::newRow("2,147,483,647 items declared, 1 there")
            << 1 << std::numeric_limits<qint32>::max() << qint64(0) << "doc.sld is damaged or not a mark file";
    }

    void refusedBeforeAnyItemIsMade()
    {
        QFETCH(int, items);
        QFETCH(qint32, declared);
        QFETCH(qint64, machineMemory);
        QFETCH(QString, reason);
        QByteArray bytes = rectangles(items);
        {
            // The item count follows the table and the counter.
            QDataStream count(&bytes, QIODevice::ReadWrite);
            count.device()->seek(12);
            count << declared;
        }
        MkDocumentReader::setMachineMemory(machineMemory);
        counting.made = 0;
        MkDocumentBuilder builder;
        QSignalSpy built(&builder, &MkDocumentBuilder::built);
        QString error;
        QVERIFY(!builder.start(QStringLiteral("doc.sld"), bytes, &error));
        QCOMPARE(error, reason);
        QVERIFY(!builder.isBusy());
        QCOMPARE(counting.made, 0);

        MkShapeManager manager;
        QDataStream stream(bytes);
        QVERIFY(!manager.load(stream));
        QCOMPARE(counting.made, 0);
        QCOMPARE(manager.getShapeList().size(), 0);
        QCOMPARE(built.count(), 0);
    }

    // 50,000 items: each made once, the progress running 0 to 100 in order
    // over reading, drawing and handing over, and a timer of the event loop
    // firing all along. The document is untouched until all are drawn.
    void aLargeDocumentIsBuiltOnceInSlices()
    {
        const int items = 50000;
        const QByteArray bytes = rectangles(items);
        MkShapeManager manager;
        manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
        counting.made = 0;
        MkDocumentBuilder builder;
        QList<int> progress;
        connect(&builder, &MkDocumentBuilder::progress, this, [&progress](int percent) { progress << percent; });
        int heldWhenReady = -1;
        connect(&builder, &MkDocumentBuilder::ready, this, [&] {
            heldWhenReady = manager.getShapeList().size();
            builder.replaceInSlices(&manager);
        });
        QSignalSpy built(&builder, &MkDocumentBuilder::built);
        QSignalSpy failed(&builder, &MkDocumentBuilder::failed);

        QVERIFY(builder.start(QStringLiteral("large.sld"), bytes));
        QCOMPARE(builder.itemCount(), qint64(items));
        MkEventLoopPulse pulse(20);
        pulse.start();
        builder.buildInSlices();
        QVERIFY(built.wait(120000));
        pulse.stop();
        QCOMPARE(failed.count(), 0);
        QCOMPARE(heldWhenReady, 1);
        QCOMPARE(counting.made, items);
        QVERIFY2(pulse.longestBusyMs() < 500,
                 qPrintable(QStringLiteral("one turn of the event loop took %1 ms").arg(pulse.longestBusyMs())));
        QVERIFY(progress.size() > 2);
        QCOMPARE(progress.last(), 100);
        for (int i = 0; i < progress.size(); ++i) {
            QVERIFY(progress.at(i) >= 0);
            if (i > 0)
                QVERIFY2(progress.at(i) >= progress.at(i - 1),
                         qPrintable(QStringLiteral("%1 after %2").arg(progress.at(i)).arg(progress.at(i - 1))));
        }
        QVERIFY(!builder.isBusy());
        QCOMPARE(manager.getShapeList().size(), items);
        QCOMPARE(manager.itemModel()->rowCount(), items);
        QCOMPARE(counting.made, items);
    }

    // A cancel drops the items made so far; nothing is announced.
    void aCancelledBuildLeavesNothing()
    {
        const QByteArray bytes = rectangles(20000);
        counting.made = 0;
        MkDocumentBuilder builder;
        QSignalSpy built(&builder, &MkDocumentBuilder::built);
        QVERIFY(builder.start(QStringLiteral("large.sld"), bytes));
        builder.buildInSlices();
        QTRY_VERIFY_WITH_TIMEOUT(counting.made > 0, MkTestWait::LongMs);
        builder.cancel();
        QVERIFY(!builder.isBusy());
        QTest::qWait(100);
        QCOMPARE(built.count(), 0);
    }

    // The reading of a file of more than 21 MB: its progress runs in order
    // up to 100 (an int product overflowed there).
    void theReadingProgressOfALargeFileRunsTo100()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("large.sld"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray megabyte(1024 * 1024, '\x5a');
            for (int i = 0; i < 23; ++i)
                QCOMPARE(file.write(megabyte), qint64(megabyte.size()));
        }
        MkDocumentLoader loader;
        QList<int> progress;
        connect(&loader, &MkDocumentLoader::progress, this, [&progress](int percent) { progress << percent; },
                Qt::QueuedConnection);
        QSignalSpy loaded(&loader, &MkDocumentLoader::loaded);
        QVERIFY(loader.start(path));
        QVERIFY(loaded.wait(60000));
        QCoreApplication::processEvents();
        QCOMPARE(loaded.first().at(1).toByteArray().size(), 23 * 1024 * 1024);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 100);
        for (int i = 0; i < progress.size(); ++i) {
            QVERIFY2(progress.at(i) >= 0 && progress.at(i) <= 100, qPrintable(QString::number(progress.at(i))));
            if (i > 0)
                QVERIFY(progress.at(i) > progress.at(i - 1));
        }
    }
};

QTEST_MAIN(tst_MkLargeDocuments)
#include "tst_MkLargeDocuments.moc"
