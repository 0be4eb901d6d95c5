/*
 * Builds documents at size and density extremes in one MkShapeManager, saves each through a
 * QDataStream and loads it into a second manager. The reopened shape's type, text, outline and
 * hatch line count are compared, and so are the saved bytes themselves. Helpers scale an item to a
 * measured width in millimetres, write a zigzag .plt file and read the mark graph outline. Setup
 * points MkProgramFolder at a temporary folder with SHX fonts in its font folder before
 * registering the item factories. Further tests check a hatch too fine to build and measure text
 * spacing in the mark.
 */
#include "MkCoord.h"
#include "MkGraphicsTextItem.h"
#include "MkGraphicsVecGraph.h"
#include "MkProgramFolder.h"
#include "MkShapeManager.h"
#include "MkShapeText.h"
#include "MkTestItemFactories.h"
#include "MkThreadCpuTimer.h"
#include "ShxTestFonts.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {
QByteArray saveDocument(MkShapeManager &manager)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The whole manager goes into one byte array, so a re-save can be compared with the original
    // byte for byte.
    manager.save(out);
    return bytes;
}

bool loadDocument(MkShapeManager &manager, const QByteArray &bytes)
{
    QDataStream in(bytes);
    return manager.load(in);
}

MkFillParam lineFill(double spacingMm)
{
    MkFillParam fill;
    // A line hatch whose spacing is given in millimetres.
    fill.fillType = int(FillType::Line);
    fill.spac = spacingMm;
    return fill;
}

// Width of the item's outline in millimetres.
double widthMm(MkAbstractGraphicsItem *item)
{
    // paint() first, so the lines reflect the current transform and parameters.
    item->getShapeBase()->paint();
    // The pixel width of the outline's control points, converted to millimetres.
    return MkCoord::getInstance()->pix2mm(item->getShapeBase()->getLines().controlPointRect().width());
}

// Scales the item so that its outline is that wide.
void makeWide(MkAbstractGraphicsItem *item, double mm)
{
    // A uniform factor: for example, a 50 mm outline asked to be 100 mm gives 2. It is multiplied
    // onto the existing transform, and the outline must have a non-zero width.
    const double scale = mm / widthMm(item);
    item->setTransformParam(item->getTransformParam() * QTransform::fromScale(scale, scale));
}

// A drawing of points pen-down moves zigzagging over a square of size mm.
QString writeZigzagPlt(const QString &path, int points, double mm)
{
    QFile file(path);
    // On an open failure an empty path is returned, and setImagePath receives it as is.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const int plotterUnitsPerMm = 40;
    // 40 mm becomes 1600 plotter units.
    const int side = int(mm * plotterUnitsPerMm);
    // A pen-up move to the origin first, then one pen-down move per point.
    file.write("PU0 0;\n");
    for (int i = 0; i < points; ++i) {
        // x jumps by a fixed stride modulo side, while y climbs evenly from 0 to just under side.
        const int x = (i * 7919) % side;
        const int y = (i * side) / points;
        file.write(QStringLiteral("PD%1 %2;\n").arg(x).arg(y).toLatin1());
    }
    return path;
}

QByteArray bigFontFile()
{
    using namespace ShxTestFonts;
    return ShxTestFonts::bigFontFile({ { 0x81, 0xFE } }, { Glyph{ 0, bytes({ 0x0a, 0, 0, 0 }), "G" } });
}

// The outline polygons of the one object of the mark graph, in millimetres
// (the manager's scale is set so that mark units are millimetres).
QList<QPolygonF> markOutlineMm(MkShapeManager &manager)
{
    const MkMarkGraph graph = manager.getShapeLines();
    // The first object's outline only. An empty list comes back when the graph has no objects.
    return graph.objects.isEmpty() ? QList<QPolygonF>() : graph.objects.first().outline;
}

QRectF boundsOf(const QList<QPolygonF> &polygons)
{
    // A null QRectF united with each polygon's bounds gives the bounds of them all.
    QRectF bounds;
    for (const QPolygonF &polygon : polygons)
        bounds |= polygon.boundingRect();
    return bounds;
}

// The gap between the outlines on either side of the middle of the text,
// across lines (vertical) or across letters (horizontal).
double gapAcrossTheMiddle(const QList<QPolygonF> &polygons, bool vertical)
{
    const QRectF all = boundsOf(polygons);
    const double middle = vertical ? all.center().y() : all.center().x();
    // The sentinels are replaced by the furthest bottom or right edge before the middle and the
    // nearest top or left edge after it.
    double before = -1e300;
    double after = 1e300;
    for (const QPolygonF &polygon : polygons) {
        const QRectF r = polygon.boundingRect();
        // Each polygon is sorted by its own centre. For "HH\nHH" measured vertically, the first
        // line's letters fall before the middle and the second line's after it.
        const double centre = vertical ? r.center().y() : r.center().x();
        if (centre < middle)
            before = qMax(before, vertical ? r.bottom() : r.right());
        else
            after = qMin(after, vertical ? r.top() : r.left());
    }
    return after - before;
}
} // namespace

