/*
 * Checks that CBarCode turns a text into a string of '1' and '0' modules for the linear
 * symbologies. It also checks that a text a symbology cannot hold gives an empty pattern and an
 * error string, and that PDF417 comes out as rows of codewords. The helper pattern builds a
 * CBarCode, replaces its type and reverse flag through SetCodeInfo, and only then calls
 * CreateBarCode, so the settings are in place before a pattern is asked for. The PDF417 rows are
 * painted into an image and decoded with MkCodeReader to show that they carry the text.
 */
#include "CBarCode.h"
#include "MkCodeReader.h"

#include <QtTest>

namespace {

// Each Code 128 symbol character is 11 modules and the stop is 13, so these strings are compared
// with the first 11 and the last 13 characters of a pattern.
const char *const kStartA = "11010000100";
const char *const kStartB = "11010010000";
const char *const kStartC = "11010011100";
const char *const kStop = "1100011101011";

// Constructs with Code128Auto and overrides the type afterwards, so any symbology can be tested
// through one constructor; reverse defaults to a plain pattern.
std::string pattern(const std::string &text, int type, bool reverse = false)
{
    CBarCode code(text, Code128Auto);
    CodeInfo info;
    info.type = type;
    info.reverse = reverse;
    code.SetCodeInfo(info);
    // An empty string here means the text was refused, and the reason is then in GetErrorString.
    return code.CreateBarCode();
}

// The PDF417 rows drawn as the barcode dialog reads them: each digit of a
// codeword the width of a bar, then of a space, in modules.
QImage drawRows(const std::vector<std::vector<int>> &rows)
{
    // Each codeword is read as decimal digits that alternate bar and space widths. For example,
    // 81111113 gives a bar of 8, a space of 1, a bar of 1, a space of 1, a bar of 1, a space of 1,
    // a bar of 1 and a space of 3, which is 17 modules in all.
    const int module = 3;
    // Each row of codewords is drawn 3 modules high.
    const int rowModules = 3;
    QPainterPath path;
    for (size_t y = 0; y < rows.size(); ++y) {
        int x = 0;
        for (int codeword : rows[y]) {
            const std::string digits = std::to_string(codeword);
            for (size_t i = 0; i < digits.size(); ++i) {
                const int width = digits[i] - '0';
                // Even digit positions are bars; odd ones are spaces, which only move x forward.
                if (i % 2 == 0)
                    path.addRect(x, int(y) * rowModules, width, rowModules);
                x += width;
            }
        }
    }
    // The path is in modules, and render scales it by 3 pixels a module.
    return MkCodeReader::render(path, module, 10 * module);
}

} // namespace

// The pattern builder of the barcode dialog: module patterns, their start
// characters and quiet zone, the texts each symbology refuses, and PDF417
// rows of codewords.
class tst_CBarCode : public QObject
{
    Q_OBJECT

private slots:
    void code128StartsWithItsSubset_data();
    void code128StartsWithItsSubset();
    void refusedTextsGiveNoPatternAndSayWhy_data();
    void refusedTextsGiveNoPatternAndSayWhy();
    void ean13TakesTwelveDigitsOrTheRightCheckDigit();
    void reversedPatternIsInvertedInsideItsQuietZone();
    void pdf417RowsRunFromStartToStopAndDecode();
};

// The columns are the symbology, the text, the 11 modules its start character must match, and the
// total module count.
void tst_CBarCode::code128StartsWithItsSubset_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("modules");

    // Start, one character per symbol (two digits in C), check, stop.
    QTest::newRow("auto, digits in C") << int(Code128Auto) << QByteArray("123456") << QByteArray(kStartC) << 11 * 5 + 13;
    // "Lot" in set B is start, L, o, t and check: 5 characters of 11 modules plus the 13-module
    // stop, so 68 modules. "123456" packs into three digit pairs, which is also 5 characters.
    QTest::newRow("auto, letters in B") << int(Code128Auto) << QByteArray("Lot") << QByteArray(kStartB) << 11 * 5 + 13;
    // The tab is a control character, which set A holds, so start, four characters and check make
    // 6.
    QTest::newRow("A, capitals and a tab") << int(Code128A) << QByteArray("AB\tC") << QByteArray(kStartA) << 11 * 6 + 13;
    QTest::newRow("B, lower case") << int(Code128B) << QByteArray("abc") << QByteArray(kStartB) << 11 * 5 + 13;
    // Forced into B, each digit takes its own character, so four digits need 6 characters where C
    // would need 4.
    QTest::newRow("B, digits stay in B") << int(Code128B) << QByteArray("1234") << QByteArray(kStartB) << 11 * 6 + 13;
    QTest::newRow("C, digit pairs") << int(Code128C) << QByteArray("00991234") << QByteArray(kStartC) << 11 * 6 + 13;
    // The longest text every set takes.
    QTest::newRow("A, 60 characters") << int(Code128A) << QByteArray(60, 'A') << QByteArray(kStartA) << 11 * 62 + 13;
    // 60 characters plus start and check give 62 characters, so 11 * 62 + 13 = 695 modules.
    QTest::newRow("B, 60 characters") << int(Code128B) << QByteArray(60, 'a') << QByteArray(kStartB) << 11 * 62 + 13;
    // 120 digits make 60 pairs, the same 62 characters as 60 letters.
    QTest::newRow("C, 120 digits") << int(Code128C) << QByteArray(120, '1') << QByteArray(kStartC) << 11 * 62 + 13;
    // Lower-case letters make the automatic choice start in B.
    QTest::newRow("auto, 60 characters") << int(Code128Auto) << QByteArray(60, 'a') << QByteArray(kStartB)
                                         << 11 * 62 + 13;
    QTest::newRow("auto, 120 digits") << int(Code128Auto) << QByteArray(120, '1') << QByteArray(kStartC)
                                      << 11 * 62 + 13;
}

