/*
 * Qt Test suite for the simple shapes built on MkShapeBase: rectangle, ellipse, regular polygon,
 * line and the TDOT test figure. Each shape keeps a rectangle in millimetres, a transform and fill
 * parameters. paint() rebuilds the outline and hatch lines in pixels, but only while the update
 * flag is set. init releases the MkCoord singleton before every test so a changed display ratio
 * cannot leak into the next one. The tests pin exact outline points, which setters mark the shape
 * dirty or repaint at once, the base record's byte layout and status on short input, and that
 * copies own their state.
 */
#include "MkCoord.h"
#include "MkEllipseShape.h"
#include "MkLineShape.h"
#include "MkPolygonShape.h"
#include "MkRectShape.h"
#include "MkTdotShape.h"

#include <QtTest>

namespace {

const double kPix = 900.0 / 193.0; // pixels per millimetre of the default screen

bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

QString describe(const QPolygonF &polygon)
{
    QStringList points;
    for (const QPointF &p : polygon)
        points << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return points.join(QLatin1Char(' '));
}

// QVERIFY2 returns only from this helper, so a failure still fails the test, but the calling test
// keeps running.
void comparePolygon(const QPolygonF &actual, const QVector<QPointF> &expected, double tolerance = 1e-6)
{
    QVERIFY2(actual.size() == expected.size(), qPrintable(describe(actual)));
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(near(actual.at(i), expected.at(i), tolerance), qPrintable(describe(actual)));
}

// The outline of a shape back in millimetres.
QList<QPolygonF> outlineMm(const MkShapeBase &shape)
{
    // The pixel-to-millimetre transform lets expected points be written in millimetres.
    return shape.getLines().toSubpathPolygons(MkCoord::getInstance()->getPix2MmTransform());
}

QByteArray saved(const MkShapeBase &shape)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    shape.save(stream);
    return bytes;
}

bool loadInto(MkShapeBase &shape, const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_9);
    // Unlike the text suite's helper, this one does not paint, so loaded shapes stay dirty until a
    // test paints them.
    return shape.load(stream) && stream.status() == QDataStream::Ok && stream.atEnd();
}

MkFillParam hatch(FillType type, double spacing, double angle = 0)
{
    MkFillParam param;
    param.fillType = int(type);
    param.spac = spacing;
    param.angle = angle;
    return param;
}

} // namespace

