/*
 * Tests MkShapeManager from adding shapes through to the mark graph. It covers the ids, positions
 * and model rows that new shapes get, and byte-exact saving and loading of the document stream. It
 * checks that damaged, truncated or unbuildable input is refused and leaves the target document as
 * it was, and it covers clearing and removing items. It then checks mark-graph building: scaling,
 * curve tolerance, fill lines, pens, bounds, sort order and reuse of an unchanged graph. Many
 * tests patch bytes at fixed offsets of a one-rectangle document: a 16-byte header of four ints,
 * then per item a type byte, a 16-byte position and the shape record. The variable-text registry
 * and the point sort are singletons shared by every manager, so init resets both before each test.
 */
#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsVecGraph.h"
#include "MkSerialNumberSource.h"
#include "MkShapeText.h"
#include "MkStringSource.h"
#include "MkThreadCpuTimer.h"
#include "MkVariantText.h"
#include "MkVecGraphItemFactory.h"
#include "MkGraphicsResizeItem.h"
#include "MkGraphicsScene.h"
#include "MkPointSort.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTestItemFactories.h"
#include "MkVariantTextManager.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDataStream>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
// Writes the whole document into a growing byte array through the manager's own save, so tests can
// compare hex dumps or patch bytes at known offsets.
QByteArray saveDocument(MkShapeManager &manager)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    manager.save(out);
    return bytes;
}

// The stream reads straight from the given bytes, so a cut-short array simply runs out mid-record
// and the manager's load alone decides whether to report failure.
bool loadDocument(MkShapeManager &manager, const QByteArray &bytes)
{
    QDataStream in(bytes);
    return manager.load(in);
}

// Counts the shapes the manager lists rather than the scene's items, because the scene also holds
// the selection frame and its handles.
int documentItemCount(MkShapeManager &manager)
{
    return manager.getShapeList().size();
}

// The base shape record as the stored format lays it out, written field by
// field with the values a fresh rectangle has; drawn is the flag the
// record keeps of whether the shape was drawn when it was saved.
void writeFreshRectRecord(QDataStream &out, int id, qint32 drawn = 0)
{
    // The rect is four doubles (32 bytes) and each transform nine doubles (72 bytes). After the
    // 16-byte header, the type byte and the 16-byte position, they start at offsets 33, 65 and 137
    // of a one-item document.
    out << QRectF(0, 0, 10, 10) << QTransform() << QTransform();
    out << qint32(2) << 2.0 << 0.0 << true;  // fill: none, 2 mm, 0 degrees, border
    // With the fill fields taking 21 bytes, the id written here sits 205 bytes into the record,
    // which is offset 238 of a one-item document; the whole item, type byte and position included,
    // is 231 bytes.
    out << qint32(0) << drawn << qint32(id) << false << qint32(1);
}
}

// Each test builds its own MkShapeManager; every _data slot feeds rows to the slot of the same
// name without the suffix.
class tst_MkShapeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void addShapeCentresAMillimetreRectOnTheOrigin();
    void addShapeWithoutFactoryReturnsNull();
    void emptyDocumentBytes();
    void oneRectangleBytes();
    void roundTripKeepsEveryItemType();
    void savesAroundAPaintGiveTheSameBytes_data();
    void savesAroundAPaintGiveTheSameBytes();
    void roundTripKeepsTextAndVariableText();
    void loadAddsToWhatTheDocumentHolds();
    void loadGivesDuplicateIdsFreshOnes();
    void damagedDocumentIsRefused_data();
    void damagedDocumentIsRefused();
    void everyTruncationIsRefused();
    void shapeRecordThatCannotBeBuiltIsRefused_data();
    void shapeRecordThatCannotBeBuiltIsRefused();
    void textRecordThatCannotBeLaidOutIsRefused();
    void hatchTooFineForTheOutlineLoadsWithoutIt();
    void damagedDocumentDrawsNoneOfItsItems();
    void inputsThatOnceBrokeTheLoaderAreHandledQuickly();
    void everyTruncationOfATextDocumentIsRefused();
    void clearEmptiesDocumentAndCounter();
    void removeSelectDeletesItemAndRow();

    void markGraphMapsOutlineToMarkUnits();
    void markGraphFollowsCurvesWithinTolerance_data();
    void markGraphFollowsCurvesWithinTolerance();
    void markGraphKeepsStraightLinesAtAnyTolerance();
    void markGraphFollowsBorderAndFill_data();
    void markGraphFollowsBorderAndFill();
    void markGraphCarriesPensAndBounds();
    void markGraphOrder();
    void selectedMarkGraphHoldsSelectionOnly();
    void markGraphCarriesEveryEditSinceTheLastOne_data();
    void markGraphCarriesEveryEditSinceTheLastOne();
    void markGraphIsSortedAgainOnlyWhenTheJobChanged_data();
    void markGraphIsSortedAgainOnlyWhenTheJobChanged();

    void addMatrixCopiesTheFirstSelectedItem();
    void addMatrixWithoutSelectionDoesNothing();
};

// Runs once before all tests; without the registered factories neither addShape nor load can build
// any item, and the tests show Point, None and QRCode stay without one.
void tst_MkShapeManager::initTestCase()
{
    registerEngineItemFactories();
}

// Runs before every test: the registry count and last id and the default topmost-first order that
// later tests check depend on these singletons being reset here, since no manager owns them.
void tst_MkShapeManager::init()
{
    MkVariantTextManager::getInstance()->deleteAll();
    MkPointSort::getInstance()->setShapeMarkSort(NoSort);
}

void tst_MkShapeManager::addShapeCentresAMillimetreRectOnTheOrigin()
{
    MkShapeManager manager;
    // The 10 x 10 rect argument is read in millimetres here; the expected position below is
    // derived from it.
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    QVERIFY(item);
    // Half the side, 5 scaled by 900/193; the item is expected at minus this on both axes, so its
    // centre falls on the origin.
    const double half = 5.0 * 900.0 / 193.0;
    QCOMPARE(item->pos(), QPointF(-half, -half));
    QCOMPARE(item->getShapeBase()->getId(), 0);
    QCOMPARE(item->getShapeType(), ShapeType::Rect);
    // One add moves the id counter from 0 to 1 and puts the item in the manager's scene and one
    // row in its model.
    QCOMPARE(manager.getIdCounter(), 1);
    QCOMPARE(item->scene(), manager.scene());
    QCOMPARE(manager.itemModel()->rowCount(), 1);

    // Another top-left is read as scene pixels, negated.
    MkAbstractGraphicsItem *placed = manager.addShape(ShapeType::Ellipse, QRectF(30, -40, 10, 10));
    // For the top-left (30, -40) the position is (-30, 40): both coordinates negated, with no unit
    // conversion.
    QCOMPARE(placed->pos(), QPointF(-30, 40));
    QCOMPARE(placed->getShapeBase()->getId(), 1);
}

void tst_MkShapeManager::addShapeWithoutFactoryReturnsNull()
{
    MkShapeManager manager;
    // Neither type has a factory, so addShape returns null, and the checks below show a failed add
    // consumes no id and leaves no item.
    QVERIFY(!manager.addShape(ShapeType::Point, QRectF(0, 0, 10, 10)));
    QVERIFY(!manager.addShape(ShapeType::None, QRectF(0, 0, 10, 10)));
    QCOMPARE(manager.getIdCounter(), 0);
    QCOMPARE(documentItemCount(manager), 0);
}