void tst_CBarCode::code128StartsWithItsSubset()
{
    QFETCH(int, type);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, start);
    QFETCH(int, modules);

    const std::string modulesOf = pattern(text.toStdString(), type);
    QCOMPARE(int(modulesOf.size()), modules);
    QCOMPARE(QByteArray::fromStdString(modulesOf.substr(0, 11)), start);
    // The stop is the last 13 modules, after the check character.
    QCOMPARE(QByteArray::fromStdString(modulesOf.substr(modulesOf.size() - 13)), QByteArray(kStop));
}

// Every row must give an empty pattern and an error string that contains the reason.
void tst_CBarCode::refusedTextsGiveNoPatternAndSayWhy_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << int(Code128Auto) << QByteArray() << "no text";
    QTest::newRow("128 A, lower case") << int(Code128A) << QByteArray("abc") << "ASCII 0 to 95";
    // Both bytes lie above 127, outside set A.
    QTest::newRow("128 A, beyond ASCII") << int(Code128A) << QByteArray("\xc3\xa9") << "ASCII 0 to 95";
    QTest::newRow("128 B, control character") << int(Code128B) << QByteArray("A\x01") << "ASCII 32 to 127";
    QTest::newRow("128 B, beyond ASCII") << int(Code128B) << QByteArray("\xc3\xa9") << "ASCII 32 to 127";
    // C packs digits in pairs, so an odd count and a non-digit get the same message.
    QTest::newRow("128 C, odd digit count") << int(Code128C) << QByteArray("123") << "even count of digits";
    QTest::newRow("128 C, a letter") << int(Code128C) << QByteArray("12a4") << "even count of digits";
    QTest::newRow("128 auto, beyond Latin-1") << int(Code128Auto) << QByteArray("\xe4\xb8\xad")
                                              << "characters this symbology cannot encode";
    QTest::newRow("EAN-13, 11 digits") << int(Ean13) << QByteArray("12345678901") << "12 digits";
    QTest::newRow("EAN-13, an EAN-8 text") << int(Ean13) << QByteArray("1234567") << "12 digits";
    // Two digits are still refused with the 12-digit message.
    QTest::newRow("EAN-13, an add-on text") << int(Ean13) << QByteArray("12") << "12 digits";
    QTest::newRow("EAN-13, a letter") << int(Ean13) << QByteArray("59012341234X") << "12 digits";
    // For 590123412345, the odd positions add to 5+0+2+4+2+4 = 17 and the even positions to
    // 9+1+3+1+3+5 = 22, times 3 = 66. The sum is 83, so the check digit is 10 - 3 = 7, and a final
    // 0 is refused.
    QTest::newRow("EAN-13, wrong check digit") << int(Ean13) << QByteArray("5901234123450") << "check digit should be 7";
    QTest::newRow("Code 39, asterisk") << int(Code39) << QByteArray("A*B") << "characters this symbology cannot encode";
    // Zint would mark them as capitals.
    QTest::newRow("Code 39, lower case") << int(Code39) << QByteArray("Lot7") << "no lower-case letters";
    // One bound for every set of Code 128: 60 symbol characters.
    QTest::newRow("128 auto, 61 characters") << int(Code128Auto) << QByteArray(61, 'A') << "at most 60";
    // 122 digits are 61 pairs, one over the bound.
    QTest::newRow("128 auto, 122 digits") << int(Code128Auto) << QByteArray(122, '1') << "at most 60";
    QTest::newRow("128 A, 61 characters") << int(Code128A) << QByteArray(61, 'A') << "at most 60";
    // A much longer text gets the same message as one character too many.
    QTest::newRow("128 A, 300 characters") << int(Code128A) << QByteArray(300, 'A') << "at most 60";
    QTest::newRow("128 B, 61 characters") << int(Code128B) << QByteArray(61, 'a') << "at most 60";
    QTest::newRow("128 C, 122 digits") << int(Code128C) << QByteArray(122, '1') << "at most 60";
    // A type value that names no symbology.
    QTest::newRow("unknown symbology") << 8 << QByteArray("123") << "unknown symbology";
    // PDF417 through CreateBarCode is refused; its rows come from Create417Code.
    QTest::newRow("PDF417 has rows, not one pattern") << int(Pdf417) << QByteArray("123") << "row by row";
}