class tst_MkSimpleShapes : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test starts from a fresh MkCoord, undoing setDisplayRatio(0) from
        // displayRatioZeroGivesNoHatch.
        MkCoord::release();
    }

    void newRectangleOutlineInPixels()
    {
        MkRectShape rect;
        QCOMPARE(rect.getShapeType(), ShapeType::Rect);
        // A new rectangle starts dirty with pen id 1, and the first paint clears the flag.
        QVERIFY(rect.isUpdate());
        QCOMPARE(rect.getPenId(), 1);
        rect.paint();
        QVERIFY(!rect.isUpdate());
        const QList<QPolygonF> polygons = rect.getLines().toSubpathPolygons();
        QCOMPARE(polygons.size(), 1);
        const double s = 10 * kPix;
        // The default 10 by 10 mm rect becomes a closed five-point path of 10 * kPix pixel sides
        // from the origin.
        comparePolygon(polygons.first(), { {0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0} });
        QVERIFY(rect.getFillLines().isEmpty());
    }

    void paintRebuildsOnlyWhenDirty()
    {
        MkRectShape rect;
        rect.paint();
        rect.getTransformParam() = QTransform::fromScale(2, 2); // no dirty flag
        rect.paint();
        // Still 10 mm wide, because the shape was not dirty; setUpdate(1) forces the rebuild that
        // shows the doubled scale.
        QCOMPARE(rect.controlPointRect().width(), 10 * kPix);
        rect.setUpdate(1);
        rect.paint();
        QCOMPARE(rect.controlPointRect().width(), 20 * kPix);
    }

    void setTransformParamPaintsAtOnce()
    {
        MkEllipseShape ellipse;
        // setTransformParam repaints at once, so the 5 mm shift is already in the path and the
        // shape is clean.
        ellipse.setTransformParam(QTransform::fromTranslate(5, 0));
        QVERIFY(!ellipse.isUpdate());
        QCOMPARE(ellipse.controlPointRect().left(), 5 * kPix);
    }

    void setRectMarksDirtyOnlyOnRealChange()
    {
        MkRectShape rect;
        rect.setRect(QRectF(1, 2, 30, 40));
        rect.paint();
        // A relative change of 1e-13 counts as no change: the shape stays clean and keeps the old
        // width.
        rect.setRect(QRectF(1, 2, 30 * (1 + 1e-13), 40));
        QVERIFY(!rect.isUpdate());
        QCOMPARE(rect.getRect(), QRectF(1, 2, 30, 40));
        rect.setRect(QRectF(1, 2, 31, 40));
        QVERIFY(rect.isUpdate());
    }

    void scaleKeepsTopLeftAndDoesNotMarkDirty()
    {
        MkRectShape rect;
        rect.setRect(QRectF(3, 4, 10, 20));
        rect.paint();
        // Width 10 becomes 20 and height 20 becomes 10 with the top-left kept, and the shape is
        // not marked dirty.
        rect.scale(2, 0.5);
        QCOMPARE(rect.getRect(), QRectF(3, 4, 20, 10));
        QVERIFY(!rect.isUpdate());
    }

    void ellipseOutlineIsInscribed()
    {
        MkEllipseShape ellipse;
        QCOMPARE(ellipse.getShapeType(), ShapeType::Ellipse);
        ellipse.setRect(QRectF(0, 0, 20, 10));
        ellipse.paint();
        const QRectF bounds = ellipse.controlPointRect();
        QVERIFY(qAbs(bounds.width() - 20 * kPix) < 1e-6);
        QVERIFY(qAbs(bounds.height() - 10 * kPix) < 1e-6);
        // The ellipse fills its 20 by 10 mm rect and is approximated by more than eight points.
        QVERIFY(ellipse.getLines().toSubpathPolygons().first().size() > 8);
    }

    void fillWithNothingToHatchClearsOldLines_data()
    {
        // Each row is a fill that yields no hatch: type None, or a spacing that is zero, negative,
        // infinite or NaN.
        QTest::addColumn<MkFillParam>("param");
        QTest::newRow("fill type None") << hatch(FillType::None, 1);
        QTest::newRow("spacing 0") << hatch(FillType::Line, 0);
        QTest::newRow("negative spacing") << hatch(FillType::Line, -1);
        QTest::newRow("infinite spacing") << hatch(FillType::ULine, qInf());
        QTest::newRow("NaN spacing") << hatch(FillType::Line, qQNaN());
    }

    void fillWithNothingToHatchClearsOldLines()
    {
        QFETCH(MkFillParam, param);
        MkRectShape rect;
        rect.setFillParam(hatch(FillType::Line, 1));
        rect.paint();
        QVERIFY(!rect.getFillLines().isEmpty());
        rect.setFillParam(param);
        QVERIFY(rect.isUpdate());
        rect.paint();
        // The new fill marks the shape dirty, and painting must drop the hatch drawn before, not
        // keep it.
        QVERIFY(rect.getFillLines().isEmpty());
    }

    void displayRatioZeroGivesNoHatch()
    {
        // With a display ratio of 0 every outline point collapses to the origin and no hatch is
        // drawn.
        MkCoord::getInstance()->setDisplayRatio(0);
        MkRectShape rect;
        rect.setFillParam(hatch(FillType::ULine, 1));
        rect.paint();
        QVERIFY(rect.getFillLines().isEmpty());
        for (const QPolygonF &polygon : rect.getLines().toSubpathPolygons()) {
            for (const QPointF &p : polygon)
                QCOMPARE(p, QPointF(0, 0));
        }
    }

    void polygonVerticesInMillimetres()
    {
        MkPolygonShape polygon;
        QCOMPARE(polygon.getSideCount(), 5);
        QCOMPARE(polygon.getShapeType(), ShapeType::Polygon);
        polygon.setRect(QRectF(7, 9, 25.9, 3));
        polygon.setSideCount(4);
        polygon.paint();
        const QList<QPolygonF> polygons = outlineMm(polygon);
        QCOMPARE(polygons.size(), 1);
        // Four sides give a square starting at the top, (12, 0), and running through left, bottom
        // and right; the rect's (7, 9) position does not shift the outline.
        comparePolygon(polygons.first(), { {12, 0}, {0, 12}, {12, 24}, {24, 12}, {12, 0} }, 1e-9);
    }

    void polygonWithTooFewSidesIsATriangle_data()
    {
        QTest::addColumn<int>("sides");
        QTest::newRow("2") << 2;
        QTest::newRow("1") << 1;
        QTest::newRow("0") << 0;
        QTest::newRow("-4") << -4;
    }

    void polygonWithTooFewSidesIsATriangle()
    {
        QFETCH(int, sides);
        MkPolygonShape polygon;
        polygon.setRect(QRectF(0, 0, 20, 20));
        polygon.setSideCount(sides);
        polygon.paint();
        const QList<QPolygonF> polygons = outlineMm(polygon);
        QCOMPARE(polygons.size(), 1);
        QCOMPARE(polygons.first().size(), 4);
        // Below three sides a triangle is drawn: three vertices plus the closing point, starting
        // at the top centre (10, 0) of the 20 mm rect.
        QVERIFY(near(polygons.first().first(), QPointF(10, 0), 1e-9));
        // The requested count is kept as given; only drawing falls back to three sides.
        QCOMPARE(polygon.getSideCount(), sides);
    }

    void polygonRecordKeepsTheWholeShape()
    {
        MkPolygonShape polygon;
        polygon.setRect(QRectF(1, 2, 30, 30));
        polygon.setSideCount(7);
        polygon.setFillParam(hatch(FillType::ULine, 0.5, 30));
        polygon.setPenId(4);
        polygon.setId(12);
        polygon.setLockAspectRatio(true);
        polygon.setTransformParam(QTransform().rotate(20));

        MkPolygonShape back;
        // Every setter's value must survive the record, including side count, lock flag and
        // transform.
        QVERIFY(loadInto(back, saved(polygon)));
        QCOMPARE(back.getSideCount(), 7);
        QCOMPARE(back.getRect(), QRectF(1, 2, 30, 30));
        QCOMPARE(back.getTransformParam(), QTransform().rotate(20));
        QVERIFY(back.getFillParam() == polygon.getFillParam());
        QCOMPARE(back.getPenId(), 4);
        QCOMPARE(back.getId(), 12);
        QVERIFY(back.getLockAspectRatio());
        // A loaded shape is dirty, and after one paint its outline and hatch equal the original's.
        QVERIFY(back.isUpdate());
        back.paint();
        QCOMPARE(back.getLines(), polygon.getLines());
        QCOMPARE(back.getFillLines(), polygon.getFillLines());
    }

    void baseRecordLayout()
    {
        MkRectShape rect;
        rect.setRect(QRectF(1, 2, 3, 4));
        rect.setId(9);
        rect.setPenId(16);
        rect.paint();   // update is 0 on the stream

        QByteArray expected;
        {
            QDataStream stream(&expected, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_9);
            // Layout: rect, two transforms, the fill record, two qint32 zeros, id, a bool and the
            // pen id.
            stream << QRectF(1, 2, 3, 4) << QTransform() << QTransform() << MkFillParam()
                   << qint32(0) << qint32(0) << qint32(9) << false << qint32(16);
        }
        QCOMPARE(saved(rect), expected);

        MkRectShape back;
        // Starting clean shows that load itself sets the dirty flag.
        back.setUpdate(0);
        QVERIFY(loadInto(back, expected));
        QVERIFY(back.isUpdate());   // stored clean, dirty after load
        QCOMPARE(back.getShapeType(), ShapeType::Rect);
        QCOMPARE(back.getId(), 9);
        QCOMPARE(back.getPenId(), 16);
    }

    void shortRecordShowsInTheStreamStatus()
    {
        MkRectShape rect;
        QByteArray bytes = saved(rect);
        // Cutting 3 bytes leaves the final qint32 pen id short.
        bytes.chop(3);
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_5_9);
        MkRectShape back;
        // load still returns true, so a short record shows only in the stream status, which is why
        // loadInto checks it.
        QVERIFY(back.load(stream));
        QCOMPARE(stream.status(), QDataStream::ReadPastEnd);
    }

    void copiesOwnTheirRecord()
    {
        MkRectShape rect;
        rect.setRect(QRectF(0, 0, 5, 5));
        rect.setPenId(3);
        // Copy construction and assignment both give shapes whose rect and pen id change
        // independently of the source.
        MkRectShape copy(rect);
        copy.setPenId(8);
        copy.setRect(QRectF(0, 0, 6, 6));
        QCOMPARE(rect.getPenId(), 3);
        QCOMPARE(rect.getRect(), QRectF(0, 0, 5, 5));
        MkRectShape assigned;
        assigned = copy;
        QCOMPARE(assigned.getPenId(), 8);
        QCOMPARE(assigned.getRect(), QRectF(0, 0, 6, 6));

        MkPolygonShape polygon;
        polygon.setSideCount(9);
        MkPolygonShape polygonCopy(polygon);
        QCOMPARE(polygonCopy.getSideCount(), 9);
    }

    void newLineRunsAlongTheDefaultRect()
    {
        MkLineShape line;
        QCOMPARE(line.getShapeType(), ShapeType::Line);
        QVERIFY(!line.isUpdate());   // painted by its constructor
        const QList<QPolygonF> polygons = line.getLines().toSubpathPolygons();
        QCOMPARE(polygons.size(), 1);
        // A new line runs from the top-left to the bottom-right of the default 10 mm rect.
        comparePolygon(polygons.first(), { {0, 0}, {10 * kPix, 10 * kPix} });
        // Down and to the right is 315 degrees, and the length is sqrt(10^2 + 10^2) = sqrt(200),
        // about 14.14 mm.
        QCOMPARE(line.angle(), 315.0);
        QVERIFY(qAbs(line.length() - std::sqrt(200.0)) < 1e-12);
        line.setFillParam(hatch(FillType::Line, 1));
        line.paint();
        // A line encloses no area, so a fill yields no hatch lines.
        QVERIFY(line.getFillLines().isEmpty());
    }

    void lineAngleKeepsTheFirstPointAndTheLength()
    {
        MkLineShape line;
        // Scale 2 then translate by (1, 0) in the scaled frame puts the first point at (2, 0) mm
        // and doubles the length to about 28.28 mm.
        line.setTransformParam(QTransform::fromScale(2, 2).translate(1, 0));
        QVERIFY(qAbs(line.length() - 2 * std::sqrt(200.0)) < 1e-12);
        line.setAngle(90);
        QVERIFY(qAbs(line.angle() - 90) < 1e-9);
        QVERIFY(qAbs(line.length() - 2 * std::sqrt(200.0)) < 1e-9);
        const QPolygonF segment = outlineMm(line).first();
        QVERIFY(near(segment.at(0), QPointF(2, 0), 1e-9));
        // At 90 degrees the second point lies straight above the first, which is negative y in the
        // y-down frame.
        QVERIFY(near(segment.at(1), QPointF(2, -2 * std::sqrt(200.0)), 1e-9));
        // Folded into the rectangle (length) and the transform (angle, first point).
        QCOMPARE(line.getRect(), QRectF(0, 0, 2 * std::sqrt(200.0), 0));
    }

    void lineLengthZeroIsIgnored()
    {
        MkLineShape line;
        line.setLength(25);
        QVERIFY(qAbs(line.length() - 25) < 1e-9);
        const QPainterPath before = line.getLines();
        // A length of 0 is ignored: both the path and the reported length stay at 25 mm.
        line.setLength(0);
        QCOMPARE(line.getLines(), before);
        QVERIFY(qAbs(line.length() - 25) < 1e-9);
    }

    void lineKeepsLengthAndAngleAcrossSaveAndLoad()
    {
        MkLineShape line;
        line.setLength(33);
        line.setAngle(30);
        // The base record alone, as every simple shape writes it.
        QCOMPARE(saved(line).size(), saved(MkRectShape()).size());
        MkLineShape back;
        QVERIFY(loadInto(back, saved(line)));
        // loadInto leaves the line dirty, so it is painted before length, angle and path are
        // compared.
        back.paint();
        QVERIFY(qAbs(back.length() - 33) < 1e-9);
        QVERIFY(qAbs(back.angle() - 30) < 1e-9);
        QCOMPARE(back.getLines(), line.getLines());
    }

    void testPatternFigure()
    {
        MkTdotShape tdot;
        QCOMPARE(tdot.getShapeType(), ShapeType::TDOT);
        QCOMPARE(tdot.getRect(), QRectF(0, 0, 100, 100));
        tdot.paint();
        const QList<QPolygonF> polygons = outlineMm(tdot);
        // Frame, four lines, eleven squares and seven circles, then the labels.
        QVERIFY(polygons.size() > 1 + 4 + 11 + 7);
        const QRectF bounds = tdot.controlPointRect();
        QVERIFY(qAbs(bounds.width() - 100 * kPix) < 1e-6);
        QVERIFY(qAbs(bounds.height() - 100 * kPix) < 1e-6);
        int squares = 0;
        for (const QPolygonF &p : polygons) {
            // A square counts when it has five points, closed, and its bounds come to 20 by 20 mm
            // after conversion.
            if (p.size() == 5 && near(QPointF(p.boundingRect().width(), p.boundingRect().height()), QPointF(20, 20)))
                ++squares;
        }
        QCOMPARE(squares, 10);
    }
};

QTEST_MAIN(tst_MkSimpleShapes)
#include "tst_MkSimpleShapes.moc"
