/*
 * Tests MkShape2DCode by comparing the path it builds against the module grids of reference
 * encoders, written as rows of '#' and '.'. The helpers render an encoder's grid, sample the
 * shape's path at module centres into the same form, and blank or invert rows, so every drawing
 * mode reduces to a string comparison. A message handler installed in initTestCase counts the
 * shape's "2dCodeCreateTime:" debug messages, and that count shows when a change made it encode
 * again. Further tests cover parameter clamping, failed encodings, copies, the byte layout of the
 * saved record, load round trips and splicing a record for another text.
 */
#include "MkHanXinCode.h"
#include "MkQRCode.h"
#include "MkShape2DCode.h"
#include "MkVariantText.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <cmath>

namespace {

// Side of the square the shape draws into; newShapeHasDefaults checks the default rect is 10 by
// 10. Each pitch below is kBox over a module count, e.g. 10 / 21 ≈ 0.476 for a 21-module QR Code.
const double kBox = 10.0;

// A text shape with nothing of its own, to write the text-shape record alone.
class PlainTextShape : public MkTextShapeBase
{
public:
    // Draws nothing; only the inherited save is used, to get the bytes a 2D code record must start
    // with.
    void paint() override {}
};

// The module grid of a reference encoder as rows of '#' and '.'.
QStringList referenceRows(Mk2DCode &code)
{
    // An encoder whose encode() fails yields an empty list rather than a partial grid.
    QStringList rows;
    if (!code.encode())
        return rows;
    // Rows run top to bottom and x left to right, with '#' wherever GetMoudle reports a dark
    // module.
    for (int y = 0; y < code.GetHeight(); ++y) {
        QString row;
        for (int x = 0; x < code.GetWidth(); ++x)
            row += code.GetMoudle(x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

QStringList qrRows(const QString &text)
{
    // The text is handed to the encoder as UTF-8 bytes.
    MkQRCode code(text.toUtf8().toStdString(), 0, -1, -1);
    return referenceRows(code);
}

// The modules the shape's path covers, sampled at the module centres of its
// grid (shifted by one module for the inverted code).
QStringList coveredRows(const MkShape2DCode &shape)
{
    // Only a w by w square is sampled, so a symbol lower than it is wide gives blank rows at the
    // bottom.
    const int w = shape.getModuleWidth();
    const bool reversal = shape.Get2DCodeParam().reversal;
    // The inverted code has a one-module border on each side, so w + 2 modules span the box: for w
    // = 21 the pitch is 10 / 23 ≈ 0.435 and sampling starts one pitch in.
    const double pitch = kBox / (reversal ? w + 2 : w);
    const double offset = reversal ? pitch : 0.0;
    QStringList rows;
    for (int y = 0; y < w; ++y) {
        QString row;
        for (int x = 0; x < w; ++x) {
            // Sampling cell centres, not edges, keeps the result independent of how the path's
            // borders fall between cells.
            const QPointF centre(offset + (x + 0.5) * pitch, offset + (y + 0.5) * pitch);
            row += shape.getCodePath().contains(centre) ? QLatin1Char('#') : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

// Anything that is not '#' becomes '#', so blanked squares filled with '#' come out as '.'.
QStringList inverted(QStringList rows)
{
    for (QString &row : rows)
        for (QChar &c : row)
            c = c == QLatin1Char('#') ? QLatin1Char('.') : QLatin1Char('#');
    return rows;
}

// Overwrites the square lo..hi, inclusive on both axes, e.g. 8..12 is the centre 5 by 5 of a
// 21-module grid. hi must be below the row count.
QStringList blanked(QStringList rows, int lo, int hi, QChar blank = QLatin1Char('.'))
{
    for (int y = lo; y <= hi; ++y)
        for (int x = lo; x <= hi; ++x)
            rows[y][x] = blank;
    return rows;
}

QVector<QPolygonF> subpaths(const QPainterPath &path)
{
    return path.toSubpathPolygons().toVector();
}

// Reads the current parameters, applies the change and writes them back in one Set2DCodeParam
// call, which is where the shape clamps values and decides whether to encode again.
void setParam(MkShape2DCode &shape, const std::function<void(Mk2DCodeParam &)> &change)
{
    Mk2DCodeParam param = shape.Get2DCodeParam();
    change(param);
    shape.Set2DCodeParam(param);
}

// Tolerance is relative to step: 20 / 21 over 10 / 21 gives exactly 2, while a point half a module
// off gives 0.5 and fails.
bool isWholeMultiple(double value, double step)
{
    const double n = value / step;
    return std::abs(n - std::round(n)) < 1e-9;
}

// Counts the encodings the shape reports.
int g_encodings = 0;
// Handler replaced by countEncodings, restored in cleanupTestCase. Messages not about encoding go
// on to it, so the test framework still sees the ones the tests expect with ignoreMessage.
QtMessageHandler g_previousHandler = nullptr;

// "2dCodeCreateTime:" counts one encoding, and "2dCodeTime:" is dropped so it cannot trip the
// framework. Both arrive only because initTestCase enables the debug category.
void countEncodings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("2dCodeCreateTime:")))
        ++g_encodings;
    else if (message.startsWith(QLatin1String("2dCodeTime:")))
        return;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A fresh save of a shape, used as the expected value when checking spliced records.
QByteArray recordOf(const MkShapeBase &shape)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    shape.save(out);
    return bytes;
}

} // namespace

// Each private slot is one test run by QTEST_MAIN; slots ending in _data supply rows to the slot
// of the same name.
class tst_MkShape2DCode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newShapeHasDefaults();
    void outlineModeTracesTheSymbol();
    void outlineModeInverted();
    void blankCentreSquare_data();
    void blankCentreSquare();
    void blankCentreIsClampedToTheSymbol();
    void rectanglesInvertedHaveABorderRing();
    void rectanglesWithLargeRatioShrinkToFit();
    void ellipsesAreInscribedInTheirCells();
    void multiplesDivideEachModule();
    void pointsSitOnHalfUnitSteps();
    void lineRunsRepeatPerYMultiple();
    void outOfRangeParametersAreCorrected();
    void onlyTextAndCodeSettingsEncodeAgain();
    void symbologiesDrawTheirOwnSymbol_data();
    void symbologiesDrawTheirOwnSymbol();
    void hanXinMaskStaysUntilTheEncoderIsReplaced();
    void failedEncodingLeavesNoSymbol();
    void anEmptyTextDrawsNothingInAnyMode();
    void copyEncodesOnItsOwn();
    void recordWritesParametersInNameOrder();
    void recordRoundTrips();
    void aSplicedRecordHoldsTheCodeOfItsText();
};

void tst_MkShape2DCode::initTestCase()
{
    // Without this filter rule the shape's debug messages are not emitted and g_encodings would
    // stay at zero.
    QLoggingCategory::setFilterRules(QStringLiteral("MkQRCodeLib.LogMkShape2DCode.debug=true"));
    g_previousHandler = qInstallMessageHandler(countEncodings);
}

void tst_MkShape2DCode::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void tst_MkShape2DCode::newShapeHasDefaults()
{
    // A new shape has the text "text", default parameters, no path and no modules until it is
    // built.
    MkShape2DCode shape;
    QCOMPARE(shape.text(), QStringLiteral("text"));
    QVERIFY(shape.Get2DCodeParam() == Mk2DCodeParam());
    QVERIFY(shape.getCodePath().isEmpty());
    QCOMPARE(shape.getModuleOffset(), QPointF(0, 0));
    QCOMPARE(shape.getModuleWidth(), 0);
    QCOMPARE(shape.getRect(), QRectF(0, 0, 10, 10));
}

void tst_MkShape2DCode::outlineModeTracesTheSymbol()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // setText only marks the shape for update; paint builds the path and clears the mark.
    QVERIFY(shape.isUpdate());
    shape.paint();
    QVERIFY(!shape.isUpdate());

    // "ABC" fits the smallest QR Code, 21 modules across.
    QCOMPARE(shape.getModuleWidth(), 21);
    const double s = kBox / 21;
    const QVector<QPolygonF> polygons = subpaths(shape.getCodePath());
    // Outline mode gives closed polygons whose corners all lie on the module grid.
    QVERIFY(polygons.size() > 10);
    for (const QPolygonF &polygon : polygons) {
        QCOMPARE(polygon.first(), polygon.last());
        for (const QPointF &p : polygon) {
            QVERIFY(isWholeMultiple(p.x(), s));
            QVERIFY(isWholeMultiple(p.y(), s));
        }
    }
    // The outline of the top-left finder comes first: clockwise from (0, 0).
    QCOMPARE(polygons.first().first(), QPointF(0, 0));
    // The finder pattern is seven modules wide, so the first edge ends at 7 * 10 / 21 ≈ 3.33.
    QCOMPARE(polygons.first().at(1), QPointF(7 * s, 0));

    // Sampled at module centres, the outlines cover exactly the reference encoder's dark modules.
    QCOMPARE(coveredRows(shape), qrRows(QStringLiteral("ABC")));
    QVERIFY(!shape.getLines().isEmpty());
}

void tst_MkShape2DCode::outlineModeInverted()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // Inverted with a 5 by 5 blank centre, in the default outline mode.
    setParam(shape, [](Mk2DCodeParam &p) { p.reversal = true; p.del = 5; });

