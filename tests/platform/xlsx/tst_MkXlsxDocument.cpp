/*
 * Tests the workbook reader on spreadsheet fixtures from disk and on packages rebuilt in memory.
 * partsOf unzips a fixture into a map of part name to bytes, a test edits one part by byte
 * replacement, packageOf zips the map again and documentOf reads the result, so each damaged case
 * differs from a workbook that loads by a single edit. Row-driven slots compare each cell's text
 * with a neighbouring column that holds the expected text, and one slot drives the number format
 * class directly on single values. Warnings the reader must log are declared with ignoreMessage
 * before the document is built; a declared warning that never comes fails the test.
 */
#include "MkXlsxDocument.h"
#include "MkXlsxNumberFormat.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QtTest>

// The workbook reader on the spreadsheet fixtures of the file-source tests
// and on packages put together here.
namespace {
// MK_SOURCE_DIR has to be a string literal for this to compile, since it is pasted beside the
// literal. The path ends in a slash so file names are appended directly.
const QString kFixtures = QStringLiteral(MK_SOURCE_DIR "/tests/markdata/data/");

using Parts = QMap<QString, QByteArray>;

// Returns each entry of the zip at path as raw bytes. A file that cannot be opened gives an empty
// map, and an entry that fails to open is left out, so callers check for the parts they need.
Parts partsOf(const QString &path)
{
    Parts parts;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    // goToFirstFile and goToNextFile return false once no entry is left, which ends the loop; an
    // empty archive never enters it.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            parts.insert(zip.getCurrentFileName(), file.readAll());
    }
    return parts;
}

// Zips the parts into memory in key order and returns the archive's bytes.
QByteArray packageOf(const Parts &parts)
{
    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        zip.open(QuaZip::mdCreate);
        for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
            QuaZipFile file(&zip);
            // Each entry is named by its map key, so a key removed from the map becomes a part
            // missing from the package.
            file.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()));
            file.write(it.value());
            file.close();
        }
        // Closing writes the archive's central directory, and the inner scope ends the QuaZip
        // before buffer.data() is read, so the returned bytes hold a complete archive.
        zip.close();
    }
    return buffer.data();
}

// The bytes are taken by value so the buffer reads a copy that lives through construction. The
// buffer is gone once this returns, and the tests go on using the document, relying on the
// constructor having read all it needs.
MkXlsxDocument documentOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return MkXlsxDocument(&buffer);
}

// The part behind sheet "Second" in handmade.xlsx; tests edit or remove it to damage that one
// sheet.
const char *const kSheetB = "xl/worksheets/b.xml";
} // namespace

