/*
 * Qt Test suite that pins the binary records of the shape parameter types (fill, rounding, SHX
 * font and font parameters) and the widths and values of the shape enums. initTestCase points
 * MkProgramFolder at a temporary directory holding two SHX font files, so that reading an SHX
 * record can bind its parser, and cleanupTestCase clears that path again. Each test writes a value
 * with bytesOf from StreamBytes and reads it back with readBack. It then compares the bytes with a
 * layout built by hand from hex pieces and doubleBytes. Later tests check the equality operators,
 * the QVariant round trip through the registered metatypes, and the status a short stream reports.
 */
#include "MkFillParam.h"
#include "MkFontParam.h"
#include "MkProgramFolder.h"
#include "MkRoundingParam.h"
#include "MkShapeMetaTypes.h"
#include "MkShapeTypes.h"
#include "MkShxFontManager.h"
#include "MkShxFontParam.h"

#include <QtTest>

#include "StreamBytes.h"

using namespace StreamBytes;

namespace {

// Used to build expected layouts field by field; each double adds 8 bytes, which is how the fill
// record reaches 4 + 8 + 8 + 1 = 21 bytes.
QByteArray doubleBytes(double value)
{
    return bytesOf(value);
}

} // namespace

class tst_MkShapeRecords : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the copied fonts stay on disk for every test and go
    // away when the directory is destroyed.
    QTemporaryDir programFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(programFolder.isValid());
        MkProgramFolder::setPath(programFolder.path());
        QDir(programFolder.path()).mkdir(QStringLiteral("font"));
        // Both files are needed: iso3098 serves as the regular (enName) font and kst32b as the big
        // (zhName) font in the SHX tests below.
        for (const char *name : { "iso3098.shx", "kst32b.shx" }) {
            QVERIFY(QFile::copy(QStringLiteral(MK_TESTDATA_DIR "/shx/") + QLatin1String(name),
                                programFolder.filePath(QStringLiteral("font/") + QLatin1String(name))));
        }
        // regFonts must find exactly the two copied files, which shows the font lookup now reads
        // the temporary program folder.
        QCOMPARE(MkShxFontManager::regFonts().size(), size_t(2));
    }

    void cleanupTestCase()
    {
        // Leaves no program folder path pointing at the temporary directory once it is deleted.
        MkProgramFolder::setPath(QString());
    }

    // These numbers are written into records, so changing an enumerator would change what stored
    // bytes mean.
    void enumerationValues()
    {
        QCOMPARE(int(ShapeType::Rect), 0);
        QCOMPARE(int(ShapeType::TDOT), 9);
        QCOMPARE(int(ShapeType::VecGraph), 10);
        QCOMPARE(int(ShapeType::None), 11);
        // ShapeType and FontType are one byte wide, while FillType streams as a four-byte integer.
        QCOMPARE(sizeof(ShapeType), size_t(1));
        QCOMPARE(int(FillType::ULine), 1);
        QCOMPARE(int(FontType::doubleLine), 1);
        QCOMPARE(sizeof(FontType), size_t(1));
        QCOMPARE(bytesOf(FillType::ULine), QByteArray::fromHex("00000001"));
        // The value 2 reads back as FillType::None, which is why a default fill record starts with
        // 00000002.
        QCOMPARE(readBack<FillType>(QByteArray::fromHex("00000002")), FillType::None);
    }

    void fillParamDefaultRecordIs21Bytes()
    {
        const MkFillParam param;
        QCOMPARE(param.fillType, int(FillType::None));
        QCOMPARE(param.spac, 2.0);
        QCOMPARE(param.angle, 0.0);
        QVERIFY(param.isEnableBorder);
        // Layout is the type as 4 bytes, then spac, then angle, then the border flag as one byte.
        const QByteArray expected = QByteArray::fromHex("00000002") + doubleBytes(2.0)
                + doubleBytes(0.0) + QByteArray::fromHex("01");
        QCOMPARE(bytesOf(param), expected);
        QCOMPARE(expected.size(), 21);
    }

    void fillParamRoundTrip()
    {
        MkFillParam param;
        param.fillType = int(FillType::ULine);
        param.spac = 0.05;
        param.angle = -45;
        param.isEnableBorder = false;
        QDataStream::Status status;
        // readBack writes the stream status after reading into the optional pointer, so a clean
        // round trip must report Ok.
        const MkFillParam back = readBack<MkFillParam>(bytesOf(param), &status);
        QCOMPARE(status, QDataStream::Ok);
        QVERIFY(back == param);
        QCOMPARE(back.fillType, param.fillType);
        QCOMPARE(back.spac, param.spac);
        QCOMPARE(back.angle, param.angle);
        QCOMPARE(back.isEnableBorder, false);
    }

    void fillParamComparesDoublesFuzzily_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("equal");
        // Equality holds to twelve significant digits: 2.0 and 2.0 + 1e-14 first differ at the
        // fifteenth digit and compare equal, while 1e-10 reaches the eleventh digit and does not.
        QTest::newRow("within twelve digits") << 2.0 << 2.0 + 1e-14 << true;
        QTest::newRow("differs at the 11th digit") << 2.0 << 2.0 + 1e-10 << false;
        // A zero is not matched by a tiny non-zero value, however small, so zero is not treated as
        // close to everything.
        QTest::newRow("zero equals only zero") << 0.0 << 1e-20 << false;
        QTest::newRow("zero and zero") << 0.0 << 0.0 << true;
    }

    void fillParamComparesDoublesFuzzily()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, equal);
        MkFillParam p1, p2;
        p1.spac = a;
        p2.spac = b;
        QCOMPARE(p1 == p2, equal);
        QCOMPARE(p1 != p2, !equal);
        // Resetting both to defaults makes the angle comparison see only the angle difference, not
        // the spac set above.
        p1 = p2 = MkFillParam();
        p1.angle = a;
        p2.angle = b;
        QCOMPARE(p1 == p2, equal);
    }

    void fillParamComparesTypeAndBorder()
    {
        MkFillParam p1, p2;
        p2.fillType = int(FillType::Line);
        QVERIFY(p1 != p2);
        p2 = MkFillParam();
        p2.isEnableBorder = false;
        QVERIFY(p1 != p2);
    }

    void roundingParamDefaultRecordIs37Bytes()
    {
        const MkRoundingParam param;
        // One flag byte, four doubles (0, 90, 200 and 0 by default) and a 4-byte reserved field
        // give 1 + 32 + 4 = 37 bytes.
        const QByteArray expected = QByteArray::fromHex("00") + doubleBytes(0.0) + doubleBytes(90.0)
                + doubleBytes(200.0) + doubleBytes(0.0) + QByteArray::fromHex("00000000");
        QCOMPARE(bytesOf(param), expected);
        QCOMPARE(expected.size(), 37);
    }

    void roundingParamRoundTripAndExactCompare()
    {
        MkRoundingParam param;
        param.isEnableRounding = true;
        param.startAngle = 15;
        param.spanAngle = 270;
        param.diameter = 42.5;
        param.itemRotate = 30;
        // reserved has no use in these tests but must still survive the round trip unchanged.
        param.reserved = 7;
        const MkRoundingParam back = readBack<MkRoundingParam>(bytesOf(param));
        QVERIFY(back == param);
        QCOMPARE(back.reserved, 7);

        MkRoundingParam nearly = param;
        // 1e-13 on 42.5 lies well inside twelve digits yet compares unequal, so rounding
        // parameters compare exactly, unlike MkFillParam.
        nearly.diameter = 42.5 + 1e-13;
        QVERIFY(nearly != param);
    }

    void shxFontParamRecord()
    {
        MkShxFontParam param;
        QCOMPARE(param.height, 100.0);
        param.zhName = QStringLiteral("kst32b.shx");
        param.enName = QStringLiteral("iso3098.shx");
        param.height = 12.5;
        // The record is the big font name, the regular font name and the height; the parser state
        // is not written.
        QCOMPARE(bytesOf(param), bytesOf(param.zhName) + bytesOf(param.enName) + doubleBytes(12.5));

        MkShxFontParam other = param;
        QVERIFY(other == param);
        other.height = 12.5 + 1e-13;
        QVERIFY(other != param);
    }

    void readingAnShxRecordBindsThePair()
    {
        MkShxFontParam param;
        param.zhName = QStringLiteral("kst32b.shx");
        param.enName = QStringLiteral("iso3098.shx");
        param.height = 20;
        QVERIFY(!param.parser.regularParser());   // writing binds nothing

        // Reading binds the parser from the two stored names, looked up among the fonts placed in
        // the program folder by initTestCase.
        const MkShxFontParam back = readBack<MkShxFontParam>(bytesOf(param));
        QVERIFY(back == param);
        QVERIFY(back.parser.regularParser());
        QVERIFY(back.parser.bigParser());
        // A positive text height shows that reading also hands the stored height to the parser.
        QVERIFY(back.parser.getTextHeight() > 0);
    }

    void shxRecordWithoutBigFontBindsTheRegularFontAlone()
    {
        MkShxFontParam param;
        param.enName = QStringLiteral("iso3098.shx");
        param.height = 30;
        const MkShxFontParam back = readBack<MkShxFontParam>(bytesOf(param));
        QVERIFY(back.parser.regularParser());
        // With an empty big font name only the regular parser is bound, and the record still reads
        // back its fields.
        QVERIFY(!back.parser.bigParser());
        QCOMPARE(back.enName, param.enName);
        QVERIFY(back.zhName.isEmpty());
        QCOMPARE(back.height, 30.0);
    }

    void fontParamRecord()
    {
        MkFontParam param;
        QCOMPARE(param.type, FontType::doubleLine);
        QCOMPARE(param.wordSpac, 0.0);
        QCOMPARE(param.rowSpac, 0.0);
        param.type = FontType::singleLine;
        param.wordSpac = 0.25;
        param.rowSpac = 1.5;
        param.font = QFont(QStringLiteral("DejaVu Sans"), 14);
        param.shxFont.enName = QStringLiteral("iso3098.shx");

        QByteArray font;
        {
            QDataStream stream(&font, QIODevice::WriteOnly);
            // The QFont part is streamed on its own with the version the test relies on bytesOf
            // using, since QFont's stream layout depends on the version.
            stream.setVersion(QDataStream::Qt_5_9);
            stream << param.font;
        }
        const QByteArray bytes = bytesOf(param);
        // Type singleLine is 0 (doubleLine is 1), then word spacing, row spacing, the font, and
        // the nested SHX record last.
        QCOMPARE(bytes, QByteArray::fromHex("00000000") + doubleBytes(0.25) + doubleBytes(1.5)
                 + font + bytesOf(param.shxFont));

        QDataStream::Status status;
        const MkFontParam back = readBack<MkFontParam>(bytes, &status);
        QCOMPARE(status, QDataStream::Ok);
        QVERIFY(back == param);
        MkFontParam other = param;
        // A change to the QFont alone, here bold, is enough to make two font parameters unequal.
        other.font.setBold(true);
        QVERIFY(other != param);
        other = param;
        other.rowSpac = 1.5 + 1e-13;
        QVERIFY(other != param);
    }

    void metaTypesCarryTheRecords()
    {
        // The list round trip below only works if registration also makes these records streamable
        // inside a QVariant.
        MkShapeMetaTypes::registerTypes();
        for (const char *name : { "FillType", "MkFillParam", "MkFontParam", "MkShxFontParam", "MkRoundingParam" })
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

        MkFillParam fill;
        fill.fillType = int(FillType::Line);
        fill.spac = 0.7;
        MkRoundingParam arc;
        arc.diameter = 12;
        const QVariantList values = { QVariant::fromValue(fill), QVariant::fromValue(arc),
                                      QVariant::fromValue(FillType::ULine) };
        // One mixed list holds two records and a bare enum, so each must stream and restore
        // through QVariant.
        const QVariantList back = readBack<QVariantList>(bytesOf(values));
        QCOMPARE(back.size(), 3);
        QVERIFY(back.at(0).value<MkFillParam>() == fill);
        QVERIFY(back.at(1).value<MkRoundingParam>() == arc);
        QCOMPARE(back.at(2).value<FillType>(), FillType::ULine);
    }

    void shortStreamShowsInTheStatus()
    {
        QDataStream::Status status;
        // The four bytes cover only the fill type; reading spac then runs out of data, and the
        // status must show it.
        readBack<MkFillParam>(QByteArray::fromHex("00000001"), &status);
        QCOMPARE(status, QDataStream::ReadPastEnd);
    }
};

QTEST_MAIN(tst_MkShapeRecords)
#include "tst_MkShapeRecords.moc"