void tst_MkShapeManager::emptyDocumentBytes()
{
    MkShapeManager manager;
    // Sixteen zero bytes: the empty registry's last id and entry count, the id counter and the
    // item count, each a 32-bit int.
    QCOMPARE(saveDocument(manager).toHex(),
             QByteArray("00000000" "00000000"   // variable-text table: last id, no entries
                        "00000000"              // id counter
                        "00000000"));           // no items
}

void tst_MkShapeManager::oneRectangleBytes()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    // Calling boundingRect builds the shape, so the save below sees it in the state it has after a
    // paint.
    item->boundingRect();  // built, as after the first paint

    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        // The expected bytes use the Qt 5.9 stream format, and the comparison requires the
        // manager's output to match it byte for byte.
        out.setVersion(QDataStream::Qt_5_9);
        const QPointF centre = MkCoord::getInstance()->getMm2pixTransform().map(QPointF(5, 5));
        // Header: empty registry (last id 0, no entries), id counter 1, one item.
        out << qint32(0) << qint32(0) << qint32(1) << qint32(1);
        // Type byte 0 for the rectangle, then its position, the negated scene point of the rect's
        // centre at (5, 5) mm.
        out << quint8(0) << -centre;
        writeFreshRectRecord(out, 0);
    }
    const QByteArray saved = saveDocument(manager);
    // 16 header bytes plus the 231-byte item.
    QCOMPARE(saved.size(), 16 + 231);
    QCOMPARE(saved.toHex(), expected.toHex());
}

void tst_MkShapeManager::roundTripKeepsEveryItemType()
{
    MkShapeManager manager;
    const QList<ShapeType> types = {ShapeType::Rect, ShapeType::Ellipse, ShapeType::Polygon,
                                    ShapeType::Line, ShapeType::TDOT};
    // x grows by 50 before each add, so the five items sit at x 50 to 250 and get pens 2 to 6 and
    // rotations of 15 to 75 degrees, each item differing from the others.
    int x = 0;
    for (ShapeType type : types) {
        MkAbstractGraphicsItem *item = manager.addShape(type, QRectF(x += 50, 20, 10, 10));
        item->setPenId(x / 50 + 1);
        item->setTransformParam(QTransform().rotate(15.0 * x / 50).scale(1.5, 0.5));
        MkFillParam fill;
        fill.fillType = int(FillType::Line);
        fill.spac = 0.5;
        fill.angle = 30;
        item->setFillParam(fill);
    }
    // The polygon is the third item added, so it has id 2.
    auto *polygon = dynamic_cast<MkGraphicsPolygonItem *>(manager.scene()->getItemById(2));
    QVERIFY(polygon);
    polygon->setSideCount(7);

    // Building every shape before the save means the saved bytes are those of built shapes, which
    // the reloaded, unbuilt copy must still reproduce.
    manager.getShapeLines();  // builds every shape
    const QByteArray saved = saveDocument(manager);
    MkShapeManager reloaded;
    QVERIFY(loadDocument(reloaded, saved));
    QCOMPARE(documentItemCount(reloaded), types.size());
    QCOMPARE(reloaded.getIdCounter(), manager.getIdCounter());
    QCOMPARE(reloaded.itemModel()->rowCount(), types.size());
    // Not built yet: the records write back as they were read.
    QCOMPARE(saveDocument(reloaded).toHex(), saved.toHex());

    for (int id = 0; id < types.size(); ++id) {
        MkAbstractGraphicsItem *before = manager.scene()->getItemById(id);
        MkAbstractGraphicsItem *after = reloaded.scene()->getItemById(id);
        QVERIFY(after);
        QCOMPARE(after->getShapeType(), before->getShapeType());
        QCOMPARE(after->pos(), before->pos());
        // The reloaded item must be of the same concrete class, not merely the same shape type.
        QCOMPARE(after->metaObject()->className(), before->metaObject()->className());
    }
    auto *reloadedPolygon = dynamic_cast<MkGraphicsPolygonItem *>(reloaded.scene()->getItemById(2));
    QVERIFY(reloadedPolygon);
    QCOMPARE(reloadedPolygon->getSideCount(), 7);
}

// A document with a text item whose variable text has two sources, a second
// text item with a fixed text, a vector drawing and a registry entry.
void buildTextDocument(MkShapeManager &manager, const QString &pltPath)
{
    // A failing QVERIFY here returns only from this helper, which leaves the caller with a partial
    // document, though the test is still marked failed.
    auto *serialText = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
    QVERIFY(serialText);
    serialText->setFixedText(QStringLiteral("Fixed"));
    serialText->setEnableVariantText(true);
    auto *lot = new MkStringSource();
    lot->setText(QStringLiteral("Lot-"));
    auto *serial = new MkSerialNumberSource();
    // With the serial range 5 to 500, the first value is 5, so the joined sources read "Lot-5".
    serial->setBegin(5);
    serial->setEnd(500);
    serialText->getVariantText()->addSource(lot);
    serialText->getVariantText()->addSource(serial);
    // The source list is refreshed, the values updated and the result copied into the item's text,
    // in this order, before the text is compared.
    serialText->getVariantText()->updateSrcList();
    serialText->getVariantText()->update();
    serialText->fromVariantTextSetText();
    QCOMPARE(serialText->text(), QStringLiteral("Lot-5"));

    auto *plain = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(30, 30, 10, 10)));
    QVERIFY(plain);
    plain->setFixedText(QStringLiteral("Plain\nTwo lines"));
    plain->setLineSpan(2.5);

    // The factory takes the drawing's file from this path when a VecGraph item is added, so it is
    // set first.
    MkVecGraphItemFactory::getInstance()->setPath(pltPath);
    QVERIFY(manager.addShape(ShapeType::VecGraph, QRectF(-20, 10, 10, 10)));

    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    // After init emptied the registry, registering the plain item's shape base yields id 1, which
    // the reload test expects as the last id.
    const int id = table->newItem(dynamic_cast<MkTextShapeBase *>(plain->getShapeBase()));
    auto *fixed = new MkStringSource();
    fixed->setText(QStringLiteral("shared"));
    table->getVariantText(dynamic_cast<MkTextShapeBase *>(plain->getShapeBase()))->addSource(fixed);
    QCOMPARE(id, 1);
    // Builds every shape, so a save right after this gives the bytes of built shapes.
    manager.getShapeLines();  // builds every shape
}