class tst_MkXlsxDocument : public QObject
{
    Q_OBJECT

private slots:
    void sheetsComeInWorkbookOrderWithTheirCells()
    {
        QFile file(kFixtures + QStringLiteral("handmade.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&file);
        QVERIFY(document.isLoaded());
        // The workbook lists "Second" before "First", so the names follow workbook order rather
        // than sorted order. A name not in the workbook gives a null sheet.
        QCOMPARE(document.sheetNames(), QStringList({"Second", "First"}));
        QVERIFY(!document.sheet(QStringLiteral("Third")));

        const MkXlsxWorksheet *sheet = document.sheet(QStringLiteral("Second"));
        QVERIFY(sheet);
        // Rows and columns count from 1 and text takes the row first, so text(2, 5) is cell E2.
        // Here the used range reaches E5.
        QCOMPARE(sheet->lastRow(), 5);
        QCOMPARE(sheet->lastColumn(), 5);
        QCOMPARE(sheet->text(1, 1), QStringLiteral("inline"));
        QCOMPARE(sheet->text(1, 2), QStringLiteral("rich text")); // runs joined, phonetic left out
        QCOMPARE(sheet->text(1, 3), QStringLiteral("3"));
        QCOMPARE(sheet->text(2, 1), QStringLiteral("formula"));
        QCOMPARE(sheet->text(2, 2), QStringLiteral("true"));
        QCOMPARE(sheet->text(2, 5), QStringLiteral("0.25"));
        QCOMPARE(sheet->text(4, 2), QStringLiteral("plain"));
        QCOMPARE(sheet->text(4, 3), QStringLiteral("ab")); // follows B4
        // Escapes decoded, a line end as the break a spreadsheet shows.
        QCOMPARE(sheet->text(5, 1), QStringLiteral("L1\nL2 a_x000D_b_x41_"));
        // Row 3 has no cell in column A, and a missing cell reads as an empty string rather than
        // failing.
        QVERIFY(!sheet->hasCell(3, 1));
        QCOMPARE(sheet->text(3, 1), QString());
        QCOMPARE(document.sheet(QStringLiteral("First"))->text(1, 1), QStringLiteral("first"));
    }

    // A workbook saved by another program: 11 rows in four columns, a non-ASCII string read as
    // UTF-8, and a gap at D6 that hasCell reports.
    void workbookFromARealWriterReads()
    {
        QFile file(kFixtures + QStringLiteral("sources.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&file);
        QVERIFY(document.isLoaded());
        QCOMPARE(document.sheetNames(), QStringList({"Parts", "Lots"}));
        const MkXlsxWorksheet *parts = document.sheet(QStringLiteral("Parts"));
        QCOMPARE(parts->lastRow(), 11);
        QCOMPARE(parts->lastColumn(), 4);
        QCOMPARE(parts->text(2, 3), QStringLiteral("0.1"));
        QCOMPARE(parts->text(11, 1), QStringLiteral("S010"));
        QCOMPARE(parts->text(2, 4), QString::fromUtf8("零件1"));
        QVERIFY(!parts->hasCell(6, 4));
    }

    // cells.xlsx (from openpyxl) and calc.xlsx (saved by LibreOffice Calc)
    // hold, in each row, a value in column B and its text in column A:
    // numbers, dates and text as a spreadsheet shows them by their cell
    // formats (built-in and the workbook's own), formulas without a cached
    // value (as openpyxl writes them), booleans as true and false.
    void cellsReadAsASpreadsheetShowsThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<int>("rows");
        QTest::newRow("openpyxl") << "cells.xlsx" << "Cells" << 45;
        QTest::newRow("LibreOffice Calc") << "calc.xlsx" << "Calc" << 28;
    }

    // Each row of the named sheet holds a value in column B and its expected text in column A.
    void cellsReadAsASpreadsheetShowsThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheetName);
        QFETCH(int, rows);
        QFile workbook(kFixtures + file);
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&workbook);
        QVERIFY(document.isLoaded());
        const MkXlsxWorksheet *cells = document.sheet(sheetName);
        QVERIFY(cells);
        // lastRow must equal the given count, so a sheet that is read short cannot pass by
        // comparing fewer rows.
        QCOMPARE(cells->lastRow(), rows);
        for (int row = 1; row <= cells->lastRow(); ++row)
            QCOMPARE(cells->text(row, 2), cells->text(row, 1));
    }

