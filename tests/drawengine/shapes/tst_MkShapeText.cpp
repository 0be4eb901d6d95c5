/*
 * Qt Test suite for MkShapeText, which lays out text with either a TrueType QFont or a regular/big
 * pair of SHX fonts and keeps the result as a painter path in pixels. initTestCase copies two SHX
 * files into a temporary program folder and loads DejaVu Sans, and the helpers then build text
 * shapes of either kind. Outlines are measured in millimetres by dividing by MkCoord's mm2pix, and
 * records are saved and loaded through Qt 5.9 streams. Most tests draw the same text directly,
 * with QPainterPath::addText or with the SHX parser through MkPathGlyphCallback, and compare it
 * with the shape's path. Line and letter spacing, hatching, missing characters, arcs, variable
 * text and record round trips are covered this way.
 */
#include "MkCoord.h"
#include "MkMessageLog.h"
#include "MkPathGlyphCallback.h"
#include "MkProgramFolder.h"
#include "MkSerialNumberSource.h"
#include "MkShapeText.h"
#include "MkShxFontManager.h"
#include "MkStringSource.h"
#include "MkVariantText.h"

#include <QFontDatabase>
#include <QtTest>

#include <cmath>

namespace {

const QString kRegular = QStringLiteral("iso3098.shx");
const QString kSecond = QStringLiteral("kst32b.shx");

// Pixels per millimetre from the MkCoord singleton; dividing a pixel size by it gives millimetres.
double pix()
{
    return MkCoord::getInstance()->mm2pix(1);
}

// Outline size in millimetres.
QSizeF outlineSizeMm(const MkShapeBase &shape)
{
    // controlPointRect counts curve control points, so tests compare it only against other paths
    // measured the same way.
    const QRectF r = shape.getLines().controlPointRect();
    return QSizeF(r.width() / pix(), r.height() / pix());
}

QByteArray saved(const MkShapeBase &shape)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_9);
    shape.save(stream);
    return bytes;
}

// Loads the record and draws it, as its item does.
bool loadInto(MkShapeBase &shape, const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_9);
    // A load counts as successful only if the stream stays Ok and is fully consumed, so trailing
    // bytes also fail it.
    const bool read = shape.load(stream) && stream.status() == QDataStream::Ok && stream.atEnd();
    // Painting happens even after a failed read, so the caller sees the path the loaded state
    // produces.
    shape.paint();
    return read;
}

// Bounds of the strokes of a path, without lone pen moves.
QRectF strokeBounds(const QPainterPath &path)
{
    QRectF bounds;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        // Starting from a null rect keeps the first stroke's bounds from being united with the
        // origin.
        if (polygon.size() > 1)
            bounds = bounds.isNull() ? polygon.boundingRect() : bounds.united(polygon.boundingRect());
    }
    return bounds;
}

QPointF centreOf(const QPolygonF &polygon)
{
    return polygon.boundingRect().center();
}

} // namespace