QString writePlt(const QTemporaryDir &dir)
{
    // Writes five short plotter commands to a file inside the temporary directory and returns its
    // path.
    const QString path = dir.filePath(QStringLiteral("logo.plt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("PU0 0;\nPD100 0;\nPD100 50;\nPU10 10;\nPD20 40;\n");
    return path;
}

void tst_MkShapeManager::savesAroundAPaintGiveTheSameBytes_data()
{
    // One row starts from items added in code, the other from a document read from hand-written
    // bytes.
    QTest::addColumn<bool>("fromAFile");
    QTest::newRow("made here") << false;
    QTest::newRow("read from a file") << true;
}

// Two saves of an unchanged document give the same bytes whether or not
// the canvas painted it in between. A document read from a file saves as
// the file holds it: its records keep the drawn flag they were stored with,
// set or clear, whether its shapes are drawn or not.
void tst_MkShapeManager::savesAroundAPaintGiveTheSameBytes()
{
    QFETCH(bool, fromAFile);
    MkShapeManager manager;
    QByteArray file;
    if (fromAFile) {
        QDataStream out(&file, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_9);
        // Header: empty registry, id counter 2, two items.
        out << qint32(0) << qint32(0) << qint32(2) << qint32(2);
        // The first record is at (100, 0) with id 1 and its drawn flag set; the second is at the
        // origin with id 0 and the flag clear. The file therefore holds one record with each flag
        // value.
        for (qint32 drawn : {1, 0}) {
            out << quint8(0) << QPointF(100 * drawn, 0);
            writeFreshRectRecord(out, drawn, drawn);
        }
        QVERIFY(loadDocument(manager, file));
    } else {
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        manager.addShape(ShapeType::Ellipse, QRectF(20, 0, 10, 10));
        auto *text = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(40, 0, 10, 10)));
        QVERIFY(text);
        text->setFixedText(QStringLiteral("Z540"));
    }
    // Each to be drawn at the next paint, as after an edit.
    for (MkShapeBase *shape : manager.getShapeList())
        shape->setUpdate(1);

    const QByteArray before = saveDocument(manager);
    // A loaded document must save back exactly as the file held it, drawn flags included.
    if (fromAFile)
        QCOMPARE(before.toHex(), file.toHex());
    // A real view shown and repainted draws the shapes. qWaitForWindowExposed needs a platform
    // able to show the window.
    QGraphicsView view(manager.scene());
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    // After the paint every shape's update flag is clear, so the second save runs on drawn shapes.
    for (const MkShapeBase *shape : manager.getShapeList())
        QVERIFY(!shape->isUpdate());
    QCOMPARE(saveDocument(manager).toHex(), before.toHex());
}

void tst_MkShapeManager::roundTripKeepsTextAndVariableText()
{
    QTemporaryDir dir;
    MkShapeManager manager;
    buildTextDocument(manager, writePlt(dir));
    const QByteArray saved = saveDocument(manager);

    // Clearing the document also empties the variable-text registry, as the next check shows, so
    // the load below rebuilds its one entry.
    manager.clear();
    QCOMPARE(MkVariantTextManager::getInstance()->count(), 0);
    QVERIFY(loadDocument(manager, saved));
    QCOMPARE(MkVariantTextManager::getInstance()->count(), 1);
    // The registry's last id comes back as 1, so new entries go on numbering after the loaded one.
    QCOMPARE(MkVariantTextManager::getInstance()->getLastId(), 1);
    QCOMPARE(documentItemCount(manager), 3);

    auto *serialText = dynamic_cast<MkGraphicsTextItem *>(manager.scene()->getItemById(0));
    QVERIFY(serialText);
    QVERIFY(serialText->isEnableVariantText());
    QCOMPARE(serialText->text(), QStringLiteral("Lot-5"));
    QCOMPARE(serialText->getFixedText(), QStringLiteral("Fixed"));
    QCOMPARE(serialText->getVariantText()->count(), 2);
    auto *plain = dynamic_cast<MkGraphicsTextItem *>(manager.scene()->getItemById(1));
    QVERIFY(plain);
    QCOMPARE(plain->text(), QStringLiteral("Plain\nTwo lines"));
    QCOMPARE(plain->getLineSpan(), 2.5);
    auto *vec = dynamic_cast<MkGraphicsVecGraph *>(manager.scene()->getItemById(2));
    QVERIFY(vec);
    // The drawing keeps the absolute path it was created from.
    QCOMPARE(vec->getImagePath(), dir.filePath(QStringLiteral("logo.plt")));

    // Builds the loaded shapes so the save compares the bytes of built shapes with the original
    // save of built shapes.
    manager.getShapeLines();
    QCOMPARE(saveDocument(manager).toHex(), saved.toHex());
    // The serial number goes on from where it was saved.
    QCOMPARE(serialText->getVariantText()->getNext(), QStringLiteral("Lot-6"));
}

void tst_MkShapeManager::everyTruncationOfATextDocumentIsRefused()
{
    QTemporaryDir dir;
    MkShapeManager source;
    buildTextDocument(source, writePlt(dir));
    const QByteArray saved = saveDocument(source);
    // Drops the source's registry entry so the count checked in the loop below reflects only what
    // the refused loads leave behind.
    MkVariantTextManager::getInstance()->deleteAll();

    MkShapeManager target;
    // The target holds one rectangle, so any item or row a refused load left behind would show in
    // the final bytes and row count.
    target.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    const QByteArray before = saveDocument(target);
    // Tries every prefix from empty up to one byte short of the whole document.
    for (int length = 0; length < saved.size(); ++length) {
        // The failure message carries the prefix length that was wrongly accepted.
        QVERIFY2(!loadDocument(target, saved.left(length)), qPrintable(QString::number(length)));
        // No refused load may leave a registry entry behind.
        QCOMPARE(MkVariantTextManager::getInstance()->count(), 0);
    }
    QCOMPARE(saveDocument(target).toHex(), before.toHex());
    QCOMPARE(target.itemModel()->rowCount(), 1);
}

void tst_MkShapeManager::loadAddsToWhatTheDocumentHolds()
{
    MkShapeManager source;
    source.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    source.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    source.addShape(ShapeType::Line, QRectF(0, 0, 10, 10));
    const QByteArray saved = saveDocument(source);

    MkShapeManager target;
    // Load appends: one existing item plus the three loaded ones gives four items and four model
    // rows.
    target.addShape(ShapeType::TDOT, QRectF(0, 0, 10, 10));
    QVERIFY(loadDocument(target, saved));
    QCOMPARE(documentItemCount(target), 4);
    QCOMPARE(target.itemModel()->rowCount(), 4);
}

void tst_MkShapeManager::loadGivesDuplicateIdsFreshOnes()
{
    MkShapeManager source;
    for (int i = 0; i < 3; ++i)
        source.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    const QByteArray saved = saveDocument(source);

    MkShapeManager target;
    target.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));  // id 0
    QVERIFY(loadDocument(target, saved));                       // ids 0, 1, 2 again

    QSet<int> ids;
    const QVector<MkShapeBase *> shapes = target.getShapeList();
    // Every id ends up below the counter, so the counter alone is enough to pick a free id.
    for (MkShapeBase *shape : shapes) {
        ids.insert(shape->getId());
        QVERIFY(shape->getId() < target.getIdCounter());
    }
    // Four distinct ids: the loaded items that clashed with existing ones were renumbered.
    QCOMPARE(ids.size(), 4);
    // The next item takes an id no item has.
    MkAbstractGraphicsItem *next = target.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    QVERIFY(!ids.contains(next->getShapeBase()->getId()));

    // An id at the end of int is replaced too, so that numbering never overflows.
    MkShapeManager single;
    // A one-rectangle document whose only id, 0, sits at byte 238.
    single.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    QByteArray huge = saveDocument(single);
    // Header 16 plus type byte 1 plus position 16 puts the record at 33; rect 32, two transforms
    // 72 each, fill 21, then two 4-byte fields before the id.
    const int idOffset = 33 + 32 + 72 + 72 + 21 + 4 + 4;  // the rectangle's id
    QCOMPARE(huge.mid(idOffset, 4).toHex(), QByteArray("00000000"));
    // Sets the id to the largest int.
    huge.replace(idOffset, 4, QByteArray::fromHex("7fffffff"));
    MkShapeManager fresh;
    QVERIFY(loadDocument(fresh, huge));
    // The oversized id is replaced by the stored counter value 1, and the counter advances to 2.
    QCOMPARE(fresh.getShapeList().first()->getId(), 1);
    QCOMPARE(fresh.getIdCounter(), 2);

    // So is a counter at the end of int.
    huge.replace(8, 4, QByteArray::fromHex("7fffffff"));
    MkShapeManager counted;
    QVERIFY(loadDocument(counted, huge));
    // The test expects the loader to bring the counter down to 2^30 + 1 and the next add to take
    // exactly that id; the document then still saves and loads.
    QCOMPARE(counted.getIdCounter(), (1 << 30) + 1);
    MkAbstractGraphicsItem *after = counted.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    QCOMPARE(after->getShapeBase()->getId(), (1 << 30) + 1);
    QVERIFY(loadDocument(counted, saveDocument(counted)));
}

