/*
 * Checks MkRegBigFontShxParser, which binds a regular SHX font and a big font by file name through
 * MkShxFontManager. It measures or draws text mixing single-byte characters with two-byte big-font
 * codes on one pen line. initTestCase points MkProgramFolder at a temporary folder whose font
 * subfolder holds two real fonts and four built with ShxTestFonts. cleanupTestCase releases the
 * manager's shared parsers afterwards. The tests cover unbound pairs, calibration to the text
 * height, spacing, scale carried between fonts, shared parsers, rebinding through init and the
 * regular font alone.
 */
#include "MkProgramFolder.h"
#include "MkRegBigFontShxParser.h"
#include "MkShxFontManager.h"
#include "MkShxParser.h"
#include "MkTextEncoding.h"
#include "ShxTestFonts.h"

#include <QtTest>

#include <cmath>

using namespace ShxTestFonts;

namespace {

const QString kShxDir = QStringLiteral(MK_TESTDATA_DIR "/shx/");

// GBK "你" and a big-font glyph that doubles the scale.
const char kNi[] = "\xC4\xE3";
// Its first byte lies in the big font's escape range 0x81 to 0xFE, so the two bytes form one code.
const char kDoubler[] = "\xC4\xE4";

bool close(double a, double b)
{
    // A tolerance relative to b once b passes 1: for b = 40 the difference must stay under 4e-8.
    return std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(b));
}

} // namespace