    const int w = shape.getModuleWidth();
    const double s = kBox / (w + 2);
    // For w = 21, corner is 10 / 21 − 10 / 23 ≈ 0.041, and the outer polygon is a kBox square
    // offset by it on both axes.
    const double corner = kBox / w - kBox / (w + 2);
    const QVector<QPolygonF> polygons = subpaths(shape.getCodePath());
    QCOMPARE(polygons.first().boundingRect(), QRectF(corner, corner, kBox, kBox));
    for (int i = 1; i < polygons.size(); ++i)
        for (const QPointF &p : polygons.at(i)) {
            // Inner polygons lie on the grid shifted one border pitch in and never enter the
            // border.
            QVERIFY(isWholeMultiple(p.x() - s, s));
            QVERIFY(p.x() >= s - 1e-9 && p.y() >= s - 1e-9);
        }
    // The square with the dark modules and the blank centre cut out.
    QCOMPARE(coveredRows(shape), inverted(blanked(qrRows(QStringLiteral("ABC")), 8, 12, QLatin1Char('#'))));
}

void tst_MkShape2DCode::blankCentreSquare_data()
{
    QTest::addColumn<int>("del");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    // Each row fits lo = (21 − del) / 2 rounded down and hi = lo + del − 1: del 4 gives 17 / 2 = 8
    // and 8 + 3 = 11.
    QTest::newRow("odd side 5") << 5 << 8 << 12;
    QTest::newRow("even side 4") << 4 << 8 << 11;
    QTest::newRow("side 1") << 1 << 10 << 10;
}