void tst_MkShapeManager::damagedDocumentIsRefused_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("replacement");

    // Layout of the one-rectangle document: 0 table last id, 4 table count,
    // 8 id counter, 12 item count, 16 type byte, 17 position.
    QTest::newRow("unknown type byte") << 16 << QByteArray::fromHex("0c");
    // Byte 3 is a type the factories do not serve, like 0b and 06 below.
    QTest::newRow("type Point has no factory") << 16 << QByteArray::fromHex("03");
    QTest::newRow("type None has no factory") << 16 << QByteArray::fromHex("0b");
    QTest::newRow("type QRCode not registered") << 16 << QByteArray::fromHex("06");
    QTest::newRow("negative item count") << 12 << QByteArray::fromHex("ffffffff");
    // A count far larger than the bytes that follow; load must fail without trying to build that
    // many items.
    QTest::newRow("item count beyond the stream") << 12 << QByteArray::fromHex("7fffffff");
    // Declares two items where one is stored, so the stream runs out in the second.
    QTest::newRow("one item more than stored") << 12 << QByteArray::fromHex("00000002");
    QTest::newRow("negative table count") << 4 << QByteArray::fromHex("ffffffff");
    QTest::newRow("table count beyond the stream") << 4 << QByteArray::fromHex("7fffffff");
    // Declares one registry entry that is absent, so load reads the item bytes in its place and
    // must still refuse.
    QTest::newRow("table entry that is not there") << 4 << QByteArray::fromHex("00000001");
    // The big-endian bit pattern of a quiet NaN written over the position's x.
    QTest::newRow("position not a number") << 17 << QByteArray::fromHex("7ff8000000000000");
}

void tst_MkShapeManager::damagedDocumentIsRefused()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);

    MkShapeManager source;
    source.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    QByteArray damaged = saveDocument(source);
    // Overwrites as many bytes as the replacement holds, leaving the length unchanged.
    damaged.replace(offset, replacement.size(), replacement);

    MkShapeManager target;
    // The target already holds an ellipse; a refused load must leave its bytes, its one model row
    // and the empty registry exactly as they were.
    target.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    const QByteArray before = saveDocument(target);

    QVERIFY(!loadDocument(target, damaged));
    QCOMPARE(saveDocument(target).toHex(), before.toHex());
    QCOMPARE(target.itemModel()->rowCount(), 1);
    QCOMPARE(MkVariantTextManager::getInstance()->count(), 0);
}

namespace {
// QDataStream writes a double as eight big-endian bytes by default, so this gives the bytes to
// splice into a saved document.
QByteArray bigEndianDouble(double value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}
}

void tst_MkShapeManager::shapeRecordThatCannotBeBuiltIsRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("replacement");

    // A one-item document: the shape record starts at 33; a base record
    // holds rect (33), transform (65), rounding transform (137), fill type
    // (209), spacing (213), angle (221), border (229).
    QTest::newRow("polygon with two billion sides")
        << int(ShapeType::Polygon) << 33 << QByteArray::fromHex("7fffffff");
    // A NaN in the first of the transform's nine doubles.
    QTest::newRow("transform not a number")
        << int(ShapeType::Rect) << 65 << bigEndianDouble(qQNaN());
    // Offset 49 is the rect's width, the third of its four doubles.
    QTest::newRow("rectangle a light year wide")
        << int(ShapeType::Ellipse) << 49 << bigEndianDouble(9.46e18);
    // The transform's first double becomes 1e12.
    QTest::newRow("transform scaling beyond any field")
        << int(ShapeType::Rect) << 65 << bigEndianDouble(1e12);
    // The ninth of the transform's nine doubles gets a nonzero value.
    QTest::newRow("transform with a perspective part")
        << int(ShapeType::TDOT) << 65 + 8 * 8 << bigEndianDouble(0.005);
    // The seventh double of the rounding transform gets a huge value.
    QTest::newRow("rounding transform moving beyond any field")
        << int(ShapeType::Ellipse) << 137 + 6 * 8 << bigEndianDouble(4.7e233);
    // The spacing at 213 becomes infinity.
    QTest::newRow("hatch spacing not a number")
        << int(ShapeType::TDOT) << 213 << bigEndianDouble(qInf());
}

void tst_MkShapeManager::shapeRecordThatCannotBeBuiltIsRefused()
{
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);

    MkShapeManager source;
    source.addShape(static_cast<ShapeType>(type), QRectF(0, 0, 10, 10));
    QByteArray damaged = saveDocument(source);
    damaged.replace(offset, replacement.size(), replacement);

    MkShapeManager target;
    // A record that reads but cannot be built is refused, and the fresh target keeps no item or
    // row.
    QVERIFY(!loadDocument(target, damaged));
    QCOMPARE(documentItemCount(target), 0);
    QCOMPARE(target.itemModel()->rowCount(), 0);
}

namespace {
// A document of one test pattern hatched too finely for its outline: the
// pattern draws at fixed coordinates whatever its stored rect says, so its
// real outline, not the rect, decides what the hatch costs.
QByteArray tooFineHatchDocument()
{
    // A saved TDOT item whose record is patched below.
    MkShapeManager source;
    source.addShape(ShapeType::TDOT, QRectF(0, 0, 10, 10));
    QByteArray bytes = saveDocument(source);
    // Width and height at 49 and 57 become 10.
    bytes.replace(49, 16, bigEndianDouble(10) + bigEndianDouble(10));          // rect 10 x 10
    // m11 at 65 and m22 at 97, the first and fifth transform doubles, become 0.8.
    bytes.replace(65, 8, bigEndianDouble(0.8));                                // m11
    bytes.replace(97, 8, bigEndianDouble(0.8));                                // m22
    // The fill type at 209 becomes 1 and the spacing at 213 becomes 0.0006, the hatch the test
    // calls too fine.
    bytes.replace(209, 12, QByteArray::fromHex("00000001") + bigEndianDouble(0.0006));
    return bytes;
}

// Non-null only while warningsOfLoad runs, and points into that call's local list.
QStringList *capturedWarnings = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings are kept; this handler does not forward messages, so nothing is printed while
    // it is installed.
    if (type == QtWarningMsg && capturedWarnings)
        capturedWarnings->append(message);
}

// The warnings the document's load logs.
QStringList warningsOfLoad(const QByteArray &document, bool *loaded)
{
    QStringList warnings;
    // The list pointer is set before the handler goes in and cleared only after the previous
    // handler is back, so the handler never appends through a stale pointer.
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    MkShapeManager target;
    *loaded = loadDocument(target, document);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    return warnings;
}
}

