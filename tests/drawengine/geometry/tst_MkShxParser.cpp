/*
 * Checks MkShxParser, which loads an SHX font from a path or a memory buffer, takes a text height,
 * and measures or draws text. Drawn strokes go to a callback recorded by RecordingCallback. Real
 * font files show loading and the glyph walk through resetNextGlyph and showNextGlyph. Tiny fonts
 * built with ShxTestFonts run each shape code through glyph 'A' and cover the shapes, big-font and
 * unifont kinds. The failure tests cover missing, unknown and damaged files, including prefixes of
 * real files, which must be refused or load and draw something finite.
 */
#include "MkShxParser.h"
#include "MkThreadCpuTimer.h"
#include "ShxTestFonts.h"

#include <QtTest>

#include <cmath>

using namespace ShxTestFonts;

namespace {

const QString kShxDir = QStringLiteral(MK_TESTDATA_DIR "/shx/");

bool load(MkShxParser &parser, const QByteArray &content, const char *name = "built.shx")
{
    // Loads from a byte buffer; the name defaults to built.shx.
    return parser.initFromMemory(reinterpret_cast<const unsigned char *>(content.constData()),
                                 size_t(content.size()), name);
}

// A shapes font of height 10 whose glyph 'A' runs the given codes; drawn at
// text height 10 a vector of length 1 moves the pen by 1.
QByteArray fontWithA(const QByteArray &codes, const QList<Glyph> &more = {})
{
    // fontHeader(10, 2) fills shape 0, giving a height of 10 with 2 below, so at text height 10
    // the scale is 1.
    QList<Glyph> glyphs{ fontHeader(10, 2), Glyph{ 'A', codes } };
    glyphs += more;
    return shapesFile(glyphs);
}

// The recorded strokes and advance of one drawn "A".
struct Drawn
{
    RecordingCallback cb;
    double advance = 0.0;
};

Drawn drawA(const QByteArray &codes, const QList<Glyph> &more = {})
{
    MkShxParser parser;
    Drawn result;
    // A font that fails to load leaves the advance at 0 and nothing recorded.
    if (!load(parser, fontWithA(codes, more)))
        return result;
    parser.setTextHeight(10);
    result.advance = parser.drawText(&result.cb, "A", 0, 0);
    return result;
}

bool near(const QPointF &a, const QPointF &b)
{
    // A per-axis tolerance for points worked out with sine and cosine.
    return std::fabs(a.x() - b.x()) < 1e-4 && std::fabs(a.y() - b.y()) < 1e-4;
}

} // namespace