void tst_MkShape2DCode::blankCentreSquare()
{
    QFETCH(int, del);
    QFETCH(int, lo);
    QFETCH(int, hi);
    // The blank square behaves the same in outline mode (0) and rectangle mode (1).
    for (int mode : {0, 1}) {
        MkShape2DCode shape;
        shape.setText(QStringLiteral("ABC"));
        setParam(shape, [&](Mk2DCodeParam &p) { p.mode = mode; p.del = del; });
        QCOMPARE(shape.Get2DCodeParam().del, del);
        QCOMPARE(coveredRows(shape), blanked(qrRows(QStringLiteral("ABC")), lo, hi));
    }
}

void tst_MkShape2DCode::blankCentreIsClampedToTheSymbol()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    setParam(shape, [](Mk2DCodeParam &p) { p.del = 30; });
    // 30 is clamped to 19, two less than the 21 modules, leaving a one-module ring: rows and
    // columns 1..19 are blank.
    QCOMPARE(shape.Get2DCodeParam().del, 19);
    QCOMPARE(coveredRows(shape), blanked(qrRows(QStringLiteral("ABC")), 1, 19));

    setParam(shape, [](Mk2DCodeParam &p) { p.del = -3; });
    // A negative size is stored as 0.
    QCOMPARE(shape.Get2DCodeParam().del, 0);

    // Never encoded: nothing to clamp to, and nothing negative is stored.
    MkShape2DCode empty;
    // An empty text cannot be encoded, so there are no modules to clamp against; this one setParam
    // call is expected to log "No input data" twice.
    empty.setText(QString());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
    setParam(empty, [](Mk2DCodeParam &p) { p.del = 30; });
    QCOMPARE(empty.getModuleWidth(), 0);
    QCOMPARE(empty.Get2DCodeParam().del, 30);
}

