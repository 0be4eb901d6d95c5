/*
 * Runs the four record helpers (rounding, font, SHX font, fill) on a QObject holding one property
 * of each record type, all sharing one variant manager. initTestCase writes big and regular SHX
 * files of growing size into a temporary program folder, and init resets the holder and clears the
 * manager before each test. listed makes a group row and has a fresh helper fill it from the
 * holder's property. The tests then read child rows by name, feed row edits through valueChanged,
 * rebuild records with getValue and write records into rows with setValue.
 */
#include "MkFillParam.h"
#include "MkFillParamPropertySetHelper.h"
#include "MkFontParam.h"
#include "MkFontPropertySetHelper.h"
#include "MkProgramFolder.h"
#include "MkRoundingParam.h"
#include "MkRoundingParamPropertySetHelper.h"
#include "MkShapeMetaTypes.h"
#include "MkShxFontManager.h"
#include "MkShxFontParam.h"
#include "MkShxFontPropertySetHelper.h"
#include "QtVariantProperty.h"
#include "QtVariantPropertyManager.h"
#include "ShxTestFonts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace ShxTestFonts;

namespace {
// An object holding one property of each engine record.
class RecordHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MkRoundingParam roundingParam MEMBER rounding)
    Q_PROPERTY(MkFontParam fontParam MEMBER font)
    Q_PROPERTY(MkShxFontParam shxFont MEMBER shx)
    Q_PROPERTY(MkFillParam fillParam MEMBER fill)

public:
    // Fields bound by the MEMBER properties above; tests set them directly and helpers reach them
    // through the meta property.
    MkRoundingParam rounding;
    MkFontParam font;
    MkShxFontParam shx;
    MkFillParam fill;
};

// A font file of the given kind grown by extra glyphs, so that the folder
// lists the files in the order of their sizes.
QByteArray bigFont(int extraGlyphs)
{
    // The loop runs extraGlyphs + 1 times, so bigFont(0) adds one glyph and bigFont(2) three,
    // making each later file larger.
    QList<Glyph> glyphs{ fontHeader(10, 0) };
    for (int i = 0; i <= extraGlyphs; ++i)
        glyphs << Glyph{ quint16(0xB0A1 + i), bytes({ 0x14, 0x40, 0 }) };
    return bigFontFile({ { 0x81, 0xFE } }, glyphs);
}

// Built like bigFont, with glyph codes counted up from 'A'.
QByteArray regularFont(int extraGlyphs)
{
    QList<Glyph> glyphs{ fontHeader(10, 2) };
    for (int i = 0; i <= extraGlyphs; ++i)
        glyphs << Glyph{ quint16('A' + i), bytes({ 0x14, 0x40, 0 }) };
    return shapesFile(glyphs);
}

// Matches the name exactly, case-sensitive, and returns nullptr when no child has it; the cast
// holds for rows the variant manager made.
QtVariantProperty *rowOf(QtVariantProperty *group, const QString &name)
{
    const QList<QtProperty *> rows = group->subProperties();
    for (QtProperty *row : rows) {
        if (row->propertyName() == name)
            return static_cast<QtVariantProperty *>(row);
    }
    return nullptr;
}

// Names come in the order the helper added the rows.
QStringList rowNames(QtVariantProperty *group)
{
    QStringList names;
    const QList<QtProperty *> rows = group->subProperties();
    for (QtProperty *row : rows)
        names << row->propertyName();
    return names;
}
}