class tst_MkShapeText : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir programFolder;
    QFont trueType;

    // A parameter built in code has no bound parser (only reading a record binds one), so the
    // parser is initialised and given the height here.
    MkShxFontParam shxFont(double height) const
    {
        MkShxFontParam param;
        param.enName = kRegular;
        param.zhName = kSecond;
        param.height = height;
        param.parser.init(kRegular.toLocal8Bit().constData(), kSecond.toLocal8Bit().constData());
        param.parser.setTextHeight(height);
        return param;
    }

    // The caller owns the returned shape; starting from getFont keeps every other font default
    // while switching to the SHX pair.
    MkShapeText *shxText(const QString &text, double height = 10)
    {
        MkShapeText *shape = new MkShapeText;
        MkFontParam font = shape->getFont();
        font.type = FontType::singleLine;
        font.shxFont = shxFont(height);
        shape->setFont(font);
        shape->setText(text);
        return shape;
    }

    MkShapeText *trueTypeText(const QString &text)
    {
        MkShapeText *shape = new MkShapeText;
        shape->setFont(trueType);
        shape->setText(text);
        return shape;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(programFolder.isValid());
        MkProgramFolder::setPath(programFolder.path());
        QDir(programFolder.path()).mkdir(QStringLiteral("font"));
        for (const QString &name : { kRegular, kSecond }) {
            QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/") + name,
                                programFolder.filePath(QStringLiteral("font/") + name)));
        }
        QCOMPARE(MkShxFontManager::regFonts().size(), size_t(2));

        // addApplicationFont returns a negative id when the file is missing, so the suite needs
        // DejaVu Sans at this system path.
        const int id = QFontDatabase::addApplicationFont(
                    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        QVERIFY(id >= 0);
        trueType = QFont(QFontDatabase::applicationFontFamilies(id).first());
        trueType.setPixelSize(10);
    }

    void cleanupTestCase()
    {
        MkProgramFolder::setPath(QString());
    }

    void newTextDefaults()
    {
        MkShapeText shape;
        QCOMPARE(shape.getShapeType(), ShapeType::Text);
        QCOMPARE(shape.getFont().type, FontType::doubleLine);
        QCOMPARE(shape.getWordSpan(), 0.0);
        QCOMPARE(shape.getLineSpan(), 1.0);   // one millimetre
        // A new text is not dirty and has no lines: nothing is drawn until text is set.
        QVERIFY(!shape.isUpdate());
        QVERIFY(shape.getLines().isEmpty());
        QVERIFY(!shape.isEnableVariantText());
        QVERIFY(!shape.getVarTxt());
    }

    void trueTypeRectIsTheTextBounds()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("Hello")));
        const QRect bounds = QFontMetrics(shape->getFont().font).boundingRect(QStringLiteral("Hello"));
        // The shape rect is the QFontMetrics bounds moved to the origin, and the drawn path also
        // starts at the origin.
        QCOMPARE(shape->getRect(), QRectF(0, 0, bounds.width(), bounds.height()));
        QVERIFY(!shape->getLines().isEmpty());
        QCOMPARE(shape->getLines().controlPointRect().topLeft(), QPointF(0, 0));
    }

    void sameTextDoesNotRepaint()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("A")));
        const QPainterPath before = shape->getLines();
        // Scaling by 3 without marking the shape dirty makes any later repaint easy to spot.
        shape->getTransformParam() = QTransform::fromScale(3, 3);   // no dirty flag
        shape->setText(QStringLiteral("A"));
        QCOMPARE(shape->getLines(), before);
        shape->setText(QStringLiteral("B"));
        // Setting the same text left the path alone, but a new text repaints with the tripled
        // scale, so the height more than doubles.
        QVERIFY(shape->getLines().controlPointRect().height() > 2 * before.controlPointRect().height());
    }

    // The second baseline is the first line's height plus the line spacing.
    void trueTypeLinesAreSpacedInMillimetres_data()
    {
        QTest::addColumn<double>("lineSpan");
        QTest::newRow("default 1 mm") << 1.0;
        QTest::newRow("5 mm") << 5.0;
        QTest::newRow("none") << 0.0;
    }

    void trueTypeLinesAreSpacedInMillimetres()
    {
        QFETCH(double, lineSpan);
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("Ag\nAg")));
        shape->setLineSpan(lineSpan);
        QFont font = shape->getFont().font;

        QPainterPath expected;
        expected.addText(0, 0, font, QStringLiteral("Ag"));
        // The shape's millimetre outline must match this path's raw size, so the shape lays text
        // out at one font unit per millimetre and adds lineSpan in the same units.
        const double offset = expected.controlPointRect().height() + lineSpan;
        expected.addText(0, offset, font, QStringLiteral("Ag"));
        const QSizeF size = outlineSizeMm(*shape);
        QVERIFY2(qAbs(size.height() - expected.controlPointRect().height()) < 1e-9,
                 qPrintable(QString::number(size.height())));
        QVERIFY(qAbs(size.width() - expected.controlPointRect().width()) < 1e-9);
    }

    void trueTypeLetterSpacingInMillimetres()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("II")));
        const double plain = outlineSizeMm(*shape).width();
        shape->setWordSpan(2);
        // Two characters have one gap, so 2 mm of letter spacing widens the outline by about 2 mm;
        // the 0.05 tolerance absorbs glyph rounding.
        QVERIFY2(qAbs(outlineSizeMm(*shape).width() - plain - 2) < 0.05,
                 qPrintable(QString::number(outlineSizeMm(*shape).width() - plain)));
        // The spacing is stored on the QFont itself as absolute spacing, not kept beside it.
        QCOMPARE(shape->getFont().font.letterSpacing(), 2.0);
        QCOMPARE(shape->getFont().font.letterSpacingType(), QFont::AbsoluteSpacing);
    }

    void trueTypeIsHatchedShxIsNot()
    {
        MkFillParam param;
        param.fillType = int(FillType::Line);
        param.spac = 0.5;

        QScopedPointer<MkShapeText> outline(trueTypeText(QStringLiteral("O")));
        outline->setFillParam(param);
        // setFillParam repaints at once, so the hatch exists without a paint call.
        QVERIFY(!outline->isUpdate());
        QVERIFY(!outline->getFillLines().isEmpty());

        QScopedPointer<MkShapeText> strokes(shxText(QStringLiteral("O")));
        strokes->setFillParam(param);
        QVERIFY(!strokes->getLines().isEmpty());
        // SHX glyphs are open strokes, so the same fill gives no hatch lines even though the text
        // is drawn.
        QVERIFY(strokes->getFillLines().isEmpty());
    }

    void shxTextDrawsThePairStrokes()
    {
        QScopedPointer<MkShapeText> shape(shxText(QStringLiteral("AB"), 10));
        MkShxFontParam font = shxFont(10);
        MkPathGlyphCallback callback;
        // The parser draws into the callback one path per glyph, so "AB" must give exactly two.
        font.parser.drawText(&callback, "AB", 0, 0, 0);
        QCOMPARE(callback.getPath().size(), 2);
        QPainterPath expected;
        for (const QPainterPath &glyph : callback.getPath())
            expected.addPath(glyph);
        const QSizeF size = outlineSizeMm(*shape);
        QVERIFY(size.height() > 1);
        QVERIFY(qAbs(size.width() - strokeBounds(expected).width()) < 1e-9);
        // strokeBounds drops lone pen moves from the raw glyphs; matching the shape's plain bounds
        // means the shape's lines carry none.
        QVERIFY(qAbs(size.height() - strokeBounds(expected).height()) < 1e-9);
    }

    void shxLetterAndLineSpacingInMillimetres()
    {
        QScopedPointer<MkShapeText> shape(shxText(QStringLiteral("II")));
        const QSizeF plain = outlineSizeMm(*shape);
        shape->setWordSpan(3);
        QVERIFY(qAbs(outlineSizeMm(*shape).width() - plain.width() - 3) < 1e-9);

        shape->setWordSpan(0);
        shape->setText(QStringLiteral("II\nII"));
        shape->setLineSpan(4);
        // The next line starts the drawn height plus 4 mm lower.
        MkShxFontParam font = shxFont(10);
        MkPathGlyphCallback first;
        font.parser.drawText(&first, "II", 0, 0, 0);
        QPainterPath drawn;
        for (const QPainterPath &glyph : first.getPath())
            drawn.addPath(glyph);
        // The lower line starts the height of the drawn "II" plus the 4 mm line spacing below the
        // first.
        const double offset = drawn.controlPointRect().height() + 4;
        MkPathGlyphCallback second;
        // The parser is given -offset for the second line, so in its coordinates lower lines have
        // smaller y.
        font.parser.drawText(&second, "II", 0, -offset, 0);
        for (const QPainterPath &glyph : second.getPath())
            drawn.addPath(glyph);
        // The drawn height of "II" equals the plain outline height, so this only holds if the full
        // 4 mm went into the offset.
        QVERIFY(offset > plain.height() + 3);
        QVERIFY2(qAbs(outlineSizeMm(*shape).height() - strokeBounds(drawn).height()) < 1e-9,
                 qPrintable(QString::number(outlineSizeMm(*shape).height())));
    }

    void textsSharingAFontKeepTheirOwnHeight()
    {
        QScopedPointer<MkShapeText> small(shxText(QStringLiteral("I"), 10));
        const double smallHeight = outlineSizeMm(*small).height();
        QScopedPointer<MkShapeText> large(shxText(QStringLiteral("I"), 40));
        small->setText(QStringLiteral("II"));
        QVERIFY(qAbs(outlineSizeMm(*small).height() - smallHeight) < 1e-9);
        // Creating a 40-high text with the same files must not change the height the 10-high text
        // paints with, and four times the height clears the 3x bound.
        QVERIFY(outlineSizeMm(*large).height() > 3 * smallHeight);
    }

    // Without a big font the regular font draws alone; what it lacks is
    // left out, and each painting of the text says so in one line.
    void charactersNoFontHoldsAreSkippedWithOneLogLine()
    {
        QScopedPointer<MkShapeText> shape(shxText(QStringLiteral("AB"), 10));
        MkFontParam font = shape->getFont();
        font.shxFont.zhName.clear();
        // Initialising with an empty big font name leaves only the regular parser bound.
        font.shxFont.parser.init(kRegular.toLocal8Bit().constData(), "");
        shape->setFont(font);
        const QSizeF latin = outlineSizeMm(*shape);
        QVERIFY(!latin.isEmpty());

        MkMessageLog log;
        shape->setText(QString::fromUtf8("A日\nB本"));
        // Exactly one log line for the painting: the two kanji are counted as 2 characters, and
        // the newline shows as a space in the quoted text.
        QCOMPARE(log.all().filter(QStringLiteral("left out")),
                 QStringList(QString::fromUtf8("Z540.LogMkShapeText: text \"A日 B本\": 2 characters not in its "
                                               "SHX fonts left out")));
        // Characters the font lacks are skipped, not the rest of the text, so the two-line text
        // stays taller than one line of Latin.
        QVERIFY(outlineSizeMm(*shape).height() > latin.height());   // both lines drawn

        // The second font draws the kanji as a regular font too.
        font.shxFont.parser.init(kSecond.toLocal8Bit().constData(), "");
        // With kst32b as the regular font the kanji are found, so the repaint adds no second "left
        // out" line.
        shape->setFont(font);
        QCOMPARE(log.all().filter(QStringLiteral("left out")).size(), 1);
    }

    void unboundShxPairDrawsNothing()
    {
        MkShapeText shape;
        MkFontParam font = shape.getFont();
        font.type = FontType::singleLine;
        shape.setFont(font);
        shape.setText(QStringLiteral("ABC"));
        QVERIFY(shape.getLines().isEmpty());
    }

    void fontTypeNoneDrawsNothing()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("A")));
        shape->setFontType(FontType::None);
        shape->paint();
        // Font type None draws nothing even after an explicit paint, and switching back to
        // doubleLine brings the lines back without one.
        QVERIFY(shape->getLines().isEmpty());
        shape->setFontType(FontType::doubleLine);
        QVERIFY(!shape->getLines().isEmpty());

        MkFontParam none = shape->getFont();
        none.type = FontType::None;
        shape->setFont(none);
        shape->paint();
        QVERIFY(shape->getLines().isEmpty());
    }

    // n characters on a 90 degree arc from 0 stand at 45/n, 135/n, ... degrees.
    void trueTypeArcPlacesCharactersAlongTheArc()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("II")));
        MkRoundingParam arc;
        arc.isEnableRounding = true;
        arc.diameter = 50;
        shape->setRoundingParam(arc);
        const QList<QPolygonF> glyphs = shape->getLines().toSubpathPolygons();
        QCOMPARE(glyphs.size(), 2);
        // With two characters on the default 0 to 90 degree arc the centres stand at 22.5 and 67.5
        // degrees; scaled by 50 mm, the difference is about (-27.06, 27.06) mm, turned into
        // pixels.
        const double a1 = qDegreesToRadians(22.5), a2 = qDegreesToRadians(67.5);
        const QPointF expected = 50 * pix() * QPointF(std::cos(a2) - std::cos(a1), std::sin(a2) - std::sin(a1));
        // The point sort puts the larger x first.
        const QPointF actual = centreOf(glyphs.at(1)) - centreOf(glyphs.at(0));
        // Index 1 minus index 0 gives the negative x, since the point sort puts the 22.5 degree
        // glyph, with the larger x, first.
        QVERIFY2(qAbs(actual.x() - expected.x()) < 1e-6 && qAbs(actual.y() - expected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2").arg(actual.x()).arg(actual.y())));
    }

    void arcTextHoldsOneLine()
    {
        MkRoundingParam arc;
        arc.isEnableRounding = true;
        arc.startAngle = 10;
        arc.spanAngle = 200;
        arc.diameter = 30;
        QScopedPointer<MkShapeText> twoLines(trueTypeText(QStringLiteral("AB\nCD")));
        twoLines->setRoundingParam(arc);
        QScopedPointer<MkShapeText> oneLine(trueTypeText(QStringLiteral("AB CD")));
        oneLine->setRoundingParam(arc);
        // An arc holds one line, so a newline lays out exactly like a space, for TrueType and SHX
        // text alike.
        QCOMPARE(twoLines->getLines(), oneLine->getLines());

        QScopedPointer<MkShapeText> shxTwo(shxText(QStringLiteral("AB\nCD")));
        shxTwo->setRoundingParam(arc);
        QScopedPointer<MkShapeText> shxOne(shxText(QStringLiteral("AB CD")));
        shxOne->setRoundingParam(arc);
        QVERIFY(!shxOne->getLines().isEmpty());
        QCOMPARE(shxTwo->getLines(), shxOne->getLines());
    }

    // Each SHX character is turned by its arc angle plus 90 degrees.
    void shxArcTurnsEachCharacter()
    {
        QScopedPointer<MkShapeText> shape(shxText(QStringLiteral("I")));
        const QList<QPolygonF> straight = shape->getLines().toSubpathPolygons();
        QCOMPARE(straight.size(), 1);
        // Before the arc, "I" is a single vertical stroke whose first and last points share an x.
        QVERIFY(qAbs(straight.first().first().x() - straight.first().last().x()) < 1e-9);

        MkRoundingParam arc;
        arc.isEnableRounding = true;
        arc.diameter = 20;
        shape->setRoundingParam(arc);
        const QList<QPolygonF> turned = shape->getLines().toSubpathPolygons();
        QCOMPARE(turned.size(), 1);
        const QLineF stroke(turned.first().first(), turned.first().last());
        // Vertical, turned by 45 + 90 degrees: a diagonal of the same length.
        QVERIFY(qAbs(qAbs(stroke.dx()) - qAbs(stroke.dy())) < 1e-6);
        // The product of dx and dy fixes which diagonal the turned stroke lies on, not only that
        // it is diagonal.
        QVERIFY(stroke.dx() * stroke.dy() > 0);
        // The length is kept, so the arc only turns each glyph and does not scale it.
        QVERIFY(qAbs(stroke.length() - straight.first().boundingRect().height()) < 1e-6);
    }

    void variableTextAdvancesOncePerMark()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("fixed")));
        MkVariantText source;
        MkStringSource *prefix = new MkStringSource;
        prefix->setText(QStringLiteral("N"));
        source.addSource(prefix);
        source.addSource(new MkSerialNumberSource);
        // The shape keeps its own clone of the sources, not a reference to this local object.
        shape->cloneVariantText(&source);

        // While variable text is off, updating from it leaves the fixed text in place.
        shape->fromVariantTextUpdateText();
        QCOMPARE(shape->text(), QStringLiteral("fixed"));   // variable text off

        shape->setEnableVariantText(true);
        QVERIFY(shape->getVarTxt());
        shape->fromVariantTextUpdateText();
        QCOMPARE(shape->text(), QStringLiteral("N1"));
        shape->fromVariantTextUpdateText();
        QCOMPARE(shape->text(), QStringLiteral("N2"));
        // The serial number advanced once per update in the clone, while the original source still
        // starts at 1.
        QCOMPARE(source.getNext(), QStringLiteral("N1"));   // the clone advanced, not the source
    }

    void copyClonesTheVariableText()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("A")));
        MkVariantText source;
        source.addSource(new MkSerialNumberSource);
        shape->cloneVariantText(&source);

        // Copying a shape clones its variable text as well, so the copy and the original count on
        // their own.
        MkShapeText copy(*shape);
        QCOMPARE(copy.text(), QStringLiteral("A"));
        copy.setEnableVariantText(true);
        shape->setEnableVariantText(true);
        QVERIFY(copy.getVarTxt() && copy.getVarTxt() != shape->getVarTxt());
        copy.fromVariantTextUpdateText();
        copy.fromVariantTextUpdateText();
        QCOMPARE(copy.text(), QStringLiteral("2"));
        shape->fromVariantTextUpdateText();
        QCOMPARE(shape->text(), QStringLiteral("1"));
    }

    void recordRoundTrip()
    {
        QScopedPointer<MkShapeText> shape(trueTypeText(QStringLiteral("Lot 7")));
        shape->setFixedText(QStringLiteral("Lot 7"));
        MkVariantText source;
        source.addSource(new MkSerialNumberSource);
        shape->cloneVariantText(&source);
        shape->setEnableVariantText(true);
        shape->setWordSpan(0.5);
        shape->setLineSpan(2);
        MkRoundingParam arc;
        arc.startAngle = 30;
        arc.reserved = 3;
        shape->setRoundingParam(arc);
        shape->setId(5);
        shape->setPenId(2);

        const QByteArray bytes = saved(*shape);
        // Layout: the shape record, then flag, text, fixed text and reserved -1.
        QByteArray base;
        {
            QDataStream stream(&base, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_9);
            // Qualified call writes only the base shape record, not the text fields that the
            // override adds.
            shape->MkShapeBase::save(stream);
            // Flag, text, fixed text and -1 follow the base record; the bytes after them are
            // checked only through the comparisons after loading.
            stream << true << QStringLiteral("Lot 7") << QStringLiteral("Lot 7") << qint32(-1);
        }
        QVERIFY(bytes.startsWith(base));

        MkShapeText back;
        QVERIFY(loadInto(back, bytes));
        QCOMPARE(back.text(), QStringLiteral("Lot 7"));
        QCOMPARE(back.getFixedText(), QStringLiteral("Lot 7"));
        QVERIFY(back.isEnableVariantText());
        QVERIFY(back.getFont() == shape->getFont());
        QVERIFY(back.getRoundingParam() == arc);
        QCOMPARE(back.getId(), 5);
        QCOMPARE(back.getPenId(), 2);
        QCOMPARE(back.getLines(), shape->getLines());
        // Saving the loaded shape gives identical bytes, so nothing is lost or reordered across a
        // load.
        QCOMPARE(saved(back), bytes);
        // The variable text sources survive the record, and the serial number still starts at 1.
        QCOMPARE(back.getVarTxt()->getNext(), QStringLiteral("1"));
    }

    void shxRecordRebindsThePairOnLoad()
    {
        QScopedPointer<MkShapeText> shape(shxText(QStringLiteral("SHX"), 12));
        MkShapeText back;
        // Loading rebinds the SHX parser from the stored names, so the loaded shape draws the same
        // strokes.
        QVERIFY(loadInto(back, saved(*shape)));
        QCOMPARE(back.getFont().type, FontType::singleLine);
        QVERIFY(back.getFont().shxFont.parser.regularParser());
        QVERIFY(!back.getLines().isEmpty());
        QCOMPARE(back.getLines(), shape->getLines());
    }
};

QTEST_MAIN(tst_MkShapeText)
#include "tst_MkShapeText.moc"