void tst_MkShape2DCode::rectanglesInvertedHaveABorderRing()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 1; p.reversal = true; p.del = 5; });

    // 21 modules plus the two border modules, so 10 / 23 ≈ 0.435, and the grid starts one pitch
    // in.
    const double pitch = kBox / 23;
    QCOMPARE(shape.getModuleOffset(), QPointF(pitch, pitch));
    const QVector<QPolygonF> rects = subpaths(shape.getCodePath());
    // The border ring starts at the box corner; rows are drawn top to bottom.
    QCOMPARE(rects.first().boundingRect(), QRectF(0, 0, pitch, pitch));
    QCOMPARE(shape.getCodePath().boundingRect(), QRectF(0, 0, kBox, kBox));
    // Light modules are drawn, dark ones and the blank square are not.
    QCOMPARE(coveredRows(shape), blanked(inverted(qrRows(QStringLiteral("ABC"))), 8, 12));
}

void tst_MkShape2DCode::rectanglesWithLargeRatioShrinkToFit()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 1; p.ratio = 1.5; });

    // With ratio 1.5 the last rectangle overhangs its cell by half a pitch, so the grid shrinks
    // until 21.5 pitches fit: 10 / (1 + 0.5 / 21) ≈ 9.767, a pitch of ≈ 0.465 and a first
    // rectangle of ≈ 0.698.
    const double size = kBox / (0.5 / 21 + 1);
    QVERIFY(qAbs(size - 9.767) < 0.001);
    const double pitch = size / 21;
    const QRectF first = subpaths(shape.getCodePath()).first().boundingRect();
    QCOMPARE(first, QRectF(0, 0, 1.5 * pitch, 1.5 * pitch));
    // After shrinking, the far edge of the last rectangle lands on the box edge.
    QVERIFY(qAbs(shape.getCodePath().boundingRect().right() - kBox) < 1e-9);

    setParam(shape, [](Mk2DCodeParam &p) { p.ratio = 0.5; });
    // A ratio below 1 does not rescale the grid: each rectangle is 0.5 * 10 / 21 ≈ 0.238 at the
    // full pitch.
    QCOMPARE(subpaths(shape.getCodePath()).first().boundingRect(), QRectF(0, 0, 0.5 * kBox / 21, 0.5 * kBox / 21));
}

void tst_MkShape2DCode::ellipsesAreInscribedInTheirCells()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 2; });
    const double pitch = kBox / 21;
    const QPainterPath &path = shape.getCodePath();
    // The ellipse covers its cell's centre but not a point 5% of a pitch from the corner.
    QVERIFY(path.contains(QPointF(0.5 * pitch, 0.5 * pitch)));
    QVERIFY(!path.contains(QPointF(0.05 * pitch, 0.05 * pitch))); // the cell's corner
    QCOMPARE(coveredRows(shape), qrRows(QStringLiteral("ABC")));
}

void tst_MkShape2DCode::multiplesDivideEachModule()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // xMultiple 2 and yMultiple 3 split each module into 2 columns by 3 rows, each ≈ 0.238 by
    // 0.159.
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 1; p.xMultiple = 2; p.yMultiple = 3; });
    const double pitch = kBox / 21;
    const QVector<QPolygonF> rects = subpaths(shape.getCodePath());
    // Module (0, 0) is dark: its six parts come first, row by row.
    QCOMPARE(rects.at(0).boundingRect(), QRectF(0, 0, pitch / 2, pitch / 3));
    QCOMPARE(rects.at(1).boundingRect(), QRectF(pitch / 2, 0, pitch / 2, pitch / 3));
    QCOMPARE(rects.at(2).boundingRect(), QRectF(0, pitch / 3, pitch / 2, pitch / 3));
    QCOMPARE(coveredRows(shape), qrRows(QStringLiteral("ABC")));
}

void tst_MkShape2DCode::pointsSitOnHalfUnitSteps()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // Mode 3 gives one short vertical segment per dark module.
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 3; });
    const QStringList rows = qrRows(QStringLiteral("ABC"));
    int dark = 0;
    for (const QString &row : rows)
        dark += row.count(QLatin1Char('#'));

    const QVector<QPolygonF> points = subpaths(shape.getCodePath());
    // One subpath per dark module, so the counts must match.
    QCOMPARE(points.size(), dark);
    for (const QPolygonF &segment : points) {
        QCOMPARE(segment.size(), 2);
        const QPointF p = segment.first();
        // Points use a fixed step of 0.5 regardless of box size: module (4, 2) sits at (2.0, 1.0),
        // and dividing by 0.5 recovers its grid position.
        QVERIFY(isWholeMultiple(p.x(), 0.5));
        QVERIFY(isWholeMultiple(p.y(), 0.5));
        QCOMPARE(segment.last(), p + QPointF(0, 0.05));
        QCOMPARE(rows.at(qRound(p.y() / 0.5)).at(qRound(p.x() / 0.5)), QLatin1Char('#'));
    }
    QCOMPARE(points.first().first(), QPointF(0, 0));
    // Point mode produces no fill lines.
    QVERIFY(shape.getFillLines().isEmpty());
}