// The four engine helpers on the records of one object.
class tst_MkPropertySetHelpers : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    RecordHolder holder;
    // Shared by every test; init clears it so each one starts with no rows.
    QtVariantPropertyManager manager;

    // A fresh helper on each call; any name other than the first three gets the fill helper.
    std::unique_ptr<MkAbstractPropertySetHelper> helperFor(const QByteArray &property)
    {
        if (property == "roundingParam")
            return std::make_unique<MkRoundingParamPropertySetHelper>(&manager);
        if (property == "fontParam")
            return std::make_unique<MkFontPropertySetHelper>(&manager);
        if (property == "shxFont")
            return std::make_unique<MkShxFontPropertySetHelper>(&manager);
        return std::make_unique<MkFillParamPropertySetHelper>(&manager);
    }

    // An unknown name gives index -1 and so an invalid QMetaProperty.
    static QMetaProperty metaProperty(const QByteArray &name)
    {
        const QMetaObject &meta = RecordHolder::staticMetaObject;
        return meta.property(meta.indexOfProperty(name.constData()));
    }

    // The group row of one property, filled by its helper.
    QtVariantProperty *listed(const QByteArray &property)
    {
        // The group and its rows stay with the manager after the temporary helper is destroyed at
        // the end of the next statement.
        QtVariantProperty *group = manager.addProperty(QtVariantPropertyManager::groupTypeId(),
                                                       QLatin1String(property));
        helperFor(property)->addProperty(&holder, metaProperty(property), group);
        return group;
    }