class tst_MkRegBigFontShxParser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        MkProgramFolder::setPath(m_dir.path());
        // The manager scans the font subfolder of the program folder.
        QVERIFY(QDir(m_dir.path()).mkdir("font"));
        QVERIFY(QFile::copy(kShxDir + "iso3098.shx", m_dir.filePath("font/iso3098.shx")));
        QVERIFY(QFile::copy(kShxDir + "kst32b.shx", m_dir.filePath("font/kst32b.shx")));
        // Big font of height 10: "你" is a 10-unit stroke.
        QVERIFY(writeFile(m_dir.filePath("font/gbk.shx"),
                          bigFontFile({ { 0x81, 0xFE } },
                                      { fontHeader(10, 0), Glyph{ 0xC4E3, bytes({ 0xA0 }) },
                                        Glyph{ 0xC4E4, bytes({ 4, 2, 0x10 }) } })));
        // Fonts without "W" and without "你".
        QVERIFY(writeFile(m_dir.filePath("font/plain.shx"),
                          shapesFile({ fontHeader(10, 2), Glyph{ 'A', bytes({ 0x10 }) } })));
        QVERIFY(writeFile(m_dir.filePath("font/bare.shx"),
                          bigFontFile({ { 0x81, 0xFE } }, { fontHeader(10, 0) })));
        // A shapes font numbering "A" and "你" by their GBK bytes.
        QVERIFY(writeFile(m_dir.filePath("font/gbkshapes.shx"),
                          shapesFile({ fontHeader(10, 2), Glyph{ 'A', bytes({ 0x10 }) },
                                       Glyph{ 0xC4E3, bytes({ 0x20 }) } })));
        // Four regular fonts (iso3098, kst32b, plain, gbkshapes) and two big fonts (gbk, bare).
        QCOMPARE(MkShxFontManager::regFonts().size(), size_t(4));
        QCOMPARE(MkShxFontManager::bigFonts().size(), size_t(2));
    }

    void cleanupTestCase()
    {
        MkShxFontManager::release();
        MkProgramFolder::setPath(QString());
    }

    void anUnboundPairDrawsNothing()
    {
        // A default pair, and one whose regular file does not exist.
        MkRegBigFontShxParser pairs[] = { MkRegBigFontShxParser(),
                                          MkRegBigFontShxParser("missing.shx", "gbk.shx") };
        for (MkRegBigFontShxParser &pair : pairs) {
            RecordingCallback cb;
            QCOMPARE(pair.drawText(&cb, "AB", 5, 5, 1), 0.0);
            QCOMPARE(pair.drawText(&cb, L"AB", 5, 5, 1), 0.0);
            QVERIFY(cb.strokes.isEmpty());
            QCOMPARE(cb.characters, 0);
            pair.setTextHeight(10);
            QCOMPARE(pair.getTextExtent("AB"), 0.0);
            // The height is only kept when a regular parser is bound; otherwise it reads 0.
            QCOMPARE(pair.getTextHeight(), pair.regularParser() ? 10.0 : 0.0);
            QCOMPARE(pair.getDescendHeight(), 0.0);
        }
        // cleanup is also called on a pair that never bound a font.
        pairs[0].cleanup();
    }

    void aDoubleByteCharacterAndWAreCalibratedToTheHeight()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        QVERIFY(pair.regularParser() && pair.bigParser());
        for (double h : { 10.0, 3.5, 40.0 }) {
            pair.setTextHeight(h);
            // Both "W" and the big glyph measure the text height at every height, 3.5 included.
            QVERIFY(close(pair.getTextExtent("W"), h));
            QVERIFY(close(pair.getTextExtent(kNi), h));
            QCOMPARE(pair.getTextHeight(), pair.regularParser()->getTextHeight());
        }
    }

    void mixedTextDrawsOnOnePenLine()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        pair.setTextHeight(10);
        const double a = pair.getTextExtent("A");
        const double ni = pair.getTextExtent(kNi);
        const double b = pair.getTextExtent("B");

        RecordingCallback cb;
        const double advance = pair.drawText(&cb, "A\xC4\xE3" "B", 0, 0, 0);
        // The advance of mixed text equals the sum of its parts measured alone.
        QVERIFY(close(advance, a + ni + b));
        QCOMPARE(cb.characters, 3);

        // The big font's stroke starts where "A" ended and ends where "B" starts.
        bool found = false;
        for (const auto &stroke : cb.strokes) {
            for (int i = 1; i < stroke.size(); ++i) {
                // Looks for the big glyph's horizontal stroke, a segment at y = 0 from x = a to x
                // = a + ni.
                if (close(stroke.at(i - 1).x(), a) && close(stroke.at(i).x(), a + ni)
                    && close(stroke.at(i).y(), 0.0) && close(stroke.at(i - 1).y(), 0.0))
                    found = true;
            }
        }
        QVERIFY(found);
        QCOMPARE(pair.getTextExtent(L"AB"), pair.getTextExtent("AB"));
    }

    void spacingIsAddedOnlyWhenDrawing()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        pair.setTextHeight(10);
        const double plain = pair.getTextExtent("A\xC4\xE3" "B");
        RecordingCallback cb;
        // Drawing adds the spacing once per character, so three characters at 1.5 add 4.5. The
        // start point (2, 7) does not change the advance, and with no callback the spacing is left
        // out.
        QVERIFY(close(pair.drawText(&cb, "A\xC4\xE3" "B", 2, 7, 1.5), plain + 3 * 1.5));
        QVERIFY(close(pair.drawText(nullptr, "A\xC4\xE3" "B", 2, 7, 1.5), plain));
    }

    void aScaleChangeCarriesOverToTheOtherFont()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        pair.setTextHeight(10);
        const double doubler = pair.getTextExtent(kDoubler);
        const double a = pair.getTextExtent("A");
        // The doubler's scale change stays in force for the following "A", which then measures
        // twice its own width.
        QVERIFY(close(pair.getTextExtent("\xC4\xE4" "A"), doubler + 2 * a));
    }

    void aLoneEscapeByteEndsTheText()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        pair.setTextHeight(10);
        // 0xC4 starts a two-byte code, but no second byte follows, so measuring stops after "A".
        QCOMPARE(pair.getTextExtent("A\xC4"), pair.getTextExtent("A"));
    }

    void pairsNamingOneFileShareItsParser()
    {
        MkRegBigFontShxParser first("iso3098.shx", "gbk.shx");
        MkRegBigFontShxParser second("iso3098.shx", "gbk.shx");
        QCOMPARE(first.regularParser(), second.regularParser());
        first.setTextHeight(10);
        const double before = first.getTextExtent("A");
        second.setTextHeight(20);
        // Both pairs hold one parser, so setting height 20 through second doubles what first
        // measures.
        QVERIFY(close(first.getTextExtent("A"), 2 * before));

        // A copied pair shares the bound parsers too.
        MkRegBigFontShxParser copy = first;
        QCOMPARE(copy.bigParser(), first.bigParser());
    }

    void aRegularNameBindsAndNoBigNameMeansNone()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "gbk.shx");
        MkShxParser *regular = pair.regularParser();
        MkShxParser *big = pair.bigParser();
        pair.init("", "bare.shx");
        pair.init(nullptr, "bare.shx");
        // An empty or null regular name keeps both parsers as they were.
        QCOMPARE(pair.regularParser(), regular);
        QCOMPARE(pair.bigParser(), big);
        for (const char *none : { static_cast<const char *>(nullptr), "" }) {
            pair.init("plain.shx", none);
            // A new regular name binds another parser, and a null or empty big name drops the big
            // font.
            QVERIFY(pair.regularParser() && pair.regularParser() != regular);
            QVERIFY(!pair.bigParser());
        }
        // A big font whose file is gone leaves the regular font alone too.
        pair.init("iso3098.shx", "gone.shx");
        // Binding iso3098 again hands back the cached parser bound at the start.
        QCOMPARE(pair.regularParser(), regular);
        QVERIFY(!pair.bigParser());
    }

    // Without a big font the regular font draws every character it holds,
    // single- or double-byte, and skips the rest.
    void theRegularFontDrawsAlone_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skipped");
        QTest::newRow("unifont, Latin and digits") << "iso3098.shx" << "ABC123" << 0;
        QTest::newRow("unifont, Latin and kanji") << "kst32b.shx" << QString::fromUtf8("AB日本") << 0;
        QTest::newRow("unifont without kanji") << "iso3098.shx" << QString::fromUtf8("A日本B") << 2;
        // gbkshapes has glyphs for "A" and for the GBK code of "你" but none for "B", so one
        // character is skipped.
        QTest::newRow("shapes font, GBK codes") << "gbkshapes.shx" << QString::fromUtf8("A你B") << 1;
    }

    void theRegularFontDrawsAlone()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(int, skipped);
        // No big font, so the regular parser handles every character.
        MkRegBigFontShxParser pair(font.toLocal8Bit().constData(), nullptr);
        QVERIFY(pair.regularParser() && !pair.bigParser());
        pair.setTextHeight(10);

        RecordingCallback cb;
        const std::wstring wide = text.toStdWString();
        const double advance = pair.drawText(&cb, wide.c_str(), 0, 0, 0);
        QCOMPARE(pair.skippedCharacters(), skipped);
        // Skipped characters still count as characters.
        QCOMPARE(cb.characters, text.size());
        QVERIFY(cb.vertexCount() > text.size() - skipped);
        QVERIFY(advance > 0);
        // The GBK bytes the text shapes hand over draw the same.
        const QByteArray gbk = MkTextEncoding::toLocal8Bit(text);
        QVERIFY(close(pair.getTextExtent(gbk.constData()), advance));
        QCOMPARE(pair.skippedCharacters(), skipped);
    }

    void aSpaceTheFontLacksStillSeparatesWords()
    {
        MkRegBigFontShxParser pair("iso3098.shx", "");
        pair.setTextHeight(10);
        QVERIFY(close(pair.getTextExtent("W"), 10.0));
        const double words = pair.getTextExtent("A B");
        QCOMPARE(pair.skippedCharacters(), 0);
        // The space adds width though the font has no glyph for it, and it is not counted as
        // skipped.
        QVERIFY(words > pair.getTextExtent("AB") + 2);
    }

    void missingCharactersLeaveThePlainHeight()
    {
        MkRegBigFontShxParser pair("plain.shx", "bare.shx");
        pair.setTextHeight(5);
        // Without "W" or a big glyph to calibrate by, both parsers keep the plain height.
        QCOMPARE(pair.getTextHeight(), 5.0);
        QCOMPARE(pair.bigParser()->getTextHeight(), 5.0);
        // Below height 2 of font height 10.
        QCOMPARE(pair.getDescendHeight(), 1.0);
        // "A" is one unit in a font 10 high, so at height 5 each "A" measures 0.5.
        QCOMPARE(pair.getTextExtent("AA"), 1.0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_MkRegBigFontShxParser)
#include "tst_MkRegBigFontShxParser.moc"