void tst_MkShapeManager::hatchTooFineForTheOutlineLoadsWithoutIt()
{
    QByteArray damaged = tooFineHatchDocument();
    MkShapeManager target;
    // Times the load; the test expects a declined hatch to cost under a second.
    MkThreadCpuTimer work;
    // QtTest fails the test unless the load logs a warning matching this pattern, and keeps it out
    // of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too fine for the outline")));
    QVERIFY(loadDocument(target, damaged));
    QVERIFY(work.elapsedMs() < 1000);
    QCOMPARE(documentItemCount(target), 1);
    // The shape loads but keeps no fill lines and reports its fill as declined.
    QVERIFY(target.getShapeList().first()->isFillDeclined());
    QVERIFY(target.getShapeList().first()->getFillLines().isEmpty());

    // The same hatch at a sane spacing is built.
    damaged.replace(213, 8, bigEndianDouble(0.5));
    MkShapeManager sane;
    QVERIFY(loadDocument(sane, damaged));
    QVERIFY(!sane.getShapeList().first()->isFillDeclined());
    QVERIFY(!sane.getShapeList().first()->getFillLines().isEmpty());
}

void tst_MkShapeManager::damagedDocumentDrawsNoneOfItsItems()
{
    // Drawing the pattern warns that its hatch is declined: a whole document
    // draws it once, one whose records do not all read never draws it.
    const QByteArray whole = tooFineHatchDocument();
    QByteArray damaged = whole;
    // The header's item count becomes 2 while only one record follows.
    damaged.replace(12, 4, QByteArray::fromHex("00000002"));  // a second item the stream lacks
    // Counts the captured warnings containing the decline phrase.
    const auto declines = [](const QStringList &warnings) {
        return warnings.filter(QStringLiteral("too fine for the outline")).size();
    };

    bool loaded = false;
    // The whole document logs the decline once during its load.
    QCOMPARE(declines(warningsOfLoad(whole, &loaded)), 1);
    QVERIFY(loaded);
    // The damaged document logs no decline, so the item it read fully was never drawn before the
    // load failed.
    QCOMPARE(declines(warningsOfLoad(damaged, &loaded)), 0);
    QVERIFY(!loaded);
}

void tst_MkShapeManager::inputsThatOnceBrokeTheLoaderAreHandledQuickly()
{
    // MK_SOURCE_DIR comes from the build; the folder must hold at least one stored input.
    const QDir folder(QStringLiteral(MK_SOURCE_DIR "/fuzz/sld/regressions"));
    const QStringList names = folder.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        MkShapeManager target;
        MkThreadCpuTimer work;
        // Whatever loads must save a document that loads again; whatever is refused must leave the
        // fresh target empty.
        if (loadDocument(target, file.readAll())) {
            // What loads saves a document that loads again.
            MkShapeManager again;
            QVERIFY2(loadDocument(again, saveDocument(target)), qPrintable(name));
        } else {
            QCOMPARE(documentItemCount(target), 0);
        }
        // Each file, accepted or refused, must load within 2000 ms by the timer.
        QVERIFY2(work.elapsedMs() < 2000, qPrintable(name));
    }
}

void tst_MkShapeManager::textRecordThatCannotBeLaidOutIsRefused()
{
    MkShapeManager source;
    auto *text = dynamic_cast<MkGraphicsTextItem *>(source.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
    QVERIFY(text);
    text->setFixedText(QStringLiteral("two\nlines"));
    text->setLineSpan(3.25);
    // The saved text holds two lines at a row spacing of 3.25.
    const QByteArray saved = saveDocument(source);
    const QByteArray rowSpacing = bigEndianDouble(3.25); // millimetres, as stored
    // Finds the first occurrence of the eight bytes of 3.25; the test treats that as the stored
    // row spacing.
    const int at = saved.indexOf(rowSpacing);
    QVERIFY(at > 0);

    // Spacings too large either way, and NaN, each make the text impossible to lay out.
    const QList<double> badSpacings = {1e300, -1e300, qQNaN()};
    for (double bad : badSpacings) {
        QByteArray damaged = saved;
        damaged.replace(at, 8, bigEndianDouble(bad));
        MkShapeManager target;
        QVERIFY(!loadDocument(target, damaged));
        QCOMPARE(documentItemCount(target), 0);
    }
    // The unpatched bytes still load, so the refusals above come from the spacing alone.
    MkShapeManager target;
    QVERIFY(loadDocument(target, saved));
    QCOMPARE(documentItemCount(target), 1);
}

void tst_MkShapeManager::everyTruncationIsRefused()
{
    MkShapeManager source;
    source.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    source.addShape(ShapeType::Polygon, QRectF(0, 0, 10, 10));
    source.addShape(ShapeType::Line, QRectF(0, 0, 10, 10));
    const QByteArray saved = saveDocument(source);

    MkShapeManager target;
    target.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    const QByteArray before = saveDocument(target);
    // The source's three items are tried against a target holding one ellipse.
    for (int length = 0; length < saved.size(); ++length) {
        QVERIFY2(!loadDocument(target, saved.left(length)), qPrintable(QString::number(length)));
        // The target keeps its one item after each refused prefix.
        QCOMPARE(documentItemCount(target), 1);
    }
    QCOMPARE(saveDocument(target).toHex(), before.toHex());
    QCOMPARE(target.itemModel()->rowCount(), 1);
    // After all the refusals the full document still loads and appends, giving four items.
    QVERIFY(loadDocument(target, saved));
    QCOMPARE(documentItemCount(target), 4);
}

void tst_MkShapeManager::clearEmptiesDocumentAndCounter()
{
    MkShapeManager manager;
    // A selected item makes the selection frame visible before the clear.
    manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setSelected(true);
    manager.addShape(ShapeType::Line, QRectF(0, 0, 10, 10));
    manager.clear();
    QCOMPARE(documentItemCount(manager), 0);
    QCOMPARE(manager.itemModel()->rowCount(), 0);
    QCOMPARE(manager.getIdCounter(), 0);
    // The selection frame stays in the scene, hidden, with its handles.
    const QList<QGraphicsItem *> left = manager.scene()->items();
    // Nine items remain, each the frame or a child of it, all hidden.
    QCOMPARE(left.size(), 9);
    QGraphicsItem *frame = manager.scene()->getGraphicsResizeItem();
    for (QGraphicsItem *item : left) {
        QVERIFY(item == frame || item->parentItem() == frame);
        QVERIFY(!item->isVisible());
    }
    // The cleared document saves as the same sixteen zero bytes as a new one.
    QCOMPARE(saveDocument(manager).toHex(), QByteArray("00000000000000000000000000000000"));
}

void tst_MkShapeManager::removeSelectDeletesItemAndRow()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *kept = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *removed = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    // QPointer turns null once the item object is deleted.
    QPointer<MkAbstractGraphicsItem> watch(removed);
    removed->setSelected(true);
    manager.removeSelect();
    QVERIFY(watch.isNull());
    QCOMPARE(documentItemCount(manager), 1);
    QCOMPARE(manager.itemModel()->rowCount(), 1);
    // The one remaining row's first column holds the kept item's id.
    QCOMPARE(manager.itemModel()->index(0, 0).data().toInt(), kept->getShapeBase()->getId());
}