    // Row 18 of cells.xlsx holds a formula with no cached value, yet it still counts as a cell in
    // the used range. The second workbook's row 1 compares a date in B with its expected text in A
    // under that workbook's date system.
    void formulasAndDatesFrom1904()
    {
        QFile file(kFixtures + QStringLiteral("cells.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MkXlsxDocument document(&file);
        QVERIFY(document.sheet(QStringLiteral("Cells"))->hasCell(18, 2)); // the formula is in the used range

        QFile mac(kFixtures + QStringLiteral("cells1904.xlsx"));
        QVERIFY(mac.open(QIODevice::ReadOnly));
        const MkXlsxDocument macDocument(&mac);
        const MkXlsxWorksheet *dates = macDocument.sheet(QStringLiteral("Mac"));
        QVERIFY(dates);
        QCOMPARE(dates->text(1, 2), dates->text(1, 1));
    }

    // A cell that cannot be read is empty, with one warning for its sheet,
    // and so is a formula without a cached value (no warning); the rest of
    // the workbook reads.
    void cellsWithoutAValueAreEmpty_data()
    {
        // from is the exact byte run found in sheet B and to is its replacement. row and column
        // name the cell that must then read empty, and unreadable says whether a warning is
        // expected.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("unreadable");
        // Index 7 lies past the workbook's shared strings, while the original index 0 is valid.
        QTest::newRow("shared string out of range") << QByteArray("<c r=\"B4\" t=\"s\"><v>0</v>")
                                                    << QByteArray("<c r=\"B4\" t=\"s\"><v>7</v>") << 4 << 2 << true;
        // A comma as the decimal mark does not parse as a number.
        QTest::newRow("number that is none")
            << QByteArray("<c r=\"E2\"><v>0.25</v>") << QByteArray("<c r=\"E2\"><v>1,5</v>") << 2 << 5 << true;
        // XFE is one column past XFD, the last column a sheet can have.
        QTest::newRow("cell beyond the last column")
            << QByteArray("r=\"E2\"") << QByteArray("r=\"XFE2\"") << 2 << 5 << true;
        QTest::newRow("formula with an empty cached value") << QByteArray("<c r=\"E2\"><v>0.25</v>")
                                                            << QByteArray("<c r=\"E2\"><f>A1</f><v></v>") << 2 << 5
                                                            << false;
    }

    void cellsWithoutAValueAreEmpty()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, unreadable);
        Parts parts = partsOf(kFixtures + QStringLiteral("handmade.xlsx"));
        // parts[kSheetB] would insert an empty part if the name were missing, and this check would
        // then fail instead of the edit being silently lost.
        QVERIFY(parts[kSheetB].contains(from));
        parts[kSheetB].replace(from, to);
        // Only the unreadable cases expect the single warning for sheet "Second"; the formula row
        // expects none.
        if (unreadable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sheet \"Second\": 1 cells unreadable"));
        const MkXlsxDocument document = documentOf(packageOf(parts));
        QVERIFY(document.isLoaded());
        const MkXlsxWorksheet *sheet = document.sheet(QStringLiteral("Second"));
        QCOMPARE(sheet->text(row, column), QString());
        // A1 and C4 of the same damaged sheet still read, so one bad cell does not stop the rest
        // of the sheet.
        QCOMPARE(sheet->text(1, 1), QStringLiteral("inline"));
        QCOMPARE(sheet->text(4, 3), QStringLiteral("ab"));
    }

    // Cutting 20 bytes off the end of styles.xml leaves malformed XML. The reader warns that cell
    // formats were not read, still loads the workbook, and shows the values in column B as bare
    // numbers.
    void damagedCellFormatsShowNumbersPlainly()
    {
        Parts parts = partsOf(kFixtures + QStringLiteral("cells.xlsx"));
        QVERIFY(parts.contains("xl/styles.xml"));
        parts["xl/styles.xml"].chop(20);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cell formats not read"));
        const MkXlsxDocument document = documentOf(packageOf(parts));
        QVERIFY(document.isLoaded());
        const MkXlsxWorksheet *cells = document.sheet(QStringLiteral("Cells"));
        QCOMPARE(cells->text(1, 2), QStringLiteral("1000000"));
        QCOMPARE(cells->text(10, 2), QStringLiteral("45419"));
    }

    // Formats the reader does not follow show their numbers as before,
    // with one warning for the sheet.
    void unknownFormatsShowNumbersPlainly_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("exponent") << "0.00E+00";
        QTest::newRow("fraction") << "# ?/?";
        QTest::newRow("condition") << "[>=100]0;0";
        QTest::newRow("Chinese numerals") << "[DBNum1]0";
    }

    void unknownFormatsShowNumbersPlainly()
    {
        QFETCH(QString, code);
        // Row 23 of column B uses the workbook's own format "000". Replacing that code with one
        // the reader does not follow must leave 7 shown bare, with one warning naming the first
        // such cell.
        Parts parts = partsOf(kFixtures + QStringLiteral("cells.xlsx"));
        QByteArray &styles = parts["xl/styles.xml"];
        QVERIFY(styles.contains("formatCode=\"000\""));
        // The code is HTML-escaped so that characters such as the > in the condition code keep
        // styles.xml well-formed.
        styles.replace("formatCode=\"000\"", "formatCode=\"" + code.toHtmlEscaped().toUtf8() + "\"");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sheet \"Cells\": 1 cells in number formats not "
                                                              "followed, shown plainly; first: row 23, column 2"));
        const MkXlsxDocument document = documentOf(packageOf(parts));
        const MkXlsxWorksheet *cells = document.sheet(QStringLiteral("Cells"));
        QVERIFY(cells);
        QCOMPARE(cells->text(23, 2), QStringLiteral("7"));
        // Row 24 does not use the replaced format, so its text is unchanged.
        QCOMPARE(cells->text(24, 2), QStringLiteral("LOT-0042"));
    }

    // How a code shows a number, where a workbook's cells would not tell.
    void numberFormatsShowAsASpreadsheetDoes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero padding") << "00000" << 42.0 << "00042";
        // -2.5 goes to -3, away from zero, where rounding half to even would give -2.
        QTest::newRow("rounds half away from zero") << "0" << -2.5 << "-3";
        // As a double, 0.15 lies slightly below 0.15 and would round to 0.1; rounding at 15
        // significant digits first gives 0.2.
        QTest::newRow("from 15 digits") << "0.0" << 0.15 << "0.2";
        QTest::newRow("optional decimals") << "0.0#" << 1.5 << "1.5";
        // Each ? leaves a space where a zero would be dropped, so 1.5 gains a trailing blank.
        QTest::newRow("blank-padded decimals") << "0.0?" << 1.5 << "1.5 ";
        QTest::newRow("no whole digits") << "#.00" << 0.5 << ".50";
        // The digit places fill from the right across the literal dash: 12345 pads to 012345 and
        // splits 012-345.
        QTest::newRow("digits among literals") << "000-000" << 12345.0 << "012-345";
        // Each trailing comma divides by 1000: 2500000 / 1000 / 1000 = 2.5.
        QTest::newRow("millions") << "0.0,," << 2500000.0 << "2.5";
        QTest::newRow("large grouped") << "#,##0" << 123456789012.0 << "123,456,789,012";
        QTest::newRow("negative rounding to zero") << "0.0" << -0.01 << "0.0";
        QTest::newRow("negative section") << "0.00;[Red]-0.00" << -1.5 << "-1.50";
        QTest::newRow("currency and locale") << "[$\u00a5-804]#,##0.00" << 1234.5 << "\u00a51,234.50";
        // _( and _) each leave one space. The * fill adds nothing because no width is given, which
        // yields " 1,234 ".
        QTest::newRow("padding and fill") << "_(* #,##0_)" << 1234.0 << " 1,234 ";
        QTest::newRow("general among text") << "\"No. \"General" << 7.25 << "No. 7.25";
        // Three semicolons give empty positive, negative and zero sections, so the value is
        // hidden.
        QTest::newRow("hidden") << ";;;" << 5.0 << "";
        // 1.5 / 24 of a day is 90 minutes, and the brackets let the minutes run past 59.
        QTest::newRow("elapsed minutes") << "[mm]:ss" << 1.5 / 24 << "90:00";
        // Serial 45000 is 2023-03-15, and the fraction 0.75 of a day is 18:00.
        QTest::newRow("date and time") << "yyyy-mm-dd hh:mm" << 45000.75 << "2023-03-15 18:00";
        QTest::newRow("months and days by name") << "dddd, mmmm d" << 45000.0 << "Wednesday, March 15";
        // 1.2346 seconds, as a fraction of a day, shows as 01.235 at thousandths.
        QTest::newRow("thousandths") << "ss.000" << 1.2346 / 86400 << "01.235";
        QTest::newRow("minutes, not months") << "h:mm" << 0.5 << "12:00";
        // An m after yyyy with no hour beside it is a month, while in the row above an m after h
        // is minutes.
        QTest::newRow("months, not minutes") << "yyyy-m" << 45000.0 << "2023-3";
        // Serials before March 1900 come before the 1900 leap day that spreadsheets count, so 59
        // maps straight to 28 February.
        QTest::newRow("before March 1900") << "yyyy-mm-dd" << 59.0 << "1900-02-28";
        // A negative serial is no date and shows as the bare number.
        QTest::newRow("negative date") << "yyyy-mm-dd" << -1.0 << "-1";
        QTest::newRow("twelve at noon") << "h AM/PM" << 0.5 << "12 PM";
        QTest::newRow("morning, in short") << "h a/p" << 0.25 << "6 a";
    }

    void numberFormatsShowAsASpreadsheetDoes()
    {
        QFETCH(QString, code);
        QFETCH(double, value);
        QFETCH(QString, shown);
        // The format is built from its code with no workbook. Each code must be known, so an
        // unsupported code fails here rather than falling back to plain digits.
        const MkXlsxNumberFormat format(code);
        QVERIFY(format.isKnown());
        QCOMPARE(format.number(value, false), shown);
    }

    void damagedWorkbooksAreNotOpened_data()
    {
        QTest::addColumn<QByteArray>("package");
        // The untouched package is first checked to load after rezipping, so each failing row
        // below is caused by its one edit.
        const Parts good = partsOf(kFixtures + QStringLiteral("handmade.xlsx"));
        QVERIFY(good.contains(kSheetB));
        QVERIFY(documentOf(packageOf(good)).isLoaded());

        // Starts with a zip local-header signature but holds no archive after it.
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 and nothing else");
        QByteArray truncated = packageOf(good);
        // Cutting 40 bytes removes the archive's end record, which the zip cannot be opened
        // without.
        truncated.chop(40);
        QTest::newRow("zip cut short") << truncated;
        Parts missing = good;
        missing.remove(QStringLiteral("xl/workbook.xml"));
        QTest::newRow("workbook part missing") << packageOf(missing);
        Parts noSheet = good;
        noSheet.remove(kSheetB);
        QTest::newRow("sheet part missing") << packageOf(noSheet);
        Parts malformed = good;
        malformed[kSheetB].chop(30);
        QTest::newRow("malformed XML") << packageOf(malformed);
        Parts huge = good;
        // A part one byte over maxPartBytes, made of spaces.
        huge[kSheetB] = QByteArray(int(MkXlsxDocument::maxPartBytes) + 1, ' ');
        QTest::newRow("part larger than the limit") << packageOf(huge);
        Parts repeated = good;
        QByteArray sheets;
        // Five sheets, S0 to S4, all point at relationship rId2, so one part is named by every
        // sheet.
        for (int i = 0; i < 5; ++i)
            sheets += QStringLiteral("<sheet name=\"S%1\" sheetId=\"%1\" r:id=\"rId2\"/>").arg(i).toUtf8();
        QString workbook = QString::fromUtf8(repeated["xl/workbook.xml"]);
        workbook.replace(QRegularExpression("<sheets>.*</sheets>"), "<sheets>" + QString::fromUtf8(sheets) + "</sheets>");
        repeated["xl/workbook.xml"] = workbook.toUtf8();
        QTest::newRow("one part named by many sheets") << packageOf(repeated);
    }

    // Each damaged package logs "workbook not opened" once, does not load, and leaves a non-empty
    // error string and no sheet names.
    void damagedWorkbooksAreNotOpened()
    {
        QFETCH(QByteArray, package);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("workbook not opened"));
        const MkXlsxDocument document = documentOf(package);
        QVERIFY(!document.isLoaded());
        QVERIFY(!document.errorString().isEmpty());
        QVERIFY(document.sheetNames().isEmpty());
    }
};

// A core application is enough, since nothing here draws.
QTEST_GUILESS_MAIN(tst_MkXlsxDocument)
#include "tst_MkXlsxDocument.moc"
