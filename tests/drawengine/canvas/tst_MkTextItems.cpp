/*
 * Tests the SHX-font text item end to end: most slots build an MkGraphicsTextItem, or a subclass
 * with a non-text shape, and check the text, font and outline it ends up with. All slots share one
 * temporary program folder, and its font subfolder fills up as the tests run, so the declared
 * order matters: first an empty folder, then a shapes-only file, then a regular font, then a
 * generated big font, then another regular font. After each change to that folder,
 * MkShxFontManager::release() is called so the next item sees the new font list. The variable-text
 * slots use serialText to give an item a prefix plus serial-number source, then check when the
 * shown text follows that source and when it keeps the fixed text.
 */
#include "MkAbstractGraphicsTextItem.h"
#include "MkCoord.h"
#include "MkGraphicsTextItem.h"
#include "MkProgramFolder.h"
#include "MkRectShape.h"
#include "MkSerialNumberSource.h"
#include "MkShapeText.h"
#include "MkShapeManager.h"
#include "MkShxFontManager.h"
#include "MkTestItemFactories.h"
#include "MkStringSource.h"
#include "MkVariantText.h"
#include "ShxTestFonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
// A small SHX big font: a header glyph and the GBK character C4 E3.
QByteArray bigFontFile()
{
    using namespace ShxTestFonts;
    // Wraps the shared helper with this file's two glyphs, so withBothFontListsTheTextReadsTEXT
    // can write the returned bytes straight to disk as seedbig.shx.
    return ShxTestFonts::bigFontFile({ { 0x81, 0xFE } },
                                     { Glyph{ 0, bytes({ 0x0a, 0, 0, 0 }), "G" },
                                       Glyph{ 0xC4E3, bytes({ 0x02, 0x14, 0x01, 0x24, 0 }), "G" } });
}

// A text item whose shape is not a text shape.
class PlainTextItem : public MkAbstractGraphicsTextItem
{
public:
    // The base class gets a rectangle shape, so every text call on this item meets a shape that is
    // not a text shape; nonTextShapeDoesNothing depends on that.
    PlainTextItem() { shapeBase = new MkRectShape(); }
    // Copying does nothing here, and no slot copies this item.
    void copy(MkAbstractGraphicsItem *) override {}
};

// Turns variable text on and adds two sources in order: a fixed prefix, then a serial count from 1
// to 99. After one update the variant reads the prefix followed by 1, for example A1. The variant
// is returned so callers can advance it themselves.
MkVariantText *serialText(MkGraphicsTextItem &item, const QString &prefix)
{
    item.setEnableVariantText(true);
    MkVariantText *variant = item.getVariantText();
    auto *fixed = new MkStringSource();
    fixed->setText(prefix);
    variant->addSource(fixed);
    auto *serial = new MkSerialNumberSource();
    serial->setBegin(1);
    serial->setEnd(99);
    variant->addSource(serial);
    return variant;
}
}

class tst_MkTextItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutShxFontsTheTextStartsEmpty();
    void aShapesFileWithoutLettersIsNeverTheDefault();
    void withoutBigFontsTheRegularFontWritesTEXT();
    void withBothFontListsTheTextReadsTEXT();
    void aRegularFontAloneIsMarked_data();
    void aRegularFontAloneIsMarked();
    void aTranslatedTextStartsInAFontThatHoldsIt();
    void propertiesInOrder();
    void lineSpanInMillimetres();
    void variableTextSwitchesTheShownText();
    void fixedTextWhileVariableTextIsOn();
    void variableTextWithoutASourceShowsTheFixedText();
    void copyKeepsIdAndTakesTheRest();
    void settersReachTheShape();
    void nonTextShapeDoesNothing();

private:
    // The folder lives as long as the test object, so fonts copied or written into it stay there
    // from one slot to the next.
    QTemporaryDir folder;
};

void tst_MkTextItems::initTestCase()
{
    // Points the program folder at the temporary directory before any item is built, and creates
    // an empty font folder so the first slot sees no SHX fonts at all.
    QVERIFY(folder.isValid());
    MkProgramFolder::setPath(folder.path());
    QVERIFY(QDir(folder.path()).mkpath("font"));
}