void tst_MkShape2DCode::lineRunsRepeatPerYMultiple()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // Mode 4 draws horizontal runs of dark modules, each run repeated yMultiple times.
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 4; p.yMultiple = 2; });
    const double pitch = kBox / 21;
    // Rows are spaced over w − 1 = 20 gaps, 0.5 apart, so the last row falls on y = 10; the second
    // copy of a run sits gap / 2 = 0.25 below the first.
    const double gap = kBox / 20;
    const QVector<QPolygonF> lines = subpaths(shape.getCodePath());
    // Row 0 begins with the finder's run of seven modules, drawn twice.
    QCOMPARE(lines.at(0), QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(7 * pitch, 0)}));
    QCOMPARE(lines.at(1), QPolygonF(QVector<QPointF>{QPointF(0, gap / 2), QPointF(7 * pitch, gap / 2)}));
    // With yMultiple 2 every run comes as a pair, the copy directly below the original.
    QCOMPARE(lines.size() % 2, 0);
    for (int i = 0; i < lines.size(); i += 2) {
        QCOMPARE(lines.at(i + 1).first(), lines.at(i).first() + QPointF(0, gap / 2));
        QCOMPARE(lines.at(i + 1).last(), lines.at(i).last() + QPointF(0, gap / 2));
    }
    // The last row lies on the box's bottom edge.
    QCOMPARE(lines.at(lines.size() - 2).first().y(), kBox);

    // Inverted: the border row is one run across the whole box.
    setParam(shape, [](Mk2DCodeParam &p) { p.yMultiple = 1; p.reversal = true; });
    const QVector<QPolygonF> inverse = subpaths(shape.getCodePath());
    // Inverted there are 23 rows over 22 gaps, so the y offset is 10 / 22 while the x offset is 10
    // / 23.
    QCOMPARE(shape.getModuleOffset(), QPointF(kBox / 23, kBox / 22));
    QCOMPARE(inverse.first(), QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(kBox, 0)}));
}

void tst_MkShape2DCode::outOfRangeParametersAreCorrected()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // A mode outside the accepted range, here 7 or −1, falls back to 0.
    for (int mode : {7, -1}) {
        setParam(shape, [mode](Mk2DCodeParam &p) { p.mode = mode; });
        QCOMPARE(shape.Get2DCodeParam().mode, 0);
    }
    // Multiples below 1 become 1, a negative ratio becomes 0.1, and a ratio of exactly 0 is kept.
    setParam(shape, [](Mk2DCodeParam &p) { p.xMultiple = 0; p.yMultiple = -2; p.ratio = -1.0; });
    QCOMPARE(shape.Get2DCodeParam().xMultiple, 1);
    QCOMPARE(shape.Get2DCodeParam().yMultiple, 1);
    QCOMPARE(shape.Get2DCodeParam().ratio, 0.1);
    setParam(shape, [](Mk2DCodeParam &p) { p.ratio = 0.0; });
    QCOMPARE(shape.Get2DCodeParam().ratio, 0.0);

    // An unknown symbology is kept and drawn as QR Code.
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 9; p.ratio = 1.0; });
    QCOMPARE(shape.Get2DCodeParam().type, 9);
    QCOMPARE(coveredRows(shape), qrRows(QStringLiteral("ABC")));
}