void tst_MkShapeManager::markGraphMapsOutlineToMarkUnits()
{
    MkShapeManager manager;
    // By default both scale factors equal the screen-to-mark factor.
    const float mark = float(MkCoord::getInstance()->screen2mark());
    QCOMPARE(manager.getScale(), qMakePair(mark, mark));

    // With scale (2, 3) the test checks that each outline point becomes (x + 5) * 2, (y + 5) * 3
    // for the position (5, 5).
    manager.setScale(2.0f, 3.0f);
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    item->setPos(5, 5);
    const MkMarkGraph graph = manager.getShapeLines();
    QCOMPARE(graph.objects.size(), 1);
    // The item's own outline, in item coordinates, split into polygons.
    const QList<QPolygonF> shapePolygons = item->getShapeBase()->getLines().toSubpathPolygons();
    const QList<QPolygonF> &outline = graph.objects.first().outline;
    QCOMPARE(outline.size(), shapePolygons.size());
    for (int i = 0; i < outline.size(); ++i) {
        QCOMPARE(outline[i].size(), shapePolygons[i].size());
        for (int k = 0; k < outline[i].size(); ++k) {
            const QPointF p = shapePolygons[i][k];
            QCOMPARE(outline[i][k], QPointF((p.x() + 5) * 2, (p.y() + 5) * 3));
        }
    }
    // The first vertex is the local origin: (0 + 5) * 2 = 10 and (0 + 5) * 3 = 15.
    QCOMPARE(outline.first().first(), QPointF(10, 15));
    const double side = 10 * 900.0 / 193.0;
    // The opposite corner on the top edge, at x (side + 5) * 2 with side 10 scaled by 900/193.
    QVERIFY(outline.first().contains(QPointF((side + 5) * 2, 15)));
}

void tst_MkShapeManager::markGraphFollowsCurvesWithinTolerance_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("toleranceMm");  // 0: none set
    QTest::newRow("2 mm circle") << 2.0 << 0.0;
    QTest::newRow("100 mm circle") << 100.0 << 0.0;
    QTest::newRow("2 mm circle, 10 um") << 2.0 << 0.010;
    QTest::newRow("100 mm circle, 25 um") << 100.0 << 0.025;
}

// Every vertex and chord midpoint of a circle's marked outline lies within
// the tolerance of the true circle (the canvas's own polygon of the 100 mm
// circle does not), in the subpaths of the canvas polygon. A tolerance the
// device sets is used as it is: the polygon is no finer than it needs.
void tst_MkShapeManager::markGraphFollowsCurvesWithinTolerance()
{
    QFETCH(double, diameter);
    QFETCH(double, toleranceMm);
    MkShapeManager manager;
    // The scene pixels in one millimetre, used to size the circle and to convert errors back to
    // millimetres.
    const double pixPerMm = MkCoord::getInstance()->mm2pix(1.0);
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    const QRectF now = item->sceneBoundingRect();
    // Scales the ellipse so its scene bounding box is the row's diameter in millimetres.
    item->scale(diameter * pixPerMm / now.width(), diameter * pixPerMm / now.height());
    const float scale = manager.getScale().first;
    // Mark units per millimetre: the manager's x scale times pixels per millimetre.
    const double unitsPerMm = scale * pixPerMm;
    // The vertex count of the first outline polygon before any tolerance is set.
    const int defaultVertices = manager.getShapeLines().objects.value(0).outline.value(0).size();
    // A row tolerance of 0 sets 0, which the check below shows yields the default MarkTolerance.
    manager.setCurveTolerance(toleranceMm * unitsPerMm);
    const double tolerance = toleranceMm > 0 ? toleranceMm : MkShapeManager::MarkTolerance;
    QCOMPARE(manager.curveTolerance(), tolerance * unitsPerMm);
    const MkMarkGraph graph = manager.getShapeLines();
    const QList<QPolygonF> &outline = graph.objects.value(0).outline;
    // The canvas polygon in the same mark units: moved by the item's position, then scaled.
    const QList<QPolygonF> canvas = item->getShapeBase()->getLines().toSubpathPolygons(
            QTransform::fromTranslate(item->pos().x(), item->pos().y()) * QTransform::fromScale(scale, scale));
    QCOMPARE(outline.size(), canvas.size());

    QRectF box;
    for (const QPolygonF &polygon : outline)
        box |= polygon.boundingRect();
    const QPointF centre = box.center();
    const double radius = diameter / 2 * unitsPerMm;
    // The outline's box is one diameter wide to within a millionth of the radius.
    QVERIFY(qAbs(box.width() - 2 * radius) < 1e-6 * radius);
    // Returns the largest radial error in millimetres over every vertex and every chord midpoint.
    auto farthest = [&](const QList<QPolygonF> &polygons) {
        double worst = 0;
        for (const QPolygonF &polygon : polygons) {
            for (int i = 0; i < polygon.size(); ++i) {
                // For the first vertex there is no previous one, so the vertex stands in for the
                // midpoint.
                for (const QPointF &p : {polygon.at(i), i > 0 ? (polygon.at(i - 1) + polygon.at(i)) / 2 : polygon.at(i)})
                    worst = qMax(worst, qAbs(QLineF(centre, p).length() - radius) / unitsPerMm);
            }
        }
        return worst;
    };
    QVERIFY2(farthest(outline) <= tolerance, qPrintable(QString::number(farthest(outline) * 1000) + " um"));
    if (toleranceMm > 0) {
        // A set tolerance is used in full: the error exceeds a quarter of it and the polygon has
        // fewer vertices than the default one.
        QVERIFY2(farthest(outline) > tolerance / 4, qPrintable(QString::number(farthest(outline) * 1000) + " um"));
        QVERIFY(outline.value(0).size() < defaultVertices);
    }
    // For the 100 mm circle the canvas's own polygon is more than 5 micrometres off the true
    // circle.
    if (diameter > 10)
        QVERIFY(farthest(canvas) > 0.005);
}

// Straight outlines and hatch lines do not depend on the curve tolerance.
void tst_MkShapeManager::markGraphKeepsStraightLinesAtAnyTolerance()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkFillParam fill;
    fill.fillType = int(FillType::Line);
    fill.spac = 0.5;
    item->setFillParam(fill);
    const MkMarkObject before = manager.getShapeLines().objects.value(0);
    // A coarse tolerance of 50 changes neither the rectangle's outline nor its hatch lines.
    manager.setCurveTolerance(50);
    const MkMarkObject after = manager.getShapeLines().objects.value(0);
    QCOMPARE(after.outline, before.outline);
    QCOMPARE(after.fillLines, before.fillLines);
    // A negative tolerance falls back to MarkTolerance in millimetres converted by scale and
    // pixels.
    manager.setCurveTolerance(-1);
    QCOMPARE(manager.curveTolerance(), manager.getScale().first * MkCoord::getInstance()->mm2pix(MkShapeManager::MarkTolerance));
}

void tst_MkShapeManager::markGraphFollowsBorderAndFill_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("fillType");
    QTest::addColumn<bool>("hasOutline");
    QTest::addColumn<bool>("hasFill");

    // The border flag alone decides the outline, and any line fill gives fill lines.
    QTest::newRow("border, no fill") << true << int(FillType::None) << true << false;
    QTest::newRow("border and line fill") << true << int(FillType::Line) << true << true;
    QTest::newRow("fill only") << false << int(FillType::Line) << false << true;
    QTest::newRow("uline fill only") << false << int(FillType::ULine) << false << true;
    QTest::newRow("nothing to mark") << false << int(FillType::None) << false << false;
}