void tst_MkTextItems::withoutShxFontsTheTextStartsEmpty()
{
    // ignoreMessage also makes the slot fail if the font manager does not log this while the
    // folder is empty.
    QTest::ignoreMessage(QtDebugMsg, "ShxFont regFonts empty");
    MkGraphicsTextItem item;
    QVERIFY(item.text().isEmpty());
    QCOMPARE(item.fontType(), FontType::doubleLine);
    // With no SHX font the item falls back to the application's default family at pixel size 100,
    // drawn through a 0.1 scale, so 100 pixels show as 10 units.
    QCOMPARE(item.font().pixelSize(), 100);
    QCOMPARE(item.font().family(), QGuiApplication::font().family());
    QCOMPARE(item.getTransformParam(), QTransform().scale(0.1, 0.1));
    QVERIFY(!item.isEnableVariantText());
}

void tst_MkTextItems::aShapesFileWithoutLettersIsNeverTheDefault()
{
    // ltypeshp.shx holds shapes but not the letters. After release the manager lists it as the
    // only regular font, yet the item picks no font and leaves its text empty.
    QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/ltypeshp.shx"),
                        folder.filePath("font/ltypeshp.shx")));
    // Fonts copied in are listed once the program starts again.
    MkShxFontManager::release();
    QTest::ignoreMessage(QtDebugMsg, "ShxFont no regular font holds the letters A to Z");
    MkGraphicsTextItem item;
    QCOMPARE(MkShxFontManager::regFonts().size(), size_t(1));
    QVERIFY(item.shxFont().enName.isEmpty());
    QVERIFY(item.text().isEmpty());
}

// The shipped font folder: regular fonts only. A new text takes the first
// one that holds the letters and writes with it alone.
void tst_MkTextItems::withoutBigFontsTheRegularFontWritesTEXT()
{
    // iso3098.shx now sits beside ltypeshp.shx. The list still starts with ltypeshp.shx, but the
    // item skips it and takes iso3098.shx because that font holds the letters.
    QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/iso3098.shx"),
                        folder.filePath("font/iso3098.shx")));
    MkShxFontManager::release();
    QTest::ignoreMessage(QtDebugMsg, "ShxFont bigFonts empty");
    MkGraphicsTextItem item;
    QCOMPARE(MkShxFontManager::regFonts().front(), std::string("ltypeshp.shx"));
    QCOMPARE(item.text(), QStringLiteral("TEXT"));
    QCOMPARE(item.shxFont().enName, QStringLiteral("iso3098.shx"));
    QVERIFY(item.shxFont().zhName.isEmpty());
    QVERIFY(item.shxFont().parser.regularParser());
    QVERIFY(!item.shxFont().parser.bigParser());

    // Switching to single-line rebuilds the outline that is checked next: at least four strokes
    // for the four letters of TEXT, and a box more than 2.5 times as wide as it is high.
    item.setFontType(FontType::singleLine);
    const QList<QPolygonF> strokes = item.getShapeBase()->getLines().toSubpathPolygons();
    QVERIFY(strokes.size() >= 4);
    // Four letters, each about as wide as the text is high.
    const QRectF bounds = item.getShapeBase()->getLines().controlPointRect();
    QVERIFY2(bounds.width() > 2.5 * bounds.height(), qPrintable(QStringLiteral("%1 x %2")
                                                                 .arg(bounds.width()).arg(bounds.height())));
}