// Documents at the editors' extremes save and reopen with the same items,
// and text spacing measures in millimetres in the mark.
class tst_MkDocumentExtremes : public QObject
{
    Q_OBJECT

private:
    // Removed when the test object is destroyed. Its path serves as the program folder for every
    // test.
    QTemporaryDir folder;

    MkGraphicsTextItem *addText(MkShapeManager &manager, const QString &text, FontType type)
    {
        // nullptr when addShape does not return a text item. Callers verify it.
        auto *item = dynamic_cast<MkGraphicsTextItem *>(manager.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
        if (!item)
            return nullptr;
        item->setFixedText(text);
        item->setFontType(type);
        return item;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("font")));
        QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/iso3098.shx"),
                            folder.filePath(QStringLiteral("font/iso3098.shx"))));
        QVERIFY(ShxTestFonts::writeFile(folder.filePath(QStringLiteral("font/big.shx")), bigFontFile()));
        registerEngineItemFactories();
    }

    void extremeDocumentsReopen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fontType");
        QTest::addColumn<bool>("arc");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<bool>("filled");
        // Only the TrueType and .plt rows expect hatch lines. The SHX rows expect none.
        QTest::newRow("TrueType text 100 mm, fill 0.01 mm") << "text" << int(FontType::doubleLine) << false << 100.0 << true;
        QTest::newRow("TrueType arc text 30 mm, fill 0.01 mm") << "text" << int(FontType::doubleLine) << true << 30.0 << true;
        QTest::newRow("SHX text 100 mm, fill 0.01 mm") << "text" << int(FontType::singleLine) << false << 100.0 << false;
        QTest::newRow("SHX arc text 30 mm, fill 0.01 mm") << "text" << int(FontType::singleLine) << true << 30.0 << false;
        QTest::newRow(".plt drawing of 20000 points at 40 mm, fill 0.01 mm") << "plt" << 0 << false << 40.0 << true;
    }

    void extremeDocumentsReopen()
    {
        QFETCH(QString, kind);
        QFETCH(int, fontType);
        QFETCH(bool, arc);
        QFETCH(double, widthMm);
        QFETCH(bool, filled);

        MkShapeManager source;
        MkAbstractGraphicsItem *item = nullptr;
        if (kind == QLatin1String("text")) {
            auto *text = addText(source, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), FontType(fontType));
            QVERIFY(text);
            if (arc) {
                MkRoundingParam rounding = text->getRoundingParam();
                rounding.isEnableRounding = true;
                // An arc with a span of 300 degrees bends the text.
                rounding.spanAngle = 300;
                text->setRoundingParam(rounding);
            }
            item = text;
        } else {
            auto *drawing = dynamic_cast<MkGraphicsVecGraph *>(source.addShape(ShapeType::VecGraph, QRectF(0, 0, 10, 10)));
            QVERIFY(drawing);
            drawing->setImagePath(writeZigzagPlt(folder.filePath(QStringLiteral("zigzag.plt")), 20000, 40));
            item = drawing;
        }
        makeWide(item, widthMm);
        // The measured width must come within 1 % of the target.
        QVERIFY(qAbs(::widthMm(item) - widthMm) < 0.01 * widthMm);
        item->setFillParam(lineFill(0.01));
        // setUpdate(1) before paint() makes the shape rebuild with the new fill.
        item->getShapeBase()->setUpdate(1);
        item->getShapeBase()->paint();
        QCOMPARE(!item->getShapeBase()->getFillLines().isEmpty(), filled);
        QVERIFY(!item->getShapeBase()->isFillDeclined());
        const QByteArray saved = saveDocument(source);

        MkShapeManager target;
        // The timer only reports the load and build time. It is not checked.
        QElapsedTimer timer;
        timer.start();
        QVERIFY(loadDocument(target, saved));
        QCOMPARE(target.getShapeList().size(), 1);
        MkShapeBase *back = target.getShapeList().first();
        back->paint();
        qDebug() << "reopened and built in" << timer.elapsed() << "ms," << back->getFillLines().size() << "hatch lines";
        QCOMPARE(back->getShapeType(), item->getShapeBase()->getShapeType());
        QCOMPARE(back->text(), item->getShapeBase()->text());
        QCOMPARE(back->getLines(), item->getShapeBase()->getLines());
        QCOMPARE(back->getFillLines().size(), item->getShapeBase()->getFillLines().size());
        // Saving the reopened document must give exactly the same bytes.
        QCOMPARE(saveDocument(target), saved);
    }

    // A hatch beyond what the hatcher builds does not cost the document: the
    // item loads and shows without its fill, says so, and the reason is logged.
    void aHatchTooLargeLoadsWithoutIt()
    {
        MkShapeManager source;
        MkAbstractGraphicsItem *item = source.addShape(ShapeType::Rect, QRectF(0, 0, 10, 10));
        QVERIFY(item);
        item->setFillParam(lineFill(1e-6));
        // ignoreMessage makes this warning expected, and the test fails if the paint does not emit
        // it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too fine for the outline")));
        item->getShapeBase()->setUpdate(1);
        item->getShapeBase()->paint();
        QVERIFY(item->getShapeBase()->isFillDeclined());
        const QByteArray saved = saveDocument(source);

        MkShapeManager target;
        // Loading rebuilds the fill, so the same warning is expected again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too fine for the outline")));
        MkThreadCpuTimer work;
        QVERIFY(loadDocument(target, saved));
        // Only this thread's CPU time counts, and declining the hatch must take under 2 s.
        QVERIFY(work.elapsedMs() < 2000);
        MkShapeBase *back = target.getShapeList().first();
        QVERIFY(back->isFillDeclined());
        QVERIFY(back->fillDeclinedReason().contains(QStringLiteral("too fine")));
        QVERIFY(back->getFillLines().isEmpty());
        QVERIFY(!back->getLines().isEmpty());
        QCOMPARE(back->getFillParam().spac, 1e-6);   // kept: saved again as it was
        QCOMPARE(saveDocument(target), saved);

        // Once the spacing is reset to 1 mm and the shape rebuilt, the fill is built and no longer
        // declined.
        MkFillParam sane = back->getFillParam();
        sane.spac = 1;
        back->setFillParam(sane);
        back->setUpdate(1);
        back->paint();
        QVERIFY(!back->isFillDeclined());
        QVERIFY(!back->getFillLines().isEmpty());
    }

    void spacingMeasuresInMillimetres_data()
    {
        QTest::addColumn<int>("fontType");
        QTest::addColumn<bool>("lines");
        QTest::newRow("TrueType line spacing") << int(FontType::doubleLine) << true;
        QTest::newRow("TrueType letter spacing") << int(FontType::doubleLine) << false;
        QTest::newRow("SHX line spacing") << int(FontType::singleLine) << true;
        QTest::newRow("SHX letter spacing") << int(FontType::singleLine) << false;
    }

    void spacingMeasuresInMillimetres()
    {
        QFETCH(int, fontType);
        QFETCH(bool, lines);
        MkShapeManager manager;
        // Marks per millimetre is the inverse of pixels per millimetre, so the mark graph's
        // coordinates come out in millimetres.
        const float markPerMm = float(1.0 / MkCoord::getInstance()->mm2pix(1.0));
        manager.setScale(markPerMm, markPerMm);
        MkGraphicsTextItem *text = addText(manager, lines ? QStringLiteral("HH\nHH") : QStringLiteral("HH"),
                                           FontType(fontType));
        QVERIFY(text);
        MkShapeText *shape = dynamic_cast<MkShapeText *>(text->getShapeBase());
        QVERIFY(shape);

        // Stretching the item changes nothing: spacing is millimetres on the canvas.
        for (double stretch : {1.0, 2.0}) {
            // Item scales of 0.1 and 0.2, so the spacing must not depend on the item's transform.
            text->setTransformParam(QTransform::fromScale(0.1 * stretch, 0.1 * stretch));
            double gaps[3];
            const double spacings[3] = {0.0, 1.0, 5.0};
            // Spacing 0 gives the baseline gap. Spacings 1 and 5 must widen that gap by exactly 1
            // mm and 5 mm.
            for (int i = 0; i < 3; ++i) {
                if (lines)
                    text->setLineSpan(spacings[i]);
                else
                    shape->setWordSpan(spacings[i]);
                gaps[i] = gapAcrossTheMiddle(markOutlineMm(manager), lines);
            }
            // Each difference must be within 0.01 mm of the set spacing.
            QVERIFY2(qAbs(gaps[1] - gaps[0] - 1.0) < 0.01, qPrintable(QString::number(gaps[1] - gaps[0])));
            QVERIFY2(qAbs(gaps[2] - gaps[0] - 5.0) < 0.01, qPrintable(QString::number(gaps[2] - gaps[0])));
            if (lines && fontType == int(FontType::doubleLine))   // flat-topped outlines: the gap is the spacing
                QVERIFY2(qAbs(gaps[1] - 1.0) < 0.01, qPrintable(QString::number(gaps[1])));
        }
    }
};

QTEST_MAIN(tst_MkDocumentExtremes)
#include "tst_MkDocumentExtremes.moc"