void tst_MkShapeManager::markGraphFollowsBorderAndFill()
{
    QFETCH(bool, border);
    QFETCH(int, fillType);
    QFETCH(bool, hasOutline);
    QFETCH(bool, hasFill);

    MkShapeManager manager;
    MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkFillParam fill;
    fill.isEnableBorder = border;
    fill.fillType = fillType;
    fill.spac = 1.0;
    item->setFillParam(fill);

    const MkMarkGraph graph = manager.getShapeLines();
    QCOMPARE(graph.objects.size(), 1);
    QCOMPARE(!graph.objects.first().outline.isEmpty(), hasOutline);
    QCOMPARE(!graph.objects.first().fillLines.isEmpty(), hasFill);
    // Each fill line is moved by the item's position and then scaled, like the outline.
    if (hasFill) {
        const QVector<QLineF> &shapeLines = item->getShapeBase()->getFillLines();
        QCOMPARE(graph.objects.first().fillLines.size(), shapeLines.size());
        const auto [sx, sy] = manager.getScale();
        const QLineF first = shapeLines.first();
        const QPointF pos = item->pos();
        QCOMPARE(graph.objects.first().fillLines.first(),
                 QLineF((first.x1() + pos.x()) * sx, (first.y1() + pos.y()) * sy,
                        (first.x2() + pos.x()) * sx, (first.y2() + pos.y()) * sy));
    }
}

void tst_MkShapeManager::markGraphCarriesPensAndBounds()
{
    MkShapeManager manager;
    // A negative y scale; the expected bounds below scale y by 3, not by -3.
    manager.setScale(2.0f, -3.0f);
    MkAbstractGraphicsItem *a = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    MkAbstractGraphicsItem *b = manager.addShape(ShapeType::Ellipse, QRectF(0, 0, 10, 10));
    a->setPenId(7);
    b->setPenId(16);
    a->setPos(10, 20);
    b->setPos(-100, 50);

    const MkMarkGraph graph = manager.getShapeLines();
    QCOMPARE(graph.objects.size(), 2);
    // Topmost first without sorting.
    QCOMPARE(graph.objects[0].penId, 16);
    QCOMPARE(graph.objects[1].penId, 7);

    QRectF box = a->boundingRect();
    box.moveTo(a->pos());
    // The item's box placed at its position, then scaled by 2 and by 3.
    const QRectF expected(box.left() * 2, box.top() * 3, box.width() * 2, box.height() * 3);
    QCOMPARE(graph.objects[1].bounds, expected);
    // The graph's bounds are the union of its objects' bounds.
    QCOMPARE(graph.bounds, graph.objects[0].bounds | graph.objects[1].bounds);
}

void tst_MkShapeManager::markGraphOrder()
{
    MkShapeManager manager;
    // Added in this order, so the last one added, at x = 0, is topmost.
    const QList<double> xs = {100, -200, 0};
    for (double x : xs)
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPos(x, 0);

    auto firstXs = [&manager]() {
        QList<double> result;
        const MkMarkGraph graph = manager.getShapeLines();
        for (const MkMarkObject &object : graph.objects)
            result.append(object.bounds.left() / manager.getScale().first);
        return result;
    };
    QCOMPARE(firstXs(), (QList<double>{0, -200, 100}));  // topmost first
    // The sort orders objects by position, ignoring stacking.
    MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
    QCOMPARE(firstXs(), (QList<double>{-200, 0, 100}));
    MkPointSort::getInstance()->setShapeMarkSort(RightToLeft);
    QCOMPARE(firstXs(), (QList<double>{100, 0, -200}));
}

void tst_MkShapeManager::selectedMarkGraphHoldsSelectionOnly()
{
    MkShapeManager manager;
    manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(2);
    manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(3);
    MkAbstractGraphicsItem *chosen = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    chosen->setPenId(4);
    chosen->setSelected(true);

    // Only the selected item is in the graph and the selected list; the full list still holds all
    // three.
    const MkMarkGraph graph = manager.getSelectedShapeLines();
    QCOMPARE(graph.objects.size(), 1);
    QCOMPARE(graph.objects.first().penId, 4);
    QCOMPARE(manager.getSelectedShapeList(), QVector<MkShapeBase *>{chosen->getShapeBase()});
    QCOMPARE(manager.getShapeList().size(), 3);
}

void tst_MkShapeManager::markGraphIsSortedAgainOnlyWhenTheJobChanged_data()
{
    QTest::addColumn<QString>("change");
    // Each row applies one change between two graphs, "nothing" applying none.
    for (const char *change : {"nothing", "pen", "pen in a graph of the selection", "stacking order", "item added",
                               "item removed", "move", "sort"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// A repeat graph of an unchanged job is the graph before, not sorted again;
// after any change it is what a graph of the items painted and sorted afresh
// gives.
void tst_MkShapeManager::markGraphIsSortedAgainOnlyWhenTheJobChanged()
{
    QFETCH(QString, change);
    // Set before the manager is built, so both graphs below are sorted left to right.
    MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
    MkShapeManager manager;
    // Two items start at the same place: their stacking order decides which goes first.
    QList<MkAbstractGraphicsItem *> items;
    for (int pen : {1, 2, 3}) {
        MkAbstractGraphicsItem *item = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        // Pens 1 and 2 sit together at x 0 and pen 3 at x 40.
        item->setPos(pen == 3 ? 40 : 0, 0);
        item->setPenId(pen);
        items.append(item);
    }
    bool whole = false;
    // With nothing selected all three items are marked, and whole reports the full job.
    QCOMPARE(manager.markItems(&whole).size(), 3);
    QVERIFY(whole);
    const MkMarkGraph before = manager.getShapeLines();
    QCOMPARE(before.objects.size(), 3);
    // Of the two items at x 0, pen 2's item, which was added later and is on top, comes first.
    QCOMPARE(before.objects.at(0).penId, 2);

    if (change == QLatin1String("pen")) {
        items.at(1)->setPenId(5);
    } else if (change == QLatin1String("pen in a graph of the selection")) {
        items.at(1)->setPenId(5);
        items.at(1)->setSelected(true);
        QCOMPARE(manager.markItems(&whole), QList<MkAbstractGraphicsItem *>{items.at(1)});
        QVERIFY(!whole);
        QCOMPARE(manager.getMarkLines(manager.markItems(), false).objects.at(0).penId, 5);
        items.at(1)->setSelected(false);
    } else if (change == QLatin1String("stacking order")) {
        // A lower z value changes which of the two items at x 0 is on top.
        items.at(1)->setZValue(-1);
    } else if (change == QLatin1String("item added")) {
        manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10))->setPenId(4);
    } else if (change == QLatin1String("item removed")) {
        items.at(1)->setSelected(true);
        manager.removeSelect();
    } else if (change == QLatin1String("move")) {
        items.at(2)->setPos(-40, 0);
    } else if (change == QLatin1String("sort")) {
        MkPointSort::getInstance()->setShapeMarkSort(RightToLeft);
    }
    // The graph of the current job, whole or not, as the manager would build it for marking.
    const MkMarkGraph after = manager.getMarkLines(manager.markItems(&whole), whole);
    // Restores the sort at once, so a failed check leaves no changed setting behind.
    MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);

    if (change == QLatin1String("nothing")) {
        // With nothing changed, the result shares its object list with the earlier graph, so it
        // was neither rebuilt nor re-sorted.
        QVERIFY(after.objects.isSharedWith(before.objects));
        return;
    }
    QVERIFY(!after.objects.isSharedWith(before.objects));
    MkMarkGraph fresh;
    if (change == QLatin1String("sort"))
        MkPointSort::getInstance()->setShapeMarkSort(RightToLeft);
    // Topmost first, as the manager lists them; the selection frame and its handles are not
    // document items and are skipped.
    for (QGraphicsItem *item : manager.scene()->items(Qt::DescendingOrder)) {
        auto *documentItem = dynamic_cast<MkAbstractGraphicsItem *>(item);
        if (!documentItem)
            continue;
        MkMarkObject object;
        manager.genMarkObject(documentItem, documentItem->getShapeBase(), object);
        fresh.objects.append(object);
    }
    // The fresh objects are sorted with the same sort the changed graph should have used.
    MkPointSort::getInstance()->markGraphSort(fresh);
    MkPointSort::getInstance()->setShapeMarkSort(LeftToRight);
    QCOMPARE(after.objects.size(), fresh.objects.size());
    for (int i = 0; i < fresh.objects.size(); ++i) {
        QCOMPARE(after.objects.at(i).penId, fresh.objects.at(i).penId);
        QCOMPARE(after.objects.at(i).outline, fresh.objects.at(i).outline);
    }
}