void tst_MkShape2DCode::onlyTextAndCodeSettingsEncodeAgain()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    // Counter reset so only encodings after this point are counted.
    g_encodings = 0;
    shape.paint();
    QCOMPARE(g_encodings, 1);

    // Drawing parameters, and a type equal to the current one, rebuild the path without encoding
    // again.
    setParam(shape, [](Mk2DCodeParam &p) { p.mode = 1; p.ratio = 0.8; p.reversal = true; p.del = 3; p.xMultiple = 2; });
    QCOMPARE(g_encodings, 1);
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 0; });
    QCOMPARE(g_encodings, 1);

    // ecc, mask and version each cause exactly one new encoding.
    setParam(shape, [](Mk2DCodeParam &p) { p.ecc = 4; });
    QCOMPARE(g_encodings, 2);
    setParam(shape, [](Mk2DCodeParam &p) { p.mask = 3; });
    QCOMPARE(g_encodings, 3);
    setParam(shape, [](Mk2DCodeParam &p) { p.version = 3; });
    QCOMPARE(g_encodings, 4);
    // Version 3 has 17 + 4 * 3 = 29 modules.
    QCOMPARE(shape.getModuleWidth(), 29);

    // A new text waits for the next paint.
    shape.setText(QStringLiteral("ABC"));
    QCOMPARE(g_encodings, 4);
    shape.paint();
    QCOMPARE(g_encodings, 5);
    shape.paint();
    QCOMPARE(g_encodings, 5);
}

void tst_MkShape2DCode::symbologiesDrawTheirOwnSymbol_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Module sizes each symbology gives for "hello"; only DotCode is not square.
    QTest::newRow("QR Code") << 0 << 21 << 21;
    QTest::newRow("Data Matrix") << 1 << 12 << 12;
    QTest::newRow("Aztec Code") << 3 << 15 << 15;
    QTest::newRow("Han Xin Code") << 4 << 23 << 23;
    QTest::newRow("DotCode") << 5 << 19 << 12;
}

void tst_MkShape2DCode::symbologiesDrawTheirOwnSymbol()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);

    MkShape2DCode shape;
    shape.setText(QStringLiteral("hello"));
    setParam(shape, [type](Mk2DCodeParam &p) { p.type = type; p.mode = 1; });
    QCOMPARE(shape.getModuleWidth(), width);
    QCOMPARE(shape.getModuleHeight(), height);

    // The symbol is drawn as a square of width by width modules.
    const QStringList rows = coveredRows(shape);
    QCOMPARE(rows.size(), width);
    // DotCode's 19 by 12 symbol is drawn in a 19 by 19 grid, so rows 12..18 must be empty.
    for (int y = height; y < width; ++y)
        QVERIFY(!rows.at(y).contains(QLatin1Char('#')));
    QVERIFY(rows.first().contains(QLatin1Char('#')));
}

void tst_MkShape2DCode::hanXinMaskStaysUntilTheEncoderIsReplaced()
{
    // The shape's Han Xin encoder starts at level 1.
    MkHanXinCode reference("hello", 0, 1, 3);
    const QStringList mask3 = referenceRows(reference);

    MkShape2DCode shape;
    shape.setText(QStringLiteral("hello"));
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 4; p.mask = 3; });
    QCOMPARE(coveredRows(shape), mask3);
    // Setting mask 0 leaves the Han Xin drawing on mask 3.
    setParam(shape, [](Mk2DCodeParam &p) { p.mask = 0; });
    QCOMPARE(coveredRows(shape), mask3);

    // A new encoder starts again from automatic choice.
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 0; });
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 4; });
    MkHanXinCode automatic("hello", 0, 1, 0);
    QCOMPARE(coveredRows(shape), referenceRows(automatic));
}

// A stale symbol would mark the previous text again (a duplicate serial), so
// a text that cannot be encoded leaves nothing to draw or mark, and says why.
void tst_MkShape2DCode::failedEncodingLeavesNoSymbol()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("ABC"));
    shape.paint();
    QVERIFY(!shape.getLines().isEmpty());
    QVERIFY(shape.getEncodeError().isEmpty());

    // Too long for any QR Code.
    shape.setText(QString(8000, QLatin1Char('x')));
    // The encoder's debug message and the shape's warning are both expected; the warning names the
    // cause.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("too long")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^2D code not encoded, nothing drawn: .*too long")));
    shape.paint();
    // Path, lines, fill lines and module width are all cleared, the error holds the reason, and
    // the text is kept unchanged.
    QVERIFY(shape.getCodePath().isEmpty());
    QVERIFY(shape.getLines().isEmpty());
    QVERIFY(shape.getFillLines().isEmpty());
    QCOMPARE(shape.getModuleWidth(), 0);
    QVERIFY2(shape.getEncodeError().contains(QStringLiteral("too long"), Qt::CaseInsensitive),
             qPrintable(shape.getEncodeError()));
    QCOMPARE(shape.text().size(), 8000);

    // The text is tried again at the next build.
    shape.setText(QStringLiteral("DEF"));
    shape.paint();
    QCOMPARE(coveredRows(shape), qrRows(QStringLiteral("DEF")));
    QVERIFY(shape.getEncodeError().isEmpty());
}

