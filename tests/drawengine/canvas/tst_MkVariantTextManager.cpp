/*
 * Tests for the singleton table of variable texts, where each entry has an id, one MkVariantText
 * and the text shapes that share it. The helpers save and load the whole table through
 * QDataStream, and init empties the singleton before every test because its state otherwise
 * carries over between them. The cases cover id numbering, lookups, dropping shapes and entries,
 * and flush filling each shape. They also cover a byte-exact save and load round trip, and damaged
 * input that load must refuse without touching the table.
 */
#include "MkGraphicsTextItem.h"
#include "MkSerialNumberSource.h"
#include "MkShapeText.h"
#include "MkStringSource.h"
#include "MkVariantText.h"
#include "MkVariantTextManager.h"

#include <QDataStream>
#include <QtTest>

namespace {
// Serialises the current singleton table into a fresh byte array, so tables can be compared byte
// for byte.
QByteArray saveTable()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    MkVariantTextManager::getInstance()->save(out);
    return bytes;
}

// Returns the manager's own success flag, which the damaged-input cases expect to be false.
bool loadTable(const QByteArray &bytes)
{
    QDataStream in(bytes);
    return MkVariantTextManager::getInstance()->load(in);
}
}

class tst_MkVariantTextManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyTableIsEightZeroBytes();
    void newItemNumbersFromOne();
    void loadedLastIdContinuesTheNumbering();
    void lookups();
    void deleteItemDropsAnEntryWithItsLastShape();
    void flushAdvancesOncePerShape();
    void deletedItemsLeaveTheTable();
    void roundTripKeepsTheSources();
    void damagedTableChangesNothing_data();
    void damagedTableChangesNothing();
};

void tst_MkVariantTextManager::init()
{
    MkVariantTextManager::getInstance()->deleteAll();
}

void tst_MkVariantTextManager::emptyTableIsEightZeroBytes()
{
    // An empty table writes two zero 32-bit values, the last id and then the entry count, in the
    // same order the damaged rows below lay them out.
    QCOMPARE(saveTable().toHex(), QByteArray("0000000000000000"));
}

void tst_MkVariantTextManager::newItemNumbersFromOne()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a, b;
    // A null shape gets id 0 and adds no entry, so the count below is 2 after two real shapes.
    QCOMPARE(table->newItem(nullptr), 0);
    QCOMPARE(table->newItem(&a), 1);
    QCOMPARE(table->newItem(&b), 2);
    QCOMPARE(table->count(), 2);
    table->deleteAll();
    QCOMPARE(table->count(), 0);
    // Clearing also resets the numbering, so the next id is 1 again.
    QCOMPARE(table->newItem(&a), 1);
}

void tst_MkVariantTextManager::loadedLastIdContinuesTheNumbering()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Last id 7, one entry, entry id 3, followed by an empty variable text.
        out << qint32(7) << qint32(1) << qint32(3);
        MkVariantText().save(out);
    }
    QVERIFY(loadTable(bytes));
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    QVERIFY(table->hasId(3));
    MkShapeText shape;
    // New ids continue from the loaded last id, 7 + 1 = 8, not from the highest entry id 3.
    QCOMPARE(table->newItem(&shape), 8);
}

void tst_MkVariantTextManager::lookups()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a, b, stranger;
    const int id = table->newItem(&a);
    table->appendItem(id, &b);
    // Appending to an id that is not in the table adds nothing: 42 stays unknown and the shape
    // finds no variable text.
    table->appendItem(42, &stranger);
    QVERIFY(table->hasId(id));
    QVERIFY(!table->hasId(42));
    QVERIFY(table->getVariantText(&a));
    // Shapes under one id share a single MkVariantText pointer.
    QCOMPARE(table->getVariantText(&b), table->getVariantText(&a));
    QVERIFY(!table->getVariantText(&stranger));
}

void tst_MkVariantTextManager::deleteItemDropsAnEntryWithItsLastShape()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a, b;
    const int id = table->newItem(&a);
    table->appendItem(id, &b);
    // Removing one of two shapes keeps the entry alive for the other.
    table->deleteItem(&a);
    QVERIFY(table->hasId(id));
    QVERIFY(table->getVariantText(&b));
    table->deleteItem(&a);  // no longer there
    QVERIFY(table->hasId(id));
    table->deleteItem(&b);
    // The entry goes only when its last shape leaves, bringing the count to 0.
    QVERIFY(!table->hasId(id));
    QCOMPARE(table->count(), 0);
}