void tst_MkShapeManager::addMatrixCopiesTheFirstSelectedItem()
{
    MkShapeManager manager;
    MkAbstractGraphicsItem *source = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    source->setPenId(9);
    source->setPos(0, 0);
    source->setSelected(true);
    const double w = source->boundingRect().width();
    const double h = source->boundingRect().height();

    // Two rows and three columns with 1.0 gaps; the selected source fills the first cell, so five
    // copies are made.
    const QList<MkAbstractGraphicsItem *> copies = manager.addMatrix(2, 3, 1.0, 1.0);
    QCOMPARE(copies.size(), 5);
    // Copies go row by row, each step moving by the source's width or height plus the gap.
    const QList<QPointF> expected = {
        {w + 1, 0}, {2 * (w + 1), 0}, {0, h + 1}, {w + 1, h + 1}, {2 * (w + 1), h + 1}};
    for (int i = 0; i < copies.size(); ++i) {
        QCOMPARE(copies[i]->pos(), expected[i]);
        // Copies take ids 1 to 5 in order, leaving the counter at 6.
        QCOMPARE(copies[i]->getShapeBase()->getId(), i + 1);
        QCOMPARE(copies[i]->getPenId(), 9);
        QCOMPARE(copies[i]->getShapeType(), ShapeType::Rect);
    }
    QCOMPARE(manager.getIdCounter(), 6);
    QCOMPARE(manager.itemModel()->rowCount(), 6);
}

void tst_MkShapeManager::addMatrixWithoutSelectionDoesNothing()
{
    MkShapeManager manager;
    manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    // With nothing selected there is nothing to copy, so no item is added.
    QVERIFY(manager.addMatrix(2, 2, 1.0, 1.0).isEmpty());
    QCOMPARE(documentItemCount(manager), 1);
}

// Expands to the main function that runs this test class.
QTEST_MAIN(tst_MkShapeManager)
#include "tst_MkShapeManager.moc"

void tst_MkShapeManager::markGraphCarriesEveryEditSinceTheLastOne_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("changes");
    // Every row but "nothing" makes an edit the graph must reflect.
    for (const char *edit : {"move", "resize", "rotate", "hatch", "border off", "pen", "text", "scale", "sort"})
        QTest::newRow(edit) << QString::fromLatin1(edit) << true;
    QTest::newRow("nothing") << QStringLiteral("nothing") << false;
}

// A graph built again after an edit holds exactly what a shape painted afresh
// gives; without an edit it holds the very objects of the graph before.
void tst_MkShapeManager::markGraphCarriesEveryEditSinceTheLastOne()
{
    QFETCH(QString, edit);
    QFETCH(bool, changes);

    MkShapeManager manager;
    // The text row needs a text item; every other row edits a polygon.
    MkAbstractGraphicsItem *item = edit == QLatin1String("text")
            ? manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10))
            : manager.addShape(ShapeType::Polygon, QRectF(0, 0, 10, 10));
    QVERIFY(item);
    if (edit == QLatin1String("text"))
        item->getShapeBase()->setText(QStringLiteral("AB"));
    // Every row starts from a bordered, line-hatched item, so each edit touches both the outline
    // and the hatch.
    MkFillParam fill = item->getFillParam();
    fill.isEnableBorder = true;
    fill.fillType = int(FillType::Line);
    fill.spac = 0.5;
    item->setFillParam(fill);
    // A second item far to the right with pen 2, so the graph holds two objects.
    MkAbstractGraphicsItem *other = manager.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
    other->setPos(200, 0);
    other->setPenId(2);

    const MkMarkGraph before = manager.getShapeLines();
    if (edit == QLatin1String("move")) {
        item->setPos(item->pos() + QPointF(30, 5));
    } else if (edit == QLatin1String("resize")) {
        item->scale(2.0, 1.0);
    } else if (edit == QLatin1String("rotate")) {
        item->setTransformParam(item->getTransformParam() * QTransform().rotate(30));
    } else if (edit == QLatin1String("hatch")) {
        fill.spac = 0.25;
        item->setFillParam(fill);
    } else if (edit == QLatin1String("border off")) {
        fill.isEnableBorder = false;
        item->setFillParam(fill);
    } else if (edit == QLatin1String("pen")) {
        item->setPenId(9);
    } else if (edit == QLatin1String("text")) {
        item->getShapeBase()->setText(QStringLiteral("ABC"));
    } else if (edit == QLatin1String("scale")) {
        // Doubling the x scale changes every mark coordinate without touching the item.
        manager.setScale(manager.getScale().first * 2, manager.getScale().second);
    } else if (edit == QLatin1String("sort")) {
        MkPointSort::getInstance()->setShapeMarkSort(RightToLeft);
    }
    const MkMarkGraph after = manager.getShapeLines();
    QCOMPARE(after.objects.size(), 2);

    // The sort may reorder the objects: the other item's pen is 2.
    auto ofItem = [](const MkMarkGraph &graph) {
        // If the first object carries pen 2 it is the other item, so the edited one is second.
        return graph.objects.at(graph.objects.at(0).penId == 2 ? 1 : 0);
    };
    const MkMarkObject old = ofItem(before);
    const MkMarkObject now = ofItem(after);
    MkMarkObject fresh;
    // Builds the object afresh from the item's current state, the reference the updated graph must
    // match.
    manager.genMarkObject(item, item->getShapeBase(), fresh);
    QCOMPARE(now.penId, fresh.penId);
    QCOMPARE(now.bounds, fresh.bounds);
    QCOMPARE(now.outline, fresh.outline);
    QCOMPARE(now.fillLines, fresh.fillLines);
    if (changes) {
        // An edit must leave the object different from before in pen, bounds, outline or hatch.
        const bool differs = now.penId != old.penId || now.bounds != old.bounds || now.outline != old.outline
                || now.fillLines != old.fillLines;
        // The sort direction reorders subpaths; a polygon has one.
        QVERIFY(differs || edit == QLatin1String("sort"));
    } else {
        // Without an edit the object's outline and hatch share storage with the earlier graph, so
        // nothing was rebuilt.
        QVERIFY(now.fillLines.isSharedWith(old.fillLines));
        QVERIFY(now.outline.isSharedWith(old.outline));
    }
}