void tst_MkShape2DCode::anEmptyTextDrawsNothingInAnyMode()
{
    // Every mode 0..4 with and without inversion is checked to draw nothing for an empty text.
    for (int mode = 0; mode <= 4; ++mode) {
        for (bool reversal : {false, true}) {
            MkShape2DCode shape;
            shape.setText(QString());
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("No input data")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^2D code not encoded")));
            setParam(shape, [mode, reversal](Mk2DCodeParam &p) {
                p.mode = mode;
                p.reversal = reversal;
            });
            QCOMPARE(shape.getModuleWidth(), 0);
            QVERIFY(shape.getCodePath().isEmpty());
            QVERIFY(shape.getLines().isEmpty());
            QVERIFY(!shape.getEncodeError().isEmpty());
        }
    }
}

void tst_MkShape2DCode::copyEncodesOnItsOwn()
{
    MkShape2DCode original;
    original.setText(QStringLiteral("ABC"));
    setParam(original, [](Mk2DCodeParam &p) { p.mode = 1; p.del = 3; });
    // The id is set so the copy can be checked to carry it.
    original.setId(7);

    MkShape2DCode copy(original);
    QCOMPARE(copy.text(), QStringLiteral("ABC"));
    QVERIFY(copy.Get2DCodeParam() == original.Get2DCodeParam());
    QCOMPARE(copy.getId(), 7);
    // A copy keeps text, parameters and id but has no built path or modules until it is marked and
    // painted.
    QVERIFY(copy.getCodePath().isEmpty());
    QCOMPARE(copy.getModuleWidth(), 0);
    copy.setUpdate(1);
    copy.paint();
    QCOMPARE(copy.getCodePath(), original.getCodePath());

    // The two encoders are independent.
    original.setText(QStringLiteral("DEF"));
    original.paint();
    copy.setUpdate(1);
    copy.paint();
    QCOMPARE(coveredRows(copy), blanked(qrRows(QStringLiteral("ABC")), 9, 11));

    // Assignment, like the copy constructor, gives a shape that builds the same path as its
    // source.
    MkShape2DCode assigned;
    assigned = original;
    assigned.paint();
    QCOMPARE(assigned.getCodePath(), original.getCodePath());
}

void tst_MkShape2DCode::recordWritesParametersInNameOrder()
{
    MkShape2DCode shape;
    // Non-ASCII text checks the QString round trip through the record.
    shape.setText(QStringLiteral(u"Z540 打标"));
    Mk2DCodeParam param;
    param.mode = 1;
    param.version = 2;
    param.mask = 3;
    param.type = 0;
    param.ecc = 4;
    param.xMultiple = 5;
    param.yMultiple = 6;
    param.del = 7;
    param.ratio = 0.75;
    param.reversal = true;
    shape.Set2DCodeParam(param);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        shape.save(out);
    }
    QByteArray prefix;
    {
        PlainTextShape plain;
        QDataStream out(&prefix, QIODevice::WriteOnly);
        plain.save(out);
    }
    // The 2D code record begins with the bytes a plain text shape writes.
    QVERIFY(bytes.startsWith(prefix));

    // After that prefix come the text, a bool, the path, the module offset, another bool, then the
    // ten parameters in name order as qint32, with ratio as double and reversal as bool.
    QDataStream in(bytes.mid(prefix.size()));
    QString text;
    // Each bool starts opposite to its expected value, so a field that was never read would fail
    // the comparison.
    bool reserved = false, typeChanged = true, reversal = false;
    QPainterPath path;
    QPointF offset;
    qint32 del, ecc, mask, mode, type, version, xMultiple, yMultiple;
    double ratio;
    in >> text >> reserved >> path >> offset >> typeChanged;
    in >> del >> ecc >> mask >> mode >> ratio >> reversal >> type >> version >> xMultiple >> yMultiple;
    QCOMPARE(in.status(), QDataStream::Ok);
    // Nothing may follow yParam-last field yMultiple in the record.
    QVERIFY(in.atEnd());
    QCOMPARE(text, QStringLiteral(u"Z540 打标"));
    QCOMPARE(reserved, true);
    QCOMPARE(path, shape.getCodePath());
    QCOMPARE(offset, shape.getModuleOffset());
    QCOMPARE(typeChanged, false);
    QCOMPARE(QVector<qint32>({del, ecc, mask, mode, type, version, xMultiple, yMultiple}),
             QVector<qint32>({7, 4, 3, 1, 0, 2, 5, 6}));
    QCOMPARE(ratio, 0.75);
    QCOMPARE(reversal, true);
}