void tst_MkVariantTextManager::flushAdvancesOncePerShape()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a, b;
    const int id = table->newItem(&a);
    table->appendItem(id, &b);
    auto *serial = new MkSerialNumberSource();
    serial->setBegin(1);
    serial->setEnd(99);
    // The serial source is added through a's entry, and it feeds b as well because both shapes
    // share the text.
    table->getVariantText(&a)->addSource(serial);
    // Flush gives each shape its own value, advancing the serial once per shape: a gets 1 and b
    // gets 2.
    table->flush();
    QCOMPARE(a.text(), QStringLiteral("1"));
    QCOMPARE(b.text(), QStringLiteral("2"));
}

void tst_MkVariantTextManager::deletedItemsLeaveTheTable()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    auto *item = new MkGraphicsTextItem();
    auto *shape = dynamic_cast<MkTextShapeBase *>(item->getShapeBase());
    MkShapeText other;
    const int id = table->newItem(shape);
    table->appendItem(id, &other);
    MkGraphicsTextItem copyTarget;
    auto *replaced = dynamic_cast<MkTextShapeBase *>(copyTarget.getShapeBase());
    table->appendItem(id, replaced);

    // Deleting the item and replacing the shape by copy both remove those shapes from lookups.
    delete item;
    MkGraphicsTextItem source;
    copyTarget.copy(&source);  // replaces its shape
    QVERIFY(!table->getVariantText(shape));
    QVERIFY(!table->getVariantText(replaced));
    // The entry and its text stay; flushing reaches only live shapes.
    QVERIFY(table->hasId(id));
    // Flush must skip the two dead shapes and still serve the surviving one.
    table->flush();
    QVERIFY(table->getVariantText(&other));
}

void tst_MkVariantTextManager::roundTripKeepsTheSources()
{
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a;
    table->newItem(&a);
    auto *fixed = new MkStringSource();
    fixed->setText(QStringLiteral("Lot-"));
    MkVariantText *variant = table->getVariantText(&a);
    variant->addSource(fixed);
    variant->addSource(new MkSerialNumberSource());
    // Two sources, a fixed string and a serial, so the round trip has to carry typed source
    // records.
    variant->updateSrcList();
    const QByteArray saved = saveTable();

    table->deleteAll();
    QVERIFY(loadTable(saved));
    QCOMPARE(table->count(), 1);
    QCOMPARE(table->getLastId(), 1);
    // Saving the reloaded table gives the same bytes, so the sources and last id 1 both survived.
    QCOMPARE(saveTable().toHex(), saved.toHex());
}

void tst_MkVariantTextManager::damagedTableChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row ends the data at a different field, or gives a count the data cannot hold.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("last id only") << QByteArray::fromHex("00000005");
    QTest::newRow("negative count") << QByteArray::fromHex("00000005ffffffff");
    // A count of 0x7fffffff promises far more entries than the stream holds.
    QTest::newRow("count beyond the stream") << QByteArray::fromHex("000000057fffffff");
    QTest::newRow("entry cut short") << QByteArray::fromHex("00000005000000010000000200000001");
    // One entry whose variable text names a fixed-text source and then ends.
    QTest::newRow("source record cut short")
        << QByteArray::fromHex("00000005" "00000001" "00000001" "00000001" "00000000"
                               "00000008" "0054006500780074" "0000");
}

void tst_MkVariantTextManager::damagedTableChangesNothing()
{
    QFETCH(QByteArray, bytes);
    MkVariantTextManager *table = MkVariantTextManager::getInstance();
    MkShapeText a;
    // One entry is present, so a load that wrongly cleared the table would show in the comparison.
    table->newItem(&a);
    const QByteArray before = saveTable();
    // Load fails, and the table saved before and after stays byte for byte the same.
    QVERIFY(!loadTable(bytes));
    QCOMPARE(saveTable().toHex(), before.toHex());
}

QTEST_MAIN(tst_MkVariantTextManager)
#include "tst_MkVariantTextManager.moc"
