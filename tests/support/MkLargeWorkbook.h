/*
 * Builds a spreadsheet package in memory and zips it at the given path. One loop grows both the
 * shared-string table and the sheet rows, which must stay in step because each lot cell refers to
 * its string by index. The package parts are then written in order as entries of a new zip. The
 * result is false if the archive cannot be created, if any entry fails to open or is written
 * short, or if the zip reports an error when closed.
 */
#ifndef MKLARGEWORKBOOK_H
#define MKLARGEWORKBOOK_H

#include <quazip.h>
#include <quazipfile.h>

#include <QByteArray>
#include <QString>

// Writes a workbook of one sheet "Lots" as a spreadsheet program would: a
// heading row and rows lots, each a lot ("LOT-000001", a shared string), a
// serial in the format 000000 and a date in yyyy/mm/dd. 100,000 rows take
// about 2 MB.
//     MkLargeWorkbook::write(path, 100000);   // row 2: LOT-000001, 000001, 2023/03/15
class MkLargeWorkbook
{
public:
    static bool write(const QString &path, int lots)
    {
        QByteArray strings;
        // Row 1's cells refer to shared strings 0 to 2, the three headings appended just below. A
        // t="s" cell holds a position in the sst order, not text.
        QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                          "<c r=\"C1\" t=\"s\"><v>2</v></c></row>";
        strings += "<si><t>Lot</t></si><si><t>Serial</t></si><si><t>Date</t></si>";
        for (int i = 1; i <= lots; ++i) {
            // Row 1 is the heading, so lot i goes in row i+1; for example, i=1 gives row 2.
            const QByteArray row = QByteArray::number(i + 1);
            // Lot i's string follows the three headings and the i-1 earlier lots, so its index is
            // i+2. The A cell below must use that same number: index 3 for i=1.
            strings += "<si><t>LOT-" + QByteArray::number(i).rightJustified(6, '0') + "</t></si>";
            // s="1" and s="2" index cellXfs in styles.xml, whose entries map to numFmt 164 and
            // 165. The C values cycle through 365 day numbers from 45000.
            rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"s\"><v>" + QByteArray::number(i + 2)
                    + "</v></c><c r=\"B" + row + "\" s=\"1\"><v>" + QByteArray::number(i) + "</v></c><c r=\"C" + row
                    + "\" s=\"2\"><v>" + QByteArray::number(45000 + i % 365) + "</v></c></row>";
        }
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
        const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QByteArray relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
        // The sheet's r:id="rId1" in workbook.xml must name the worksheet relationship in
        // workbook.xml.rels.
        const QList<QPair<QString, QByteArray>> parts = {
            {"[Content_Types].xml",
             head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
            {"_rels/.rels", head + "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"rId1\" Type=\""
                                + relations + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {"xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relations
                                    + "\"><sheets><sheet name=\"Lots\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             head + "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"rId1\" Type=\"" + relations
                 + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + relations
                 + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" + relations
                 + "/styles\" Target=\"styles.xml\"/></Relationships>"},
            {"xl/styles.xml", head + "<styleSheet xmlns=\"" + main + "\"><numFmts count=\"2\">"
                                  "<numFmt numFmtId=\"164\" formatCode=\"000000\"/>"
                                  "<numFmt numFmtId=\"165\" formatCode=\"yyyy/mm/dd\"/></numFmts>"
                                  "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                                  "</cellXfs></styleSheet>"},
            {"xl/sharedStrings.xml", head + "<sst xmlns=\"" + main + "\">" + strings + "</sst>"},
            {"xl/worksheets/sheet1.xml", head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + rows
                                             + "</sheetData></worksheet>"},
        };
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        for (const auto &part : parts) {
            QuaZipFile file(&zip);
            // A failed open or a short write returns false at once, with the archive left
            // unclosed.
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first)) || file.write(part.second) != part.second.size())
                return false;
            file.close();
        }
        zip.close();
        // Closing writes the zip's directory, and the zip error code (0 when none) is the last
        // check.
        return zip.getZipError() == 0;
    }
};

#endif // MKLARGEWORKBOOK_H
