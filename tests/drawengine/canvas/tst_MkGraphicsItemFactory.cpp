/*
 * Checks the name-keyed item factory registry. initTestCase registers the engine's singleton shape
 * factories under their ShapeType names, and the later slots rely on that, since QtTest runs
 * initTestCase before every other slot. The tests expect each registered name to build an item of
 * its own class with a shape base but no shape type yet, and unknown names to build nothing. They
 * also expect a name to keep its first factory, and the vector-graphics factory to hand the path
 * it was given to one created item only.
 */
#include "Factory.h"
#include "MkDrawEngineLib.h"
#include "MkEllipseItemFactory.h"
#include "MkGraphicsItemFactory.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsVecGraph.h"
#include "MkLineItemFactory.h"
#include "MkPolygonItemFactory.h"
#include "MkRectItemFactory.h"
#include "MkTdotItemFactory.h"
#include "MkTextItemFactory.h"
#include "MkVecGraphItemFactory.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A factory of the test's own that counts what it builds.
class CountingFactory : public Factory
{
public:
    // Counts each call and returns a new rectangle item; the caller owns it and must delete it.
    MkAbstractGraphicsItem *create() override
    {
        ++created;
        return new MkGraphicsRectItem();
    }
    int created = 0;
};
}

class tst_MkGraphicsItemFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registeredNamesBuildTheirItems_data();
    void registeredNamesBuildTheirItems();
    void unregisteredNamesBuildNothing();
    void aNameRegistersOnce();
    void factoriesAreSingletons();
    void vecGraphPathServesOneItem();
};

// Every regist here must return true, so these seven names must be free when the test starts; the
// rows of registeredNamesBuildTheirItems depend on these registrations.
void tst_MkGraphicsItemFactory::initTestCase()
{
    // The program's start-up order; the 2D-code, barcode and image factories
    // of the other libraries come between text and vector drawing.
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Rect), MkRectItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Ellipse), MkEllipseItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Polygon), MkPolygonItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Line), MkLineItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::TDOT), MkTdotItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::Text), MkTextItemFactory::getInstance()));
    QVERIFY(MkGraphicsItemFactory::regist(ShapeType2String(ShapeType::VecGraph), MkVecGraphItemFactory::getInstance()));
}

// Each row pairs a registered name with the Qt class name that the created item must report
// through its meta-object.
void tst_MkGraphicsItemFactory::registeredNamesBuildTheirItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::newRow("Rect") << "Rect" << "MkGraphicsRectItem";
    QTest::newRow("Ellipse") << "Ellipse" << "MkGraphicsEllipseItem";
    QTest::newRow("Polygon") << "Polygon" << "MkGraphicsPolygonItem";
    QTest::newRow("Line") << "Line" << "MkGraphicsLineItem";
    QTest::newRow("TDOT") << "TDOT" << "MkGraphicsTdotItem";
    QTest::newRow("Text") << "Text" << "MkGraphicsTextItem";
    QTest::newRow("VecGraph") << "VecGraph" << "MkGraphicsVecGraph";
}

void tst_MkGraphicsItemFactory::registeredNamesBuildTheirItems()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // create returns a raw pointer the caller owns; unique_ptr frees it even when a QVERIFY below
    // returns early.
    std::unique_ptr<MkAbstractGraphicsItem> item(MkGraphicsItemFactory::create(name.toStdString()));
    QVERIFY(item);
    // className comes from the moc data, so this checks the concrete subclass, not the static
    // pointer type.
    QCOMPARE(QString::fromLatin1(item->metaObject()->className()), className);
    QVERIFY(item->getShapeBase());
    QCOMPARE(item->getShapeType(), ShapeType::None);  // the shape manager sets it
}

void tst_MkGraphicsItemFactory::unregisteredNamesBuildNothing()
{
    // Point and None are ShapeType names that initTestCase never registers, so only the lookup
    // decides, and the empty name must miss too.
    QVERIFY(!MkGraphicsItemFactory::create("Point"));
    QVERIFY(!MkGraphicsItemFactory::create("None"));
    QVERIFY(!MkGraphicsItemFactory::create("unknown"));
    QVERIFY(!MkGraphicsItemFactory::create(""));
}

void tst_MkGraphicsItemFactory::aNameRegistersOnce()
{
    CountingFactory first;
    CountingFactory second;
    QVERIFY(MkGraphicsItemFactory::regist("Counting", &first));
    // A second registration under a taken name returns false and leaves the first factory bound,
    // so create reaches first only.
    QVERIFY(!MkGraphicsItemFactory::regist("Counting", &second));
    // The item is deleted at once; only the counters matter here.
    delete MkGraphicsItemFactory::create("Counting");
    QCOMPARE(first.created, 1);
    QCOMPARE(second.created, 0);

    // A taken engine name keeps the engine's factory.
    QVERIFY(!MkGraphicsItemFactory::regist("Text", &second));
    std::unique_ptr<MkAbstractGraphicsItem> text(MkGraphicsItemFactory::create("Text"));
    QCOMPARE(QString::fromLatin1(text->metaObject()->className()), QStringLiteral("MkGraphicsTextItem"));
    QCOMPARE(second.created, 0);

    // A null factory is refused, so the name stays unregistered and create finds nothing for it.
    QVERIFY(!MkGraphicsItemFactory::regist("Nothing", nullptr));
    QVERIFY(!MkGraphicsItemFactory::create("Nothing"));
}

// getInstance must return the same object on each call, because initTestCase registered those
// pointers and create goes through them.
void tst_MkGraphicsItemFactory::factoriesAreSingletons()
{
    QCOMPARE(MkRectItemFactory::getInstance(), MkRectItemFactory::getInstance());
    QCOMPARE(MkTextItemFactory::getInstance(), MkTextItemFactory::getInstance());
    QCOMPARE(MkVecGraphItemFactory::getInstance(), MkVecGraphItemFactory::getInstance());
}

// Writes a three-command plot file, sets it as the vector factory's path, then builds two VecGraph
// items: the first carries the path and the second an empty one, so one create uses up the path.
void tst_MkGraphicsItemFactory::vecGraphPathServesOneItem()
{
    // QTemporaryDir deletes the directory and the file when the slot ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("logo.plt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PU0 0;\nPD100 0;\nPD100 50;\n");
    file.close();

    MkVecGraphItemFactory::getInstance()->setPath(path);
    std::unique_ptr<MkAbstractGraphicsItem> first(MkGraphicsItemFactory::create("VecGraph"));
    std::unique_ptr<MkAbstractGraphicsItem> second(MkGraphicsItemFactory::create("VecGraph"));
    // dynamic_cast yields null for a wrong type, which the QVERIFY below catches before either
    // pointer is used.
    auto *firstVec = dynamic_cast<MkGraphicsVecGraph *>(first.get());
    auto *secondVec = dynamic_cast<MkGraphicsVecGraph *>(second.get());
    QVERIFY(firstVec && secondVec);
    QCOMPARE(firstVec->getImagePath(), path);
    QVERIFY(secondVec->getImagePath().isEmpty());
}

QTEST_MAIN(tst_MkGraphicsItemFactory)
#include "tst_MkGraphicsItemFactory.moc"
