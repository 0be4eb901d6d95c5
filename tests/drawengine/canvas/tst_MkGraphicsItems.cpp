/*
 * Tests the concrete graphics items on their own and in a scene: shape-type names, the base
 * class's meta-object, pen colours, border and hatch painting, position clamping, size and
 * transform signals, polygon and line geometry, copying and item types. The helpers paint an item
 * into a white image shifted by (10, 10) and count the non-white pixels in a rectangle, so
 * painting is checked pixel by pixel. Each slot builds its own items, so no state passes between
 * slots.
 */
#include "MkDrawEngineLib.h"
#include "MkGraphicsEllipseItem.h"
#include "MkGraphicsLineItem.h"
#include "MkGraphicsPolygonItem.h"
#include "MkGraphicsRectItem.h"
#include "MkGraphicsScene.h"
#include "MkGraphicsTdotItem.h"
#include "MkPolygonShape.h"
#include "MkShapeBase.h"

#include <QImage>
#include <QMetaMethod>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Paints the item's shape at (10, 10) of a white 120 x 120 image.
QImage render(MkAbstractGraphicsItem &item)
{
    // The translate leaves a 10-pixel white margin at the top and left, so the item's edge at
    // local x = 0 lands on image column 10.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(10, 10);
    item.paint(&painter, nullptr);
    return image;
}

// Counts the pixels that are not pure white inside area, edges included: QRect right() is left +
// width - 1, so a 1 x 20 rect visits exactly 20 pixels.
int markedPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}
}

class tst_MkGraphicsItems : public QObject
{
    Q_OBJECT

private slots:
    void shapeTypeNames_data();
    void shapeTypeNames();
    void metaObjectOfTheBase();
    void penColours_data();
    void penColours();
    void borderAndFillPainting();
    void positionStaysInTheSceneRect();
    void moveEmitsPosChanged();
    void setSizeEmitsOnlyOnChange();
    void setTransformParamTakesTheShapeSize();
    void scaleMultipliesTheTransform();
    void polygonSideCount_data();
    void polygonSideCount();
    void lineAngleAndLength();
    void copyKeepsIdAndTakesTheRest();
    void copyFromAnotherTypeIsIgnored();
    void itemTypesAreDistinct();
};

// Rows 0 to 11 follow the enum's order; 12 and 255 lie outside it and must map to unknown.
void tst_MkGraphicsItems::shapeTypeNames_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    const char *names[] = {"Rect", "Line", "Ellipse", "Point", "Polygon", "Text", "QRCode",
                           "BarCode", "Pixmap", "TDOT", "VecGraph", "None"};
    for (int i = 0; i < 12; ++i)
        QTest::newRow(names[i]) << i << QString::fromLatin1(names[i]);
    QTest::newRow("12") << 12 << QStringLiteral("unknown");
    QTest::newRow("255") << 255 << QStringLiteral("unknown");
}

void tst_MkGraphicsItems::shapeTypeNames()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    // The cast lets out-of-range integers reach ShapeType2String, which must name them unknown.
    QCOMPARE(QString::fromLatin1(ShapeType2String(static_cast<ShapeType>(value))), name);
}

void tst_MkGraphicsItems::metaObjectOfTheBase()
{
    // methodOffset and propertyOffset skip what the base classes declare, so only members declared
    // by MkAbstractGraphicsItem itself are counted.
    const QMetaObject &meta = MkAbstractGraphicsItem::staticMetaObject;
    QStringList signalNames;
    int scaleMethods = 0;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Method && method.methodSignature() == "scale(double,double)")
            ++scaleMethods;
    }
    // The signal names are compared in declaration order, so reordering the signals in the class
    // breaks this check.
    QCOMPARE(signalNames, (QStringList{"posChanged", "sizeChanged", "rotationChanged", "scaleChanged", "textChanged"}));
    // scale(double,double) must appear exactly once as an invokable plain method, so invokeMethod
    // below can reach it by name.
    QCOMPARE(scaleMethods, 1);
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 2);
    QCOMPARE(QString::fromLatin1(meta.property(meta.propertyOffset()).name()), QStringLiteral("pos"));
    QCOMPARE(QString::fromLatin1(meta.property(meta.propertyOffset() + 1).name()), QStringLiteral("fillParam"));
    QVERIFY(meta.property(meta.propertyOffset()).hasNotifySignal());

    MkGraphicsRectItem item;
    // Starting from an identity transform, invoking scale through the meta-object must give a
    // plain 2 x 3 scale.
    QVERIFY(QMetaObject::invokeMethod(&item, "scale", Q_ARG(double, 2.0), Q_ARG(double, 3.0)));
    QCOMPARE(item.getTransformParam(), QTransform::fromScale(2.0, 3.0));
}