void tst_MkTextItems::withBothFontListsTheTextReadsTEXT()
{
    // Writes the generated big font into the same folder, so this item finds both a regular and a
    // big font and records both names in its SHX font.
    QFile big(folder.filePath("font/seedbig.shx"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(bigFontFile());
    big.close();
    MkShxFontManager::release();

    MkGraphicsTextItem item;
    QCOMPARE(item.text(), QStringLiteral("TEXT"));
    QCOMPARE(item.getFixedText(), QStringLiteral("TEXT"));
    QCOMPARE(item.fontType(), FontType::doubleLine);
    QCOMPARE(item.shxFont().enName, QStringLiteral("iso3098.shx"));
    QCOMPARE(item.shxFont().zhName, QStringLiteral("seedbig.shx"));
    QCOMPARE(item.shxFont().height, 100.0);
    QVERIFY(!item.boundingRect().isEmpty());
}

void tst_MkTextItems::aRegularFontAloneIsMarked_data()
{
    // Each row names a regular font file and a text it must draw; the kst32b row mixes Latin
    // letters with kanji, so that regular font alone has to cover both.
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    QTest::newRow("iso3098, Latin and digits") << "iso3098.shx" << "ABC123";
    QTest::newRow("kst32b, Latin and kanji") << "kst32b.shx" << QString::fromUtf8("AB日本");
}

// An SHX text with no big font draws with its regular font, and the mark
// graph carries every point of its outline.
void tst_MkTextItems::aRegularFontAloneIsMarked()
{
    QFETCH(QString, font);
    QFETCH(QString, text);
    // Runs for every row. QFile::copy will not overwrite an existing file, so the copy fails on
    // later runs, and its result is not checked.
    QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/kst32b.shx"), folder.filePath("font/kst32b.shx"));
    MkShxFontManager::release();
    // Registers the item factories so that the document's addShape can build a text item for
    // ShapeType::Text.
    registerEngineItemFactories();

    MkShapeManager document;
    auto *item = static_cast<MkGraphicsTextItem *>(document.addShape(ShapeType::Text, QRectF(0, 0, 10, 10)));
    QVERIFY(item);
    // Replaces the item's font with the row's regular font alone: single-line, height 100, no big
    // font name, and a parser set up with an empty big font path.
    MkFontParam param = item->getFontParam();
    param.type = FontType::singleLine;
    param.shxFont.enName = font;
    param.shxFont.zhName.clear();
    param.shxFont.parser.init(font.toLocal8Bit().constData(), "");
    param.shxFont.height = 100;
    item->setFontParam(param);
    item->setFixedText(text);

    // Adds up the points of every stroke. The total must exceed ten per character, for example
    // more than 60 for ABC123 or more than 40 for AB日本.
    int outlinePoints = 0;
    for (const QPolygonF &stroke : item->getShapeBase()->getLines().toSubpathPolygons())
        outlinePoints += stroke.size();
    QVERIFY2(outlinePoints > 10 * text.size(), qPrintable(QString::number(outlinePoints)));
    const QRectF outline = item->getShapeBase()->getLines().controlPointRect();
    QVERIFY(outline.width() > 2 * outline.height());

    // The document's mark graph must hold one object for the single item, with exactly as many
    // outline points as the item's own strokes and no fill lines.
    const MkMarkGraph graph = document.getShapeLines();
    QCOMPARE(graph.objects.size(), 1);
    int markedPoints = 0;
    for (const QPolygonF &stroke : graph.objects.first().outline)
        markedPoints += stroke.size();
    QCOMPARE(markedPoints, outlinePoints);
    QVERIFY(graph.objects.first().fillLines.isEmpty());
}

// In Chinese a new text reads 文本: of the fonts with letters it takes one
// that holds those characters too.
void tst_MkTextItems::aTranslatedTextStartsInAFontThatHoldsIt()
{
    // A translator that answers only the source string TEXT, returning 文本, and reports itself as
    // non-empty.
    class Chinese : public QTranslator
    {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char *, const char *source, const char *, int) const override
        {
            return QByteArray(source) == "TEXT" ? QString::fromUtf8("文本") : QString();
        }
    };
    QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/kst32b.shx"), folder.filePath("font/kst32b.shx"));
    MkShxFontManager::release();
    Chinese chinese;
    // Installed only while the first item is built, so that item's default text comes from the
    // translator and it picks kst32b.shx. The second item is built after removal, reads English
    // and picks iso3098.shx, so the default text and its font are chosen when the item is built.
    QCoreApplication::installTranslator(&chinese);
    MkGraphicsTextItem item;
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(item.text(), QString::fromUtf8("文本"));
    QCOMPARE(item.shxFont().enName, QStringLiteral("kst32b.shx"));

    MkGraphicsTextItem english;
    QCOMPARE(english.shxFont().enName, QStringLiteral("iso3098.shx"));
}

void tst_MkTextItems::propertiesInOrder()
{
    // Lists only the properties MkGraphicsTextItem declares itself, from propertyOffset onward,
    // then checks their order and the direct superclass.
    const QMetaObject &meta = MkGraphicsTextItem::staticMetaObject;
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << QString::fromLatin1(meta.property(i).name());
    QCOMPARE(names, (QStringList{"roundingParam", "lineSpan", "font", "shxFont", "fontType"}));
    QCOMPARE(QString::fromLatin1(meta.superClass()->className()), QStringLiteral("MkAbstractGraphicsItem"));

    MkGraphicsTextItem item;
    MkRoundingParam arc;
    arc.isEnableRounding = true;
    arc.spanAngle = 120;
    // Writing through setProperty shows that roundingParam and fontType are writable and read back
    // unchanged.
    QVERIFY(item.setProperty("roundingParam", QVariant::fromValue(arc)));
    QCOMPARE(item.property("roundingParam").value<MkRoundingParam>(), arc);
    QVERIFY(item.setProperty("fontType", QVariant::fromValue(FontType::singleLine)));
    QCOMPARE(item.property("fontType").value<FontType>(), FontType::singleLine);
}

void tst_MkTextItems::lineSpanInMillimetres()
{
    MkGraphicsTextItem item;
    item.setLineSpan(2.0);
    QCOMPARE(item.getLineSpan(), 2.0);
    auto *shape = dynamic_cast<MkShapeText *>(item.getShapeBase());
    QVERIFY(shape);
    QCOMPARE(shape->getLineSpan(), 2.0); // converted once, by the shape's layout
}

void tst_MkTextItems::variableTextSwitchesTheShownText()
{
    MkGraphicsTextItem item;
    item.setFixedText(QStringLiteral("fixed"));
    // A plain fixed text has no variant object yet.
    QVERIFY(!item.getVariantText());
    MkVariantText *variant = serialText(item, QStringLiteral("A"));
    QVERIFY(variant);
    // The variant is advanced once to read A1, and enabling again makes the item show it.
    variant->update();
    item.setEnableVariantText(true);
    QCOMPARE(item.text(), QStringLiteral("A1"));

    // Updating the variant alone leaves the shown text at A1; only fromVariantTextSetText pulls
    // the new value, A2, into the item.
    variant->update();
    QCOMPARE(item.text(), QStringLiteral("A1"));
    item.fromVariantTextSetText();
    QCOMPARE(item.text(), QStringLiteral("A2"));

    // Disabling shows the fixed text and hides the variant, and pulling then does nothing.
    // Re-enabling brings back the same variant, still at A2, and the fixed text is kept.
    item.setEnableVariantText(false);
    QCOMPARE(item.text(), QStringLiteral("fixed"));
    QVERIFY(!item.getVariantText());
    item.fromVariantTextSetText();
    QCOMPARE(item.text(), QStringLiteral("fixed"));
    item.setEnableVariantText(true);
    QCOMPARE(item.text(), QStringLiteral("A2"));
    QCOMPARE(item.getFixedText(), QStringLiteral("fixed"));
}

void tst_MkTextItems::fixedTextWhileVariableTextIsOn()
{
    MkGraphicsTextItem item;
    serialText(item, QStringLiteral("B"))->update();
    item.fromVariantTextSetText();
    // While variable text is shown, setFixedText only stores the new fixed text; the shown text
    // stays B1.
    item.setFixedText(QStringLiteral("later"));
    QCOMPARE(item.text(), QStringLiteral("B1"));
    QCOMPARE(item.getFixedText(), QStringLiteral("later"));
}

// Switched on before it has a source, the variable text leaves the fixed
// text shown and marked, rather than an empty item.
void tst_MkTextItems::variableTextWithoutASourceShowsTheFixedText()
{
    MkGraphicsTextItem item;
    item.setFixedText(QStringLiteral("Lot A-42"));
    // Enabled with no source, the item still shows and bounds the fixed text, and getNext followed
    // by a pull leaves it unchanged.
    item.setEnableVariantText(true);
    QCOMPARE(item.text(), QStringLiteral("Lot A-42"));
    QVERIFY(!item.boundingRect().isEmpty());
    item.getVariantText()->getNext();
    item.fromVariantTextSetText();
    QCOMPARE(item.text(), QStringLiteral("Lot A-42"));
    // As long as the variant has no source, a new fixed text is shown at once.
    item.setFixedText(QStringLiteral("Lot B-7"));
    QCOMPARE(item.text(), QStringLiteral("Lot B-7"));
    // A mark takes the fixed text too.
    auto *shape = static_cast<MkTextShapeBase *>(item.getShapeBase());
    // The shape's own variable-text update falls back to the fixed text in the same way.
    shape->fromVariantTextUpdateText();
    QCOMPARE(shape->text(), QStringLiteral("Lot B-7"));

    // Once it has a source, the variable text shows.
    auto *serial = new MkSerialNumberSource();
    // A serial source beginning at 5: one getNext and a pull show 5.
    serial->setBegin(5);
    serial->setEnd(99);
    item.getVariantText()->addSource(serial);
    item.getVariantText()->getNext();
    item.fromVariantTextSetText();
    QCOMPARE(item.text(), QStringLiteral("5"));
}

void tst_MkTextItems::copyKeepsIdAndTakesTheRest()
{
    MkGraphicsTextItem source;
    // The source gets id 3, a fixed text, an italic font, rounding, and a variant advanced to C1
    // and shown.
    source.getShapeBase()->setId(3);
    source.setFixedText(QStringLiteral("copied"));
    QFont font = source.font();
    font.setItalic(true);
    source.setFont(font);
    MkRoundingParam arc;
    arc.isEnableRounding = true;
    arc.diameter = 80;
    source.setRoundingParam(arc);
    MkVariantText *variant = serialText(source, QStringLiteral("C"));
    variant->update();
    source.fromVariantTextSetText();

    MkGraphicsTextItem target;
    target.getShapeBase()->setId(8);
    // copy takes the text, fixed text, font, rounding and variable-text state from the source, but
    // the target keeps its own id, 8.
    target.copy(&source);
    QCOMPARE(target.getShapeBase()->getId(), 8);
    QCOMPARE(target.text(), QStringLiteral("C1"));
    QCOMPARE(target.getFixedText(), QStringLiteral("copied"));
    QVERIFY(target.font().italic());
    QCOMPARE(target.getRoundingParam(), arc);
    QVERIFY(target.isEnableVariantText());
    // The variable text is a clone: advancing it leaves the source's alone.
    QVERIFY(target.getVariantText() != variant);
    target.getVariantText()->update();
    QCOMPARE(target.getVariantText()->getText(), QStringLiteral("C2"));
    QCOMPARE(variant->getText(), QStringLiteral("C1"));
}

void tst_MkTextItems::settersReachTheShape()
{
    MkGraphicsTextItem item;
    // setFontType and setFontParam reach the same font parameters: a type set one way reads back
    // through the other.
    item.setFontType(FontType::singleLine);
    QCOMPARE(item.fontType(), FontType::singleLine);
    QCOMPARE(item.getFontParam().type, FontType::singleLine);
    MkFontParam param = item.getFontParam();
    param.wordSpac = 1.5;
    param.type = FontType::doubleLine;
    item.setFontParam(param);
    QCOMPARE(item.getFontParam().wordSpac, 1.5);
    QCOMPARE(item.fontType(), FontType::doubleLine);
    // setText shows its argument directly.
    item.setText(QStringLiteral("AB"));
    QCOMPARE(item.text(), QStringLiteral("AB"));
}

void tst_MkTextItems::nonTextShapeDoesNothing()
{
    PlainTextItem item;
    // With a rectangle shape every text call is ignored: no variant is created, variable text
    // stays off, and both the fixed and the shown text stay empty.
    item.setFixedText(QStringLiteral("x"));
    item.setEnableVariantText(true);
    item.fromVariantTextSetText();
    QVERIFY(!item.getVariantText());
    QVERIFY(!item.isEnableVariantText());
    QVERIFY(item.getFixedText().isEmpty());
    QVERIFY(item.text().isEmpty());
}

// Runs the slots in declaration order inside a GUI application, which the default-font fallback
// check needs.
QTEST_MAIN(tst_MkTextItems)
#include "tst_MkTextItems.moc"