void tst_CBarCode::refusedTextsGiveNoPatternAndSayWhy()
{
    QFETCH(int, type);
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);

    // The constructor's type is replaced by the fetched one before the pattern is built.
    CBarCode code(text.toStdString(), Code128Auto);
    CodeInfo info;
    info.type = type;
    code.SetCodeInfo(info);
    QCOMPARE(QByteArray::fromStdString(code.CreateBarCode()), QByteArray());
    // The error string is printed if the reason is missing from it.
    QVERIFY2(QString::fromStdString(code.GetErrorString()).contains(reason),
             code.GetErrorString().c_str());
}

void tst_CBarCode::ean13TakesTwelveDigitsOrTheRightCheckDigit()
{
    // 12 digits give the 95 modules of EAN-13, with the check digit computed.
    const std::string twelve = pattern("590123412345", Ean13);
    QCOMPARE(int(twelve.size()), 95);
    // The full 13 digits with the right check digit give the same modules as the 12.
    QCOMPARE(pattern("5901234123457", Ean13), twelve);
    // Here the type comes through the constructor, and the human text already carries the computed
    // check digit 7.
    CBarCode code("590123412345", Ean13);
    QCOMPARE(QString::fromStdString(code.GetHumanText()), QStringLiteral("5901234123457"));
}

void tst_CBarCode::reversedPatternIsInvertedInsideItsQuietZone()
{
    const std::string plain = pattern("Z540", Code93);
    std::string inverted = plain;
    // Swaps every module, bar for space.
    for (char &module : inverted)
        module = module == '1' ? '0' : '1';
    // In a reversed pattern the quiet zone on each side is all '1', QuietZone modules wide, around
    // the inverted modules.
    const std::string quiet(size_t(CBarCode::QuietZone), '1');
    QCOMPARE(QByteArray::fromStdString(pattern("Z540", Code93, true)),
             QByteArray::fromStdString(quiet + inverted + quiet));
}

void tst_CBarCode::pdf417RowsRunFromStartToStopAndDecode()
{
    const QByteArray text("Z540 lot 2026-0042, line 3");
    // Create417Code is called on a Code128Auto object, so the rows do not depend on the set type.
    CBarCode code(text.toStdString(), Code128Auto);
    const std::vector<std::vector<int>> rows = code.Create417Code();
    QVERIFY(rows.size() >= 3);
    for (const std::vector<int> &row : rows) {
        // Each row has at least five codewords, start and stop included.
        QVERIFY(row.size() >= 5);
        // Every row begins with the start codeword 81111113, which is 17 modules. It ends with the
        // stop 711311121, whose nine digits add to 18 modules and end on a bar.
        QCOMPARE(row.front(), 81111113);
        QCOMPARE(row.back(), 711311121);
        // All rows have as many codewords as the first.
        QCOMPARE(row.size(), rows.front().size());
        // Every codeword but the stop is 8 digits, four bars and four spaces, adding to 17
        // modules.
        for (size_t i = 0; i + 1 < row.size(); ++i) {
            const std::string digits = std::to_string(row[i]);
            int modules = 0;
            for (char d : digits)
                modules += d - '0';
            QCOMPARE(int(digits.size()), 8);
            QCOMPARE(modules, 17);
        }
    }
    // The drawn rows decode back to the exact bytes of the text.
    QCOMPARE(MkCodeReader::pdf417(drawRows(rows)), text);

    // An empty text gives no rows and an error string.
    CBarCode empty(std::string(), Pdf417);
    QVERIFY(empty.Create417Code().empty());
    QVERIFY(!empty.GetErrorString().empty());
}

QTEST_MAIN(tst_CBarCode)
#include "tst_CBarCode.moc"