void tst_MkGraphicsItems::penColours_data()
{
    // Pens 1 to 16 take the 16 colours of the table; ids below 1 fall back to black, the colour of
    // pen 1, and ids above 16 take the last entry, fuchsia.
    QTest::addColumn<int>("penId");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("pen 1") << 1 << QColor("black");
    QTest::newRow("pen 2") << 2 << QColor("blue");
    QTest::newRow("pen 12") << 12 << QColor("red");
    QTest::newRow("pen 16") << 16 << QColor("fuchsia");
    QTest::newRow("pen 0") << 0 << QColor("black");
    QTest::newRow("negative pen") << -3 << QColor("black");
    QTest::newRow("pen 17 takes the last colour") << 17 << QColor("fuchsia");
    QTest::newRow("huge pen") << 1000000 << QColor("fuchsia");
}

void tst_MkGraphicsItems::penColours()
{
    QFETCH(int, penId);
    QFETCH(QColor, colour);
    QCOMPARE(MkPenColorTable().size(), 16);

    MkGraphicsRectItem item;
    item.setPenId(penId);
    // getPenId returns the id as given, even out of range; only the painted colour is clamped.
    QCOMPARE(item.getPenId(), penId);
    const QImage image = render(item);
    // The left edge of the 46.6-pixel square.
    QCOMPARE(QColor(image.pixel(10, 30)), colour);
}

void tst_MkGraphicsItems::borderAndFillPainting()
{
    // The default square's corner lands at (10, 10) with a side of about 46.6, so inside (20 to
    // 45) lies well within it and leftEdge is a 20-pixel stretch of its left border column.
    const QRect inside(20, 20, 26, 26);
    const QRect leftEdge(10, 25, 1, 20);

    // A default item draws only its border: no pixel inside is marked and every pixel of the left
    // edge column is.
    MkGraphicsRectItem outlineOnly;
    QImage image = render(outlineOnly);
    QCOMPARE(markedPixels(image, inside), 0);
    QCOMPARE(markedPixels(image, leftEdge), leftEdge.height());

    // A line fill at 90 degrees with spacing 1 hatches with vertical lines and the border off; row
    // 10 is where the top edge would be drawn, so fewer than 40 marked pixels there shows no
    // border was drawn.
    MkGraphicsRectItem hatchOnly;
    MkFillParam fill;
    fill.fillType = int(FillType::Line);
    fill.spac = 1.0;
    fill.angle = 90;
    fill.isEnableBorder = false;
    hatchOnly.setFillParam(fill);
    image = render(hatchOnly);
    QVERIFY(markedPixels(image, inside) > 0);
    // Vertical hatch lines do not draw the horizontal top edge.
    QVERIFY(markedPixels(image, QRect(12, 10, 40, 1)) < 40);

    // fill still has the border disabled from the hatch case, so with no fill the whole image must
    // stay white.
    MkGraphicsRectItem nothing;
    fill.fillType = int(FillType::None);
    nothing.setFillParam(fill);
    image = render(nothing);
    QCOMPARE(markedPixels(image, image.rect()), 0);
}