void tst_MkShape2DCode::recordRoundTrips()
{
    MkShape2DCode shape;
    shape.setText(QStringLiteral("round trip"));
    // Aztec Code in ellipse mode with a non-default ecc and ratio.
    setParam(shape, [](Mk2DCodeParam &p) { p.type = 3; p.mode = 2; p.ecc = 2; p.ratio = 0.9; });
    shape.setPenId(4);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        shape.save(out);
    }
    MkShape2DCode loaded;
    QDataStream in(bytes);
    // load consumes the whole record without stream errors.
    QVERIFY(loaded.load(in));
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(loaded.text(), QStringLiteral("round trip"));
    QVERIFY(loaded.Get2DCodeParam() == shape.Get2DCodeParam());
    QCOMPARE(loaded.getPenId(), 4);
    // The loaded path is the one stored in the record, before any rebuild.
    QCOMPARE(loaded.getCodePath(), shape.getCodePath()); // as stored, until rebuilt

    // Rebuilding from the loaded parameters gives the same module count and path as the source.
    loaded.setUpdate(1);
    loaded.paint();
    QCOMPARE(loaded.getModuleWidth(), shape.getModuleWidth());
    QCOMPARE(loaded.getCodePath(), shape.getCodePath());
}

// A record made to show another text holds what a save of the code showing
// it writes: the code's own text and the modules made for it (a larger
// symbol moves the grid of inverted dots), its text part as it was. Without
// a text the code stays, and so does a record whose parameters no build may
// take.
void tst_MkShape2DCode::aSplicedRecordHoldsTheCodeOfItsText()
{
    // Inverted Data Matrix dots, where the module offset depends on the symbol's size.
    const auto dataMatrixDots = [](Mk2DCodeParam &p) {
        p.type = 1;
        p.mode = 3;
        p.reversal = true;
    };
    MkShape2DCode shape;
    shape.setText(QStringLiteral("SN9"));
    setParam(shape, dataMatrixDots);
    MkShape2DCode larger;
    larger.setText(QStringLiteral("SN100000"));
    setParam(larger, dataMatrixDots);
    // The longer text needs a larger symbol and so moves the grid of inverted dots.
    QVERIFY(larger.getModuleWidth() > shape.getModuleWidth());
    QVERIFY(larger.getModuleOffset() != shape.getModuleOffset());

    // loadText on a throwaway shape fills parts with where the pieces of this record lie.
    const QByteArray record = recordOf(shape);
    MkTextShapeBase::RecordParts parts;
    {
        QDataStream in(record);
        MkShape2DCode probe;
        probe.loadText(in, &parts);
        QCOMPARE(in.status(), QDataStream::Ok);
    }
    const QByteArray variant = shape.variantText()->record();
    // Splicing the longer text into the record must give the same bytes as saving the larger
    // shape.
    QCOMPARE(shape.splicedRecord(record, parts, variant, QStringLiteral("SN100000")), recordOf(larger));
    // With no text the record comes back unchanged.
    QCOMPARE(shape.splicedRecord(record, parts, variant, std::nullopt), record);

    QByteArray damaged = record;
    {
        // xMultiple, second to last of the parameters.
        QDataStream out(&damaged, QIODevice::ReadWrite);
        // The last two parameters are qint32, 4 bytes each, so xMultiple starts 8 bytes from the
        // end.
        out.device()->seek(damaged.size() - 8);
        out << qint32(1 << 30);
    }
    // With xMultiple set to 1 << 30, the splice returns the record as given.
    QCOMPARE(shape.splicedRecord(damaged, parts, variant, QStringLiteral("SN100000")), damaged);
}

// QTEST_MAIN supplies main() running every slot, and the moc include is needed because the
// Q_OBJECT class is in this .cpp.
QTEST_MAIN(tst_MkShape2DCode)
#include "tst_MkShape2DCode.moc"