class tst_MkShxParser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Narrow text goes through the locale, so UTF-8 bytes decode under this setting, which
        // unifontHeightAndWideText relies on.
        qputenv("LC_ALL", "C.UTF-8");
    }

    // Real files

    void realFontsLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::newRow("iso3098 unifont") << "iso3098.shx" << int(SHX_UNIFONT);
        QTest::newRow("kst32b unifont") << "kst32b.shx" << int(SHX_UNIFONT);
        QTest::newRow("ltypeshp shapes") << "ltypeshp.shx" << int(SHX_SHAPES_NOHEAD);
    }

    void realFontsLoad()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        MkShxParser parser((kShxDir + file).toLocal8Bit().constData());
        QCOMPARE(int(parser.GetType()), kind);
        QVERIFY(!parser.isDamaged());
        QVERIFY(parser.getErrorString().empty());

        // Every glyph of the file can be walked and drawn.
        RecordingCallback cb;
        parser.resetNextGlyph();
        // Starts at 1 because the final call returns false but still shows the last glyph.
        int shown = 1;
        while (parser.showNextGlyph(&cb, 0, 0))
            ++shown;
        QVERIFY(shown >= 5);
        QVERIFY(cb.vertexCount() > shown);
    }

    void isoLetterAFollowsItsDefinition()
    {
        // *00041: 2, 14, 8,(-12,-32), 8,(7,4), 1, 9,(10,28),(9,-28),(0,0),
        //         2, 8,(-16,8), 1, 8,(13,0), 2, 8,(1,-12), 14, 8,(-12,0), 0
        MkShxParser parser((kShxDir + "iso3098.shx").toLocal8Bit().constData());
        parser.setTextHeight(32); // the font's own height: scale 1
        RecordingCallback cb;
        // The first 14 skips the displacement after it, and the pen-up move goes to (7, 4). The
        // displacement run draws to (17, 32) and (26, 4), and two more moves give the crossbar
        // from (10, 12) to (23, 12). The last pen-up move ends at (24, 0), the advance.
        QCOMPARE(parser.drawText(&cb, "A", 0, 0), 24.0);
        const QVector<QVector<QPointF>> expected{
            { QPointF(0, 0) },
            { QPointF(7, 4), QPointF(17, 32), QPointF(26, 4) },
            { QPointF(10, 12), QPointF(23, 12) },
            { QPointF(24, 0) },
        };
        QCOMPARE(cb.drawn(), expected);

        // At 64, twice the font height, "AA" measures 2 × 24 × 2 = 96.
        parser.setTextHeight(-64);
        QCOMPARE(parser.getTextHeight(), 64.0);
        QCOMPARE(parser.getTextExtent("AA"), 96.0);
        QCOMPARE(parser.getTextExtent(L"AA"), 96.0);
    }

    void largeUnifontDrawsAsciiAndWideText()
    {
        MkShxParser parser((kShxDir + "kst32b.shx").toLocal8Bit().constData());
        parser.setTextHeight(10);
        RecordingCallback cb;
        const double advance = parser.drawText(&cb, L"Z540 \x30a2", 5, 5);
        QVERIFY(advance > 20);
        QVERIFY(cb.drawn().size() > 5);
        QCOMPARE(parser.getTextExtent("Z540"), parser.getTextExtent(L"Z540"));
    }

    void shapesFileDrawsByByteCode()
    {
        MkShxParser parser((kShxDir + "ltypeshp.shx").toLocal8Bit().constData());
        RecordingCallback cb;
        parser.setTextHeight(4);
        parser.drawText(&cb, "\x82", 0, 0);
        QVERIFY(cb.vertexCount() > 2);
        // Code 0x41 has no shape in this file, so it measures 0.
        QCOMPARE(parser.getTextExtent("A"), 0.0); // not in the font
    }

    // Shape codes

    void vectorDirections_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPointF>("end");
        const double table[16][2] = { { 1, 0 }, { 1, 0.5 }, { 1, 1 }, { 0.5, 1 },
                                      { 0, 1 }, { -0.5, 1 }, { -1, 1 }, { -1, 0.5 },
                                      { -1, 0 }, { -1, -0.5 }, { -1, -1 }, { -0.5, -1 },
                                      { 0, -1 }, { 0.5, -1 }, { 1, -1 }, { 1, -0.5 } };
        // The high nibble is the length and the low nibble the direction. The steps are not
        // normalised, so a diagonal of length 2 ends at (2, 2).
        for (int d = 0; d < 16; ++d)
            QTest::addRow("direction %d", d) << d << QPointF(2 * table[d][0], 2 * table[d][1]);
    }

    void vectorDirections()
    {
        QFETCH(int, direction);
        QFETCH(QPointF, end);
        const Drawn drawn = drawA(bytes({ 0x20 | direction }));
        QCOMPARE(drawn.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), end } }));
        QCOMPARE(drawn.advance, end.x());
    }

    void penUpVectorsEachStartANewStroke()
    {
        // Code 2 lifts the pen, and each move with the pen up starts a new one-point stroke. Code
        // 1 puts the pen down, so the next vector joins (2, 2).
        const Drawn drawn = drawA(bytes({ 2, 0x20, 0x24, 1, 0x20, 0, 15 }));
        const QVector<QVector<QPointF>> expected{
            { QPointF(0, 0) }, { QPointF(2, 0) }, { QPointF(2, 2), QPointF(4, 2) }
        };
        QCOMPARE(drawn.cb.drawn(), expected);
    }

    void scaleDividesAndMultiplies()
    {
        // /2, 4 units; *3, 1 unit; divide by 0 ignored, 1 unit.
        const Drawn drawn = drawA(bytes({ 3, 2, 0x40, 4, 3, 0x10, 3, 0, 0x10 }));
        // 4 units at 0.5 give 2, then 1 unit at 1.5 twice.
        QCOMPARE(drawn.advance, 2.0 + 1.5 + 1.5);
    }

    void pushAndPopStartAStrokeAtThePoppedPoint()
    {
        // 5 pushes (2, 0), and 6 pops it after the vector up. The next vector starts a new stroke
        // there.
        const Drawn drawn = drawA(bytes({ 0x20, 5, 0x24, 6, 0x20 }));
        const QVector<QVector<QPointF>> expected{
            { QPointF(0, 0), QPointF(2, 0), QPointF(2, 2) }, { QPointF(2, 0), QPointF(4, 0) }
        };
        QCOMPARE(drawn.cb.drawn(), expected);

        // A pop with nothing pushed is ignored, and the stroke goes on.
        const Drawn empty = drawA(bytes({ 6, 0x10 }));
        QCOMPARE(empty.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), QPointF(1, 0) } }));
    }

    void subshapeRunsAnotherGlyph()
    {
        // 'B' lifts the pen; the pen stays up when 'A' goes on.
        const Drawn drawn = drawA(bytes({ 7, 'B', 0x10 }), { Glyph{ 'B', bytes({ 2, 0x30 }) } });
        // 'B' moves 3 with the pen up, then 'A' moves 1 more.
        QCOMPARE(drawn.advance, 4.0);
        QCOMPARE(drawn.cb.drawn(),
                 (QVector<QVector<QPointF>>{ { QPointF(0, 0) }, { QPointF(3, 0) }, { QPointF(4, 0) } }));
    }

    void unifontSubshapeTakesASixteenBitCode()
    {
        MkShxParser parser;
        // In a unifont code 7 takes two bytes, low byte first: 0x34, 0x12 names glyph 0x1234.
        QVERIFY(load(parser, unifontFile(10, 0, { Glyph{ 'A', bytes({ 7, 0x34, 0x12, 0x10 }) },
                                                  Glyph{ 0x1234, bytes({ 0x20 }) } })));
        parser.setTextHeight(10);
        // 2 from glyph 0x1234 plus 1 from the vector after the call.
        QCOMPARE(parser.getTextExtent(L"A"), 3.0);
        QCOMPARE(parser.getTextExtent(L"\x1234"), 2.0);
    }

    void subshapeCyclesEnd()
    {
        // 'A' calls itself; 'B' calls itself forty times at every level.
        const Drawn self = drawA(bytes({ 0x10, 7, 'A' }));
        // Self-calls are cut off, so the advance stays finite and small.
        QVERIFY(self.advance >= 1.0 && self.advance <= 64.0);

        QByteArray fan;
        for (int i = 0; i < 40; ++i)
            fan += bytes({ 7, 'B', 0x10 });
        MkThreadCpuTimer work;
        const Drawn fanned = drawA(bytes({ 7, 'B' }), { Glyph{ 'B', fan } });
        QVERIFY(std::isfinite(fanned.advance));
        // Forty calls at every level cannot finish without a depth cut; the thread CPU timer
        // checks the draw ends within five seconds.
        QVERIFY(work.elapsedMs() < 5000);
    }

    void displacementCodes()
    {
        // Operands are signed bytes, so code 8 draws by (-3, 5).
        const Drawn one = drawA(bytes({ 8, -3, 5 }));
        QCOMPARE(one.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), QPointF(-3, 5) } }));

        // Code 9 takes pairs until (0, 0): (1, 2), then (3, 4) to (4, 6), then the vector to (5,
        // 6).
        const Drawn many = drawA(bytes({ 9, 1, 2, 3, 4, 0, 0, 0x10 }));
        QCOMPARE(many.cb.drawn(), (QVector<QVector<QPointF>>{
                                       { QPointF(0, 0), QPointF(1, 2), QPointF(4, 6), QPointF(5, 6) } }));
    }

    void octantArcs_data()
    {
        QTest::addColumn<int>("octant");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<int>("vertices");
        const double s = std::sqrt(2.0);
        // Code 10 takes a radius of 2 and an octant byte. Its high nibble is the start octant and
        // its low nibble the count, 0 meaning a full circle, and 0x80 turns clockwise. Each octant
        // takes three chords, so two octants give 7 vertices and a full circle 25.
        QTest::newRow("quarter ccw") << 0x02 << QPointF(-2, 2) << 7;
        QTest::newRow("one octant") << 0x01 << QPointF(-2 + s, s) << 4;
        // From octant 1 the centre is (-√2, -√2), so two octants on end at 135°, which is (-2√2,
        // 0).
        QTest::newRow("from octant 1") << 0x12 << QPointF(-2 * s, 0) << 7;
        // Four octants clockwise from 45° end at -135°: the centre plus (-√2, -√2).
        QTest::newRow("half cw from octant 1") << 0x94 << QPointF(-2 * s, -2 * s) << 13;
        QTest::newRow("full circle") << 0x00 << QPointF(0, 0) << 25;
        QTest::newRow("full circle, sign set") << 0x80 << QPointF(0, 0) << 25;
    }

    void octantArcs()
    {
        QFETCH(int, octant);
        QFETCH(QPointF, end);
        QFETCH(int, vertices);
        // 2 and 0x10 after the arc lift the pen and move one unit, so lastPoint shows where the
        // arc ended.
        const Drawn drawn = drawA(bytes({ 10, 2, octant, 2, 0x10 }));
        // The pen-up vector after the arc shows where the pen was left.
        QVERIFY2(near(drawn.cb.lastPoint(), end + QPointF(1, 0)), qPrintable(QString::number(drawn.advance)));
        const auto strokes = drawn.cb.drawn();
        // Three strokes: the start point, the arc, and the one-point stroke after the pen-up move.
        QCOMPARE(strokes.size(), 3);
        const QVector<QPointF> arc = strokes.at(1);
        QCOMPARE(arc.size(), vertices);
        QVERIFY(near(arc.first(), QPointF(0, 0)));
        if (octant == 0x00 || octant == 0x80) {
            QVERIFY(arc.at(1).y() > 0); // always swept counter-clockwise
            QVERIFY(near(arc.last(), QPointF(0, 0)));
        } else {
            QVERIFY(near(arc.last(), end));
        }
    }

    void fractionalArcs_data()
    {
        QTest::addColumn<QByteArray>("operands");
        QTest::addColumn<double>("endAngle");
        QTest::addColumn<int>("vertices");
        // Radius 4 from angle 0 around (-4, 0).
        QTest::newRow("half, no offsets") << bytes({ 0, 0, 0, 4, 0x04 }) << 180.0 << 13;
        // An end offset makes the last octant partial. Three whole octants plus 128/256 of one
        // give 3.5 × 45° = 157.5°.
        QTest::newRow("end offset: one octant less") << bytes({ 0, 128, 0, 4, 0x04 }) << 157.5 << 12;
        QTest::newRow("eight octants") << bytes({ 0, 0, 0, 4, 0x00 }) << 360.0 << 25;
        QTest::newRow("clockwise") << bytes({ 0, 0, 0, 4, 0x82 }) << -90.0 << 7;
    }

    void fractionalArcs()
    {
        QFETCH(QByteArray, operands);
        QFETCH(double, endAngle);
        QFETCH(int, vertices);
        const Drawn drawn = drawA(bytes({ 11 }) + operands);
        const double a = endAngle / 180.0 * M_PI;
        // The centre (-4, 0) plus radius 4 at the end angle.
        const QPointF end(-4 + 4 * std::cos(a), 4 * std::sin(a));
        const QVector<QPointF> arc = drawn.cb.drawn().last();
        QCOMPARE(arc.size(), vertices);
        QVERIFY(near(arc.first(), QPointF(0, 0)));
        QVERIFY(near(arc.last(), end));
        // The pen is left at the arc's end, so the advance is its x.
        QVERIFY(std::fabs(drawn.advance - end.x()) < 1e-9);
    }

    void fractionalArcWithStartOffset()
    {
        // Start 64/256 octant in, end 0: sweep (2 - 64/256) octants.
        const Drawn drawn = drawA(bytes({ 11, 64, 0, 0, 4, 0x02 }));
        // 64/256 of an octant is 11.25°; the centre lies 4 back from the pen along that angle.
        const double start = 0.25 * 45.0 / 180.0 * M_PI;
        const double end = 2.0 * 45.0 / 180.0 * M_PI;
        const QPointF centre(-4 * std::cos(start), -4 * std::sin(start));
        const QVector<QPointF> arc = drawn.cb.drawn().last();
        QVERIFY(near(arc.last(), centre + QPointF(4 * std::cos(end), 4 * std::sin(end))));
    }

    void bulgeArcs()
    {
        // Bulge 127 over a chord of 4: a half circle below the chord.
        // The sweep is taken in single precision, so pi gives 13 chords.
        const Drawn ccw = drawA(bytes({ 12, 4, 0, 127 }));
        QVector<QPointF> arc = ccw.cb.drawn().last();
        QCOMPARE(arc.size(), 14);
        double lowest = 0;
        for (const QPointF &p : arc) {
            // Every vertex lies on the circle of radius 2 around the chord's midpoint (2, 0).
            QVERIFY(std::fabs(QLineF(p, QPointF(2, 0)).length() - 2) < 1e-5);
            lowest = std::min(lowest, p.y());
        }
        QVERIFY(lowest < -1.98);
        QVERIFY(near(arc.first(), QPointF(0, 0)));
        QVERIFY(std::fabs(arc.last().x() - 4) < 1e-5 && std::fabs(arc.last().y()) < 1e-5);
        QCOMPARE(ccw.advance, 4.0);

        // Negative bulges turn clockwise: above the chord.
        const Drawn cw = drawA(bytes({ 12, 4, 0, -127 }));
        double highest = 0;
        for (const QPointF &p : cw.cb.drawn().last())
            highest = std::max(highest, p.y());
        QVERIFY(highest > 1.98);

        // Up the y axis counter-clockwise: out to the right.
        const Drawn up = drawA(bytes({ 12, 0, 4, 127 }));
        double rightmost = 0;
        for (const QPointF &p : up.cb.drawn().last())
            rightmost = std::max(rightmost, p.x());
        QVERIFY(rightmost > 1.98);

        // Bulge 0 is a straight segment on the current stroke.
        const Drawn straight = drawA(bytes({ 12, 4, 3, 0 }));
        QCOMPARE(straight.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), QPointF(4, 3) } }));
    }

    void bulgeSequenceEndsWithoutBulgeByte()
    {
        // After (0, 0) no bulge byte follows: 0x10 is the next code.
        const Drawn drawn = drawA(bytes({ 13, 4, 0, 0, 2, 2, 64, 0, 0, 0x10 }));
        // 4 along the straight segment, 2 more along the bulge arc to (6, 2), then 1 from the
        // vector.
        QCOMPARE(drawn.advance, 7.0);
        QVERIFY(near(drawn.cb.lastPoint(), QPointF(7, 2)));
    }

    void verticalOnlyCodeIsSkipped()
    {
        const Drawn vector = drawA(bytes({ 14, 0x40, 0x10 }));
        // The 4-unit vector after 14 does not move the pen; only the following vector counts.
        QCOMPARE(vector.advance, 1.0);
        QCOMPARE(vector.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), QPointF(1, 0) } }));

        const Drawn scale = drawA(bytes({ 14, 3, 2, 0x40 }));
        QCOMPARE(scale.advance, 2.0);

        const Drawn twice = drawA(bytes({ 14, 14, 0x40, 0x10 }));
        // The first 14 takes the second 14 along with the vector after it.
        QCOMPARE(twice.advance, 1.0);

        // The pen state is restored too.
        const Drawn pen = drawA(bytes({ 14, 2, 0x10 }));
        QCOMPARE(pen.cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0), QPointF(1, 0) } }));
    }

    void codeZeroDoesNotEndTheDefinition()
    {
        // Code 0 in the middle does not stop the glyph, so both vectors count.
        QCOMPARE(drawA(bytes({ 0x10, 0, 0x10, 0 })).advance, 2.0);
    }

    void truncatedOperandsStopTheGlyph_data()
    {
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<double>("advance");
        QTest::newRow("scale") << bytes({ 0x10, 3 }) << 1.0;
        QTest::newRow("subshape") << bytes({ 0x10, 7 }) << 1.0;
        QTest::newRow("displacement") << bytes({ 0x10, 8, 1 }) << 1.0;
        // The first pair (1, 1) is still applied and the unfinished pair is dropped, so the
        // advance is 1 + 1.
        QTest::newRow("displacements") << bytes({ 0x10, 9, 1, 1, 2 }) << 2.0;
        QTest::newRow("octant arc") << bytes({ 0x10, 10, 2 }) << 1.0;
        QTest::newRow("fractional arc") << bytes({ 0x10, 11, 0, 0, 0, 4 }) << 1.0;
        QTest::newRow("bulge") << bytes({ 0x10, 12, 4, 0 }) << 1.0;
        // The first segment (4, 0) with bulge 1 is drawn and the unfinished one is dropped, so the
        // advance is 1 + 4.
        QTest::newRow("bulges") << bytes({ 0x10, 13, 4, 0, 1, 4 }) << 5.0;
        QTest::newRow("vertical") << bytes({ 0x10, 14 }) << 1.0;
    }

    void truncatedOperandsStopTheGlyph()
    {
        QFETCH(QByteArray, codes);
        QFETCH(double, advance);
        // Each row stops inside an operand list, and the advance shows what was drawn before it.
        QCOMPARE(drawA(codes).advance, advance);
    }

    // File kinds

    void shapesFileHeightComesFromShapeZero_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("advance");
        const Glyph a{ 'A', bytes({ 0x10 }) };
        // Text height 8: one unit is 8 / font height.
        QTest::newRow("above height") << shapesFile({ fontHeader(10, 2), a }) << int(SHX_SHAPES) << 0.8;
        QTest::newRow("below height") << shapesFile({ fontHeader(0, 16), a }) << int(SHX_SHAPES) << 0.5;
        QTest::newRow("no shape 0") << shapesFile({ a }) << int(SHX_SHAPES_NOHEAD) << 2.0;
        QTest::newRow("zero height") << shapesFile({ fontHeader(0, 0), a }) << int(SHX_SHAPES) << 8.0;
    }

    void shapesFileHeightComesFromShapeZero()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, kind);
        QFETCH(double, advance);
        MkShxParser parser;
        QVERIFY(load(parser, file));
        QCOMPARE(int(parser.GetType()), kind);
        parser.setTextHeight(8);
        QCOMPARE(parser.getTextExtent("A"), advance);
        QCOMPARE(parser.getTextExtent(L"AA"), 2 * advance);
    }

    void bigFontEscapesTakeTwoBytes()
    {
        MkShxParser parser;
        // Two escape ranges, so bytes 0x81 to 0xA0 and 0xC4 to 0xFE start two-byte codes.
        QVERIFY(load(parser, bigFontFile({ { 0x81, 0xA0 }, { 0xC4, 0xFE } },
                                         { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0x40 }) },
                                           Glyph{ 0x9041, bytes({ 0x30 }) }, Glyph{ 'A', bytes({ 0x10 }) } })));
        QCOMPARE(parser.GetType(), SHX_BIGFONT);
        parser.setTextHeight(10);
        QCOMPARE(parser.getTextExtent("\xC4\xE3"), 4.0);
        // 0x90 lies in the first range, so it and "A" form the single code 0x9041, 3 units.
        QCOMPARE(parser.getTextExtent("\x90" "A"), 3.0);
        QCOMPARE(parser.getTextExtent("A\xC4\xE3" "A"), 6.0);
        QCOMPARE(parser.getTextExtent("\xB0" "A"), 1.0); // not an escape: two single codes
        // A lone escape byte at the end reads nothing past the text.
        QCOMPARE(parser.getTextExtent("A\xC4"), 1.0);

        RecordingCallback cb;
        // Drawn from (1, 1), "A" reaches (2, 1) and the big glyph (6, 1), an advance of 5 on one
        // stroke.
        QCOMPARE(parser.drawText(&cb, "A\xC4\xE3", 1, 1), 5.0);
        QCOMPARE(cb.drawn(), (QVector<QVector<QPointF>>{
                                 { QPointF(1, 1), QPointF(2, 1), QPointF(6, 1) } }));
    }

    void bigFontHeightFallsBackToTheNextByte()
    {
        MkShxParser parser;
        QVERIFY(load(parser, bigFontFile({}, { Glyph{ 0, bytes({ 0, 20, 0, 0 }), "HDR" },
                                               Glyph{ 'A', bytes({ 0x10 }) } })));
        parser.setTextHeight(10);
        // The header's first height byte is 0, so the next one, 20, is the height, and one unit is
        // 10 / 20 = 0.5.
        QCOMPARE(parser.getTextExtent("A"), 0.5);
    }

    void bigFontEntryPastTheEndDrawsNothing()
    {
        QByteArray file = bigFontFile({}, { fontHeader(10, 0), Glyph{ 'A', bytes({ 0x10 }) } });
        // Point the second entry's definition far past the end of the file.
        const int entry = 31 + 8;
        file[entry + 4] = char(0xFF);
        file[entry + 5] = char(0xFF);
        file[entry + 6] = char(0x0F);
        MkShxParser parser;
        QVERIFY(load(parser, file));
        // The entry loads, but its definition lies outside the data, so "A" measures 0.
        QCOMPARE(parser.getTextExtent("A"), 0.0);
    }

    void unifontHeightAndWideText()
    {
        MkShxParser parser;
        QVERIFY(load(parser, unifontFile(0, 5, { Glyph{ 'A', bytes({ 0x10 }) },
                                                 Glyph{ 0x4F60, bytes({ 0x20 }) } })));
        QCOMPARE(parser.GetType(), SHX_UNIFONT);
        parser.setTextHeight(10);
        // Height 0 above and 5 below makes one unit 2 at text height 10, giving 2 + 4 + 2.
        QCOMPARE(parser.getTextExtent(L"A\x4F60" L"A"), 8.0);
        QCOMPARE(parser.getTextExtent("A"), 2.0);
        QCOMPARE(parser.getTextExtent("A\xE4\xBD\xA0"), 6.0); // UTF-8 under C.UTF-8
        QCOMPARE(parser.getTextExtent("A\xC4\xE3"), 6.0);     // GBK, as text shapes hand it
    }

    void unconvertibleBytesMeasureZeroOnAUnifont()
    {
        MkShxParser parser((kShxDir + "iso3098.shx").toLocal8Bit().constData());
        // Bytes that decode neither way make the whole text measure 0, the "A" included.
        QCOMPARE(parser.getTextExtent("A\xC4\x7F"), 0.0); // neither the locale's nor GBK
    }

    void wideTextReachesByteFontsInTheLocalEncoding()
    {
        MkShxParser parser;
        QVERIFY(load(parser, fontWithA(bytes({ 0x10 }))));
        parser.setTextHeight(10);
        // Wide text reaches a byte-coded font as local bytes, at one unit per "A".
        QCOMPARE(parser.getTextExtent(L"AAA"), 3.0);
    }

    void walkVisitsGlyphsInFileOrder()
    {
        MkShxParser shapes;
        QVERIFY(load(shapes, fontWithA(bytes({ 0x10 }), { Glyph{ 'B', bytes({ 0x20 }) } })));
        shapes.setTextHeight(10);
        shapes.resetNextGlyph();
        RecordingCallback cb;
        QVERIFY(shapes.showNextGlyph(&cb, 0, 0));    // shape 0, the header: skipped
        QVERIFY(shapes.showNextGlyph(&cb, 0, 10));   // A
        // Returns false on the last glyph but still draws it.
        QVERIFY(!shapes.showNextGlyph(&cb, 0, 20));  // B, the last
        QCOMPARE(cb.drawn(), (QVector<QVector<QPointF>>{ { QPointF(0, 0) },
                                                         { QPointF(0, 10), QPointF(1, 10) },
                                                         { QPointF(0, 20), QPointF(2, 20) } }));

        MkShxParser big;
        QVERIFY(load(big, bigFontFile({ { 0x81, 0xFE } }, { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0x30 }) } })));
        big.resetNextGlyph();
        // A big font walked with no callback ends on the first call.
        QVERIFY(!big.showNextGlyph(nullptr, 0, 0));

        MkShxParser none;
        none.resetNextGlyph();
        // A parser with no font has nothing to walk.
        QVERIFY(!none.showNextGlyph(&cb, 0, 0));
    }

    // Failures

    void missingOrUnknownFilesDrawNothing()
    {
        MkShxParser none;
        QCOMPARE(none.GetType(), SHX_NONE);
        QCOMPARE(none.getTextExtent("A"), 0.0);

        MkShxParser missing((kShxDir + "no-such-font.shx").toLocal8Bit().constData());
        QCOMPARE(missing.GetType(), SHX_NONE);
        QVERIFY(!missing.isDamaged());
        // A missing file sets an error message but is not marked damaged.
        QVERIFY(!missing.getErrorString().empty());

        MkShxParser unnamed;
        QVERIFY(!unnamed.init(""));
        QVERIFY(!unnamed.init(nullptr));

        MkShxParser unknown;
        QByteArray file = fontWithA(bytes({ 0x10 }));
        // Unknown header bytes are refused without marking the file damaged.
        file.replace(11, 6, "wabbit");
        QVERIFY(!load(unknown, file));
        QCOMPARE(unknown.GetType(), SHX_NONE);
        QVERIFY(!unknown.isDamaged());
        RecordingCallback cb;
        QCOMPARE(unknown.drawText(&cb, "A", 0, 0), 0.0);
        QVERIFY(cb.strokes.isEmpty());
    }

    void loadsFromAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("built.shx");
        QVERIFY(writeFile(path, fontWithA(bytes({ 0x30 }))));
        MkShxParser parser;
        QVERIFY(parser.init(path.toLocal8Bit().constData()));
        parser.setTextHeight(10);
        QCOMPARE(parser.getTextExtent("A"), 3.0);

        parser.cleanup();
        // cleanup drops the font, and the parser measures nothing afterwards.
        QCOMPARE(parser.GetType(), SHX_NONE);
        QCOMPARE(parser.getTextExtent("A"), 0.0);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray iso = readFile(kShxDir + "iso3098.shx");
        const QByteArray ltype = readFile(kShxDir + "ltypeshp.shx");
        QTest::newRow("header only") << QByteArray("AutoCAD-86 unif");
        QTest::newRow("unifont cut in the header") << iso.left(36);
        QTest::newRow("unifont cut in a record") << iso.left(iso.size() - 3);
        QTest::newRow("shapes cut in the index") << ltype.left(40);
        QTest::newRow("shapes cut in a definition") << ltype.left(90);
        // The length is given because the bytes hold zeros that would end a plain C string.
        QTest::newRow("unifont name without end")
                << QByteArray("AutoCAD-86 unifont 1.0\r\n\x1a\x02\0\0\0\x0e\0NAME", 36);
        QByteArray big = bigFontFile({ { 0x81, 0xFE } }, { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0x40 }) } });
        QTest::newRow("bigfont cut in a definition") << big.left(big.size() - 1);
        QTest::newRow("bigfont cut in the ranges") << big.left(33);
        QTest::newRow("bigfont cut in the index") << big.left(40);
        QTest::newRow("bigfont without header")
                << bigFontFile({}, {});
        // A shape 0 with no bytes cannot hold the heights.
        QTest::newRow("shapes header shorter than its heights")
                << shapesFile({ Glyph{ 0, QByteArray(), "" }, Glyph{ 'A', bytes({ 0x10 }) } });
    }

    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        MkShxParser parser;
        QVERIFY(!load(parser, file));
        QVERIFY(parser.isDamaged());
        QCOMPARE(parser.GetType(), SHX_NONE);
        // Damaged files report an error string with this prefix.
        QVERIFY(QByteArray::fromStdString(parser.getErrorString()).startsWith("damaged font file"));
        RecordingCallback cb;
        QCOMPARE(parser.drawText(&cb, "A", 0, 0), 0.0);
        parser.resetNextGlyph();
        // A refused file neither draws nor walks.
        QVERIFY(!parser.showNextGlyph(&cb, 0, 0));
    }

    void everyPrefixOfARealFileLoadsOrIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        // Tries every prefix length of ltypeshp, every seventh of iso3098 and every 4999th of
        // kst32b.
        QTest::newRow("ltypeshp") << "ltypeshp.shx" << 1;
        QTest::newRow("iso3098") << "iso3098.shx" << 7;
        QTest::newRow("kst32b") << "kst32b.shx" << 4999;
    }

    void everyPrefixOfARealFileLoadsOrIsRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, step);
        const QByteArray content = readFile(kShxDir + file);
        QVERIFY(!content.isEmpty());
        MkShxParser parser;
        int loaded = 0;
        // Size 0 tries the empty buffer first; the full file is only loaded after the loop.
        for (int size = 0; size < content.size(); size += step) {
            if (load(parser, content.left(size))) {
                ++loaded;
                parser.setTextHeight(10);
                parser.resetNextGlyph();
                int guard = 0;
                // The guard stops the walk after 100000 glyphs, whatever showNextGlyph returns.
                while (parser.showNextGlyph(nullptr, 0, 0) && ++guard < 100000) {
                }
                // A loaded prefix must still give a finite extent.
                QVERIFY(std::isfinite(parser.getTextExtent(L"AZ09")));
            } else {
                QCOMPARE(parser.GetType(), SHX_NONE);
                QVERIFY(!parser.getErrorString().empty());
            }
        }
        // The parser still loads the whole file after all the refused and reloaded prefixes.
        QVERIFY(load(parser, content));
    }
};

QTEST_GUILESS_MAIN(tst_MkShxParser)
#include "tst_MkShxParser.moc"