void tst_MkGraphicsItems::positionStaysInTheSceneRect()
{
    // In a scene setPos clamps each coordinate to -32768 to 32768: (40000, -50000) becomes (32768,
    // -32768) and (-40000, 100) becomes (-32768, 100), while in-range values such as 12.5 stay
    // exact.
    MkGraphicsScene scene;
    // addItem gives the scene ownership of the item, so the slot does not delete it.
    auto *item = new MkGraphicsRectItem();
    scene.addItem(item);
    item->setPos(40000, -50000);
    QCOMPARE(item->pos(), QPointF(32768, -32768));
    item->setPos(-40000, 100);
    QCOMPARE(item->pos(), QPointF(-32768, 100));
    item->setPos(12.5, -40);
    QCOMPARE(item->pos(), QPointF(12.5, -40));

    // Outside a scene nothing is clamped.
    MkGraphicsRectItem loose;
    loose.setPos(40000, 0);
    QCOMPARE(loose.pos(), QPointF(40000, 0));
}

void tst_MkGraphicsItems::moveEmitsPosChanged()
{
    MkGraphicsRectItem item;
    // posChanged is the notify signal of the pos property; one setPos emits it once, and the
    // property then reads back the new point.
    QSignalSpy spy(&item, &MkAbstractGraphicsItem::posChanged);
    item.setPos(3, 4);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(item.property("pos").toPointF(), QPointF(3, 4));
}

void tst_MkGraphicsItems::setSizeEmitsOnlyOnChange()
{
    MkGraphicsRectItem item;
    QSignalSpy spy(&item, &MkAbstractGraphicsItem::sizeChanged);
    // A fresh item's size is invalid, so the first setSize is a change, and the identical second
    // call must not emit.
    QVERIFY(!item.getSize().isValid());
    item.setSize(QSizeF(10, 20));
    item.setSize(QSizeF(10, 20));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(item.getSize(), QSizeF(10, 20));
}

void tst_MkGraphicsItems::setTransformParamTakesTheShapeSize()
{
    MkGraphicsRectItem item;
    QSignalSpy spy(&item, &MkAbstractGraphicsItem::sizeChanged);
    item.setTransformParam(QTransform::fromScale(2, 0.5));
    QCOMPARE(item.getTransformParam(), QTransform::fromScale(2, 0.5));
    // The default shape side is 10 * 900 / 193, about 46.63, so a 2 x 0.5 transform gives a size
    // and a bounding rect of about 93.26 x 23.32, with one sizeChanged emitted.
    const double side = 10 * 900.0 / 193.0;
    QCOMPARE(item.getSize(), QSizeF(2 * side, 0.5 * side));
    QCOMPARE(item.boundingRect().size(), QSizeF(2 * side, 0.5 * side));
    QCOMPARE(spy.count(), 1);
}

void tst_MkGraphicsItems::scaleMultipliesTheTransform()
{
    MkGraphicsEllipseItem item;
    item.setTransformParam(QTransform().rotate(30));
    // scale multiplies the current transform on the right, so the expected value is rotate(30) *
    // fromScale(-1, 2), not the scale alone.
    item.scale(-1, 2);
    QCOMPARE(item.getTransformParam(), QTransform().rotate(30) * QTransform::fromScale(-1, 2));
}

// Requests below 3 are raised to 3; values of 3 or more are kept.
void tst_MkGraphicsItems::polygonSideCount_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("sides");
    QTest::newRow("2 gives a triangle") << 2 << 3;
    QTest::newRow("-5 gives a triangle") << -5 << 3;
    QTest::newRow("octagon") << 8 << 8;
}

void tst_MkGraphicsItems::polygonSideCount()
{
    QFETCH(int, requested);
    QFETCH(int, sides);
    MkGraphicsPolygonItem item;
    // A new polygon starts with five sides.
    QCOMPARE(item.getSideCount(), 5);
    // Setting the SideCount property by name must rebuild the shape into one subpath of sides + 1
    // points, the first point repeated at the end.
    item.setProperty("SideCount", requested);
    QCOMPARE(item.getSideCount(), sides);
    const QList<QPolygonF> polygons = item.getShapeBase()->getLines().toSubpathPolygons();
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons.first().size(), sides + 1);
}