private slots:
    void initTestCase()
    {
        MkShapeMetaTypes::registerTypes();
        QVERIFY(folder.isValid());
        MkProgramFolder::setPath(folder.path());
        QVERIFY(QDir(folder.path()).mkpath("font"));
        QVERIFY(writeFile(folder.filePath("font/bigA.shx"), bigFont(0)));
        QVERIFY(writeFile(folder.filePath("font/bigB.shx"), bigFont(1)));
        QVERIFY(writeFile(folder.filePath("font/bigC.shx"), bigFont(2)));
        QVERIFY(writeFile(folder.filePath("font/regA.shx"), regularFont(0)));
        QVERIFY(writeFile(folder.filePath("font/regB.shx"), regularFont(1)));
        // Only the three big files are listed, in name order; regA and regB fall in the regular
        // list.
        QCOMPARE(MkShxFontManager::bigFonts(), (std::vector<std::string>{ "bigA.shx", "bigB.shx", "bigC.shx" }));
    }

    void init()
    {
        holder.rounding = MkRoundingParam();
        // An int field no row shows, so the tests can see whether it is kept.
        holder.rounding.reserved = 7;
        holder.font = MkFontParam();
        holder.shx = MkShxFontParam();
        holder.shx.zhName = QStringLiteral("bigB.shx");
        holder.shx.enName = QStringLiteral("regA.shx");
        holder.fill = MkFillParam();
        // Drops the rows of the previous test.
        manager.clear();
    }

    void rowsInTableOrder_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("rounding") << QByteArray("roundingParam")
                                  << QStringList{ "isEnableRounding", "startAngle", "spanAngle", "diameter", "itemRotate" };
        // The manager makes no row of the SHX record type.
        QTest::newRow("font") << QByteArray("fontParam") << QStringList{ "type", "wordSpac", "rowSpac", "font" };
        QTest::newRow("shx") << QByteArray("shxFont") << QStringList{ "zhName", "enName", "height" };
        QTest::newRow("fill") << QByteArray("fillParam") << QStringList{ "fillType", "spac", "angle", "isEnableBorder" };
    }

    void rowsInTableOrder()
    {
        QFETCH(QByteArray, property);
        QFETCH(QStringList, rows);
        QCOMPARE(rowNames(listed(property)), rows);
    }

    void rowsShowTheRecord()
    {
        holder.rounding.spanAngle = 120;
        holder.font.font.setFamily(QStringLiteral("DejaVu Serif"));
        holder.shx.height = 40;
        holder.fill.angle = 45;

        QtVariantProperty *rounding = listed("roundingParam");
        // The row holds 120 as a double.
        QCOMPARE(rowOf(rounding, "spanAngle")->value(), QVariant(120.0));
        QCOMPARE(rowOf(rounding, "isEnableRounding")->value(), QVariant(false));

        QtVariantProperty *font = listed("fontParam");
        QCOMPARE(rowOf(font, "type")->attributeValue("enumNames").toStringList(),
                 (QStringList{ "singleLine", "doubleLine", "None" }));
        QCOMPARE(rowOf(font, "type")->value(), QVariant(int(FontType::doubleLine)));
        QCOMPARE(rowOf(font, "font")->value().value<QFont>(), holder.font.font);

        QtVariantProperty *shx = listed("shxFont");
        QCOMPARE(rowOf(shx, "zhName")->attributeValue("enumNames").toStringList(),
                 (QStringList{ "bigA.shx", "bigB.shx", "bigC.shx" }));
        // bigB.shx is the second of the three big files, so index 1; regA.shx is the first regular
        // file, index 0.
        QCOMPARE(rowOf(shx, "zhName")->value(), QVariant(1));
        QCOMPARE(rowOf(shx, "enName")->attributeValue("enumNames").toStringList(),
                 (QStringList{ "regA.shx", "regB.shx" }));
        QCOMPARE(rowOf(shx, "enName")->value(), QVariant(0));
        QCOMPARE(rowOf(shx, "height")->value(), QVariant(40.0));

        QtVariantProperty *fill = listed("fillParam");
        QCOMPARE(rowOf(fill, "fillType")->valueText(), QStringLiteral("None"));
        QCOMPARE(rowOf(fill, "angle")->value(), QVariant(45.0));
        QtVariantProperty *spacing = rowOf(fill, "spac");
        // Defaults of the fill row: spacing 2.0, step 0.1 and minimum 0.01.
        QCOMPARE(spacing->value(), QVariant(2.0));
        QCOMPARE(spacing->attributeValue("singleStep"), QVariant(0.1));
        QCOMPARE(spacing->attributeValue("minimum"), QVariant(0.01));
    }

    void shxNamesOutsideTheListsKeepTheRowsIndex()
    {
        holder.shx.zhName = QStringLiteral("bigC.shx");
        holder.shx.enName = QStringLiteral("gone.shx");
        QtVariantProperty *shx = listed("shxFont");
        // bigC.shx is index 2; gone.shx is in no list, so enName keeps the new row's index 0.
        QCOMPARE(rowOf(shx, "zhName")->value(), QVariant(2));
        QCOMPARE(rowOf(shx, "enName")->value(), QVariant(0));

        MkShxFontParam other = holder.shx;
        other.zhName = QStringLiteral("missing.shx");
        other.enName = QStringLiteral("regB.shx");
        // A name in no list leaves zhName at 2, while regB.shx moves enName to index 1.
        MkShxFontPropertySetHelper(&manager).setValue(shx, QVariant::fromValue(other));
        QCOMPARE(rowOf(shx, "zhName")->value(), QVariant(2));
        QCOMPARE(rowOf(shx, "enName")->value(), QVariant(1));
    }

    void shxListsAreReadAnew()
    {
        QVERIFY(writeFile(folder.filePath("font/bigD.shx"), bigFont(3)));
        // Release drops the cached lists so the new bigD file is read; after removing it, a second
        // release lets later tests see three big fonts again.
        MkShxFontManager::release();
        QtVariantProperty *shx = listed("shxFont");
        QCOMPARE(rowOf(shx, "zhName")->attributeValue("enumNames").toStringList().last(), QStringLiteral("bigD.shx"));
        QVERIFY(QFile::remove(folder.filePath("font/bigD.shx")));
        MkShxFontManager::release();
    }

    void fillNamesFollowTheTranslation()
    {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral(":/Translation/MkDrawEngineLib_zh.qm")));
        QCoreApplication::installTranslator(&chinese);
        QtVariantProperty *fill = listed("fillParam");
        QtVariantProperty *font = listed("fontParam");
        QCoreApplication::removeTranslator(&chinese);
        // Fill names built under the translation stay translated after its removal, while the font
        // type names stay untranslated.
        QCOMPARE(rowOf(fill, "fillType")->attributeValue("enumNames").toStringList(),
                 (QStringList{ QString::fromUtf8("线"), QString::fromUtf8("折线"), QString::fromUtf8("无") }));
        QCOMPARE(rowOf(font, "type")->valueText(), QStringLiteral("doubleLine"));
    }

    void aSpacingBelowTheMinimumShowsClamped()
    {
        holder.fill.spac = 0.001;
        QtVariantProperty *fill = listed("fillParam");
        // The row shows the minimum, yet building it wrote nothing back to the record.
        QCOMPARE(rowOf(fill, "spac")->value(), QVariant(0.01));
        QCOMPARE(holder.fill.spac, 0.001);
    }

    void anEditGivesTheWholeRecord_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing to write

        MkRoundingParam rounding;
        rounding.reserved = 7;
        rounding.spanAngle = 120;
        // The default span angle is 90, so 120 differs; the expected record keeps reserved at 7.
        QTest::newRow("span angle, int field kept") << QByteArray("roundingParam") << "spanAngle" << QVariant(120)
                                                    << QVariant::fromValue(rounding);
        // A value equal to the current one gives nothing to write.
        QTest::newRow("the same span angle") << QByteArray("roundingParam") << "spanAngle" << QVariant(90)
                                             << QVariant();
        // Row names are matched case-sensitively.
        QTest::newRow("name in other case") << QByteArray("roundingParam") << "SpanAngle" << QVariant(120)
                                            << QVariant();
        QTest::newRow("no such row") << QByteArray("roundingParam") << "radius" << QVariant(120) << QVariant();

        MkFontParam font;
        font.type = FontType::singleLine;
        // Type index 0 maps to singleLine.
        QTest::newRow("font type index") << QByteArray("fontParam") << "type" << QVariant(0)
                                         << QVariant::fromValue(font);
        font = MkFontParam();
        font.shxFont.zhName = QStringLiteral("bigA.shx");
        // The font helper makes no shxFont row, yet a value under that name still lands in the
        // whole font record.
        QTest::newRow("shx record without a row") << QByteArray("fontParam") << "shxFont"
                                                  << QVariant::fromValue(font.shxFont) << QVariant::fromValue(font);

        MkFillParam fill;
        fill.spac = 0.5;
        QTest::newRow("spacing in millimetres") << QByteArray("fillParam") << "spac" << QVariant(0.5)
                                                << QVariant::fromValue(fill);
        fill = MkFillParam();
        fill.fillType = int(FillType::Line);
        // Fill type index 0 is FillType::Line.
        QTest::newRow("fill type") << QByteArray("fillParam") << "fillType" << QVariant(0)
                                   << QVariant::fromValue(fill);

        MkShxFontParam shx;
        shx.zhName = QStringLiteral("bigC.shx");
        shx.enName = QStringLiteral("regA.shx");
        // Index 2 chooses bigC.shx; enName stays regA.shx from the holder.
        QTest::newRow("big font index") << QByteArray("shxFont") << "zhName" << QVariant(2)
                                        << QVariant::fromValue(shx);
        // Indexes outside 0 to 2 of the three big fonts give nothing.
        QTest::newRow("big font index -1") << QByteArray("shxFont") << "zhName" << QVariant(-1) << QVariant();
        QTest::newRow("big font index past the list") << QByteArray("shxFont") << "zhName" << QVariant(3)
                                                      << QVariant();
        shx.zhName = QStringLiteral("bigB.shx");
        shx.height = 50;
        // A height edit keeps the holder's bigB.shx.
        QTest::newRow("height") << QByteArray("shxFont") << "height" << QVariant(50.0) << QVariant::fromValue(shx);
    }

    void anEditGivesTheWholeRecord()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, row);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant result = helperFor(property)->valueChanged(&holder, metaProperty(property), row, value);
        // Validity first, then the type, so records are compared only when both are the same kind.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(result.userType(), expected.userType());
            QVERIFY(result == expected);
        }
    }

    void choosingAnShxFontBindsTheParserPair()
    {
        MkShxFontPropertySetHelper helper(&manager);
        // Choosing index 2 fetches parsers for both names at the text height of 100.
        const MkShxFontParam chosen = helper.valueChanged(&holder, metaProperty("shxFont"), "zhName", 2)
                                              .value<MkShxFontParam>();
        QCOMPARE(chosen.zhName, QStringLiteral("bigC.shx"));
        QCOMPARE(chosen.parser.bigParser(), MkShxFontManager::getFont("bigC.shx", 100));
        QCOMPARE(chosen.parser.regularParser(), MkShxFontManager::getFont("regA.shx", 100));
        QCOMPARE(chosen.parser.getTextHeight(), 100.0);

        // The holder takes the chosen record, so the height edit starts from it and rebinds the
        // parsers at 60.
        holder.shx = chosen;
        const MkShxFontParam taller = helper.valueChanged(&holder, metaProperty("shxFont"), "height", 60.0)
                                              .value<MkShxFontParam>();
        QCOMPARE(taller.parser.getTextHeight(), 60.0);
    }

    void getValueBuildsARecordFromTheRows()
    {
        holder.rounding.spanAngle = 45;
        holder.fill.angle = 30;
        holder.fill.fillType = int(FillType::ULine);
        MkRoundingParam rounding = MkRoundingParamPropertySetHelper(&manager)
                                           .getValue(listed("roundingParam")).value<MkRoundingParam>();
        QCOMPARE(rounding.spanAngle, 45.0);
        // No row carries reserved, so the rebuilt record has 0 while the holder has 7.
        QCOMPARE(rounding.reserved, 0);
        // Every fill field has a row, so the rebuilt record equals the holder's.
        QVERIFY(MkFillParamPropertySetHelper(&manager).getValue(listed("fillParam")).value<MkFillParam>()
                == holder.fill);

        QtVariantProperty *shx = listed("shxFont");
        MkShxFontPropertySetHelper shxHelper(&manager);
        QCOMPARE(shxHelper.getValue(shx).value<MkShxFontParam>().zhName, QStringLiteral("bigB.shx"));
        // An index the font list does not have leaves the name empty.
        QtVariantProperty *zhName = rowOf(shx, "zhName");
        zhName->setAttribute("enumNames", QStringList{ "a", "b", "c", "d", "e" });
        zhName->setValue(4);
        // Five names on the row do not help: index 4 is past the three big fonts, and the name
        // comes from the font list, not the row's names.
        QVERIFY(shxHelper.getValue(shx).value<MkShxFontParam>().zhName.isEmpty());

        holder.font.type = FontType::singleLine;
        holder.font.wordSpac = 1.5;
        const MkFontParam font = MkFontPropertySetHelper(&manager).getValue(listed("fontParam")).value<MkFontParam>();
        QCOMPARE(font.type, FontType::singleLine);
        QCOMPARE(font.wordSpac, 1.5);
        QCOMPARE(font.font, holder.font.font);
    }

    void setValueWritesOnlyRowsThatDiffer()
    {
        QtVariantProperty *fill = listed("fillParam");
        MkFillParamPropertySetHelper helper(&manager);
        // Counts every row value the manager changes.
        QSignalSpy values(&manager, &QtVariantPropertyManager::valueChanged);
        // A record equal to the rows writes nothing.
        helper.setValue(fill, QVariant::fromValue(holder.fill));
        QCOMPARE(values.count(), 0);

        MkFillParam changed = holder.fill;
        changed.angle = 15;
        // One differing field gives exactly one row write.
        helper.setValue(fill, QVariant::fromValue(changed));
        QCOMPARE(values.count(), 1);
        QCOMPARE(rowOf(fill, "angle")->value(), QVariant(15.0));
        // Writing the same record again adds no signal.
        helper.setValue(fill, QVariant::fromValue(changed));
        QCOMPARE(values.count(), 1);
    }
};

// Creates the application and runs every private slot of the test class in order.
QTEST_MAIN(tst_MkPropertySetHelpers)
#include "tst_MkPropertySetHelpers.moc"