void tst_MkGraphicsItems::lineAngleAndLength()
{
    MkGraphicsLineItem item;
    const double length = item.length();
    QVERIFY(length > 0);
    // Turning the line to 90 degrees keeps its length within 1e-9; the length and angle properties
    // then read the values the methods set.
    item.setAngle(90);
    QCOMPARE(item.angle(), 90.0);
    QVERIFY(qAbs(item.length() - length) < 1e-9);
    item.setProperty("length", 25.0);
    QCOMPARE(item.property("length").toDouble(), 25.0);
    QCOMPARE(item.property("angle").toDouble(), 90.0);
}

void tst_MkGraphicsItems::copyKeepsIdAndTakesTheRest()
{
    MkGraphicsRectItem source;
    // source gets id 4 and target id 9, so the checks can tell that copy kept the target's id
    // while taking pen, transform, fill and aspect lock.
    source.getShapeBase()->setId(4);
    source.setPenId(6);
    source.setTransformParam(QTransform().rotate(45));
    MkFillParam fill;
    fill.fillType = int(FillType::Line);
    fill.spac = 0.7;
    source.setFillParam(fill);
    source.getShapeBase()->setLockAspectRatio(true);

    MkGraphicsRectItem target;
    target.getShapeBase()->setId(9);
    target.copy(&source);
    QCOMPARE(target.getShapeBase()->getId(), 9);
    QCOMPARE(target.getPenId(), 6);
    QCOMPARE(target.getTransformParam(), QTransform().rotate(45));
    QCOMPARE(target.getFillParam(), fill);
    QVERIFY(target.getShapeBase()->getLockAspectRatio());
    // After copy the target keeps its own shape base instead of sharing the source's, and its
    // update flag is off.
    QVERIFY(target.getShapeBase() != source.getShapeBase());
    QVERIFY(!target.getShapeBase()->isUpdate());

    MkGraphicsPolygonItem polygon;
    polygon.setSideCount(9);
    MkGraphicsPolygonItem polygonCopy;
    polygonCopy.copy(&polygon);
    QCOMPARE(polygonCopy.getSideCount(), 9);
    // Changing the copy's side count leaves the source at 9, so the copy holds its own polygon
    // data.
    polygonCopy.setSideCount(4);
    QCOMPARE(polygon.getSideCount(), 9);
}

void tst_MkGraphicsItems::copyFromAnotherTypeIsIgnored()
{
    MkGraphicsEllipseItem ellipse;
    ellipse.setPenId(3);
    MkGraphicsRectItem rect;
    MkShapeBase *before = rect.getShapeBase();
    // A copy from another item type and a copy from null both leave the rectangle untouched: the
    // same shape base and the default pen 1.
    rect.copy(&ellipse);
    rect.copy(nullptr);
    QCOMPARE(rect.getShapeBase(), before);
    QCOMPARE(rect.getPenId(), 1);
}

void tst_MkGraphicsItems::itemTypesAreDistinct()
{
    MkGraphicsRectItem rect;
    MkGraphicsEllipseItem ellipse;
    MkGraphicsPolygonItem polygon;
    MkGraphicsLineItem line;
    MkGraphicsTdotItem tdot;
    const QList<QGraphicsItem *> items = {&rect, &ellipse, &polygon, &line, &tdot};
    QSet<int> types;
    for (QGraphicsItem *item : items) {
        // Each type() must lie above UserType and differ from the others; qgraphicsitem_cast
        // relies on this to tell a line from a rectangle.
        QVERIFY(item->type() > QGraphicsItem::UserType);
        types.insert(item->type());
    }
    QCOMPARE(types.size(), items.size());
    QCOMPARE(qgraphicsitem_cast<MkGraphicsLineItem *>(static_cast<QGraphicsItem *>(&line)), &line);
    QVERIFY(!qgraphicsitem_cast<MkGraphicsLineItem *>(static_cast<QGraphicsItem *>(&rect)));
    // Items are selectable but not flagged movable.
    QVERIFY(rect.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(!(rect.flags() & QGraphicsItem::ItemIsMovable));
}

QTEST_MAIN(tst_MkGraphicsItems)
#include "tst_MkGraphicsItems.moc"
