#!/usr/bin/env python3
"""Writes the spreadsheet fixtures of the file-source tests into a folder.

sources.xlsx comes from a real writer (openpyxl): two sheets, a heading row
and ten rows of numbers, texts, Chinese and one empty cell. cells.xlsx, also
from openpyxl, holds one value per row of column B, with the text the
workbook reader gives for it in column A (what a spreadsheet shows, booleans
as true and false): large whole numbers, decimals, dates and times in
several formats, formulas (which openpyxl writes without a cached value) and
booleans; cells1904.xlsx holds one date in a workbook that counts dates
from 1904. handmade.xlsx is
put together with zipfile and holds what openpyxl does not write: inline
strings, rich-text runs, a phonetic run, a formula string, a boolean and
cells without a reference. Both are written with fixed timestamps so that
the output only changes when the script does.

    python3 make_xlsx_fixtures.py <folder>
"""
import datetime
import io
import os
import sys
import zipfile

FIXED = datetime.datetime(2024, 1, 1)


def repack(data, path):
    """Rewrites a package with every entry dated FIXED, in name order."""
    with zipfile.ZipFile(io.BytesIO(data)) as source, \
            zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for name in sorted(source.namelist()):
            info = zipfile.ZipInfo(name, FIXED.timetuple()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, source.read(name))


def new_book():
    import openpyxl

    book = openpyxl.Workbook()
    book.properties.created = FIXED
    book.properties.modified = FIXED
    return book


def save_book(book, path):
    buffer = io.BytesIO()
    book.save(buffer)
    repack(buffer.getvalue(), path)


def write_sources(path):
    book = new_book()
    parts = book.active
    parts.title = "Parts"
    parts.append(["Serial", "Count", "Ratio", "Name"])
    for i in range(1, 11):
        name = None if i == 5 else "零件%d" % i
        parts.append(["S%03d" % i, i, i / 10, name])
    lots = book.create_sheet("Lots")
    lots.append(["Lot", "Line"])
    lots.append(["L-A", "一号线"])
    lots.append(["L-B", "二号线"])
    save_book(book, path)


# What each value of cells.xlsx reads as, its number format (None: General).
CELLS = [
    ("1000000", 1000000, None),
    ("20000000", 20000000, None),
    ("123456789012", 123456789012, None),
    ("-42", -42, None),
    ("0.1", 0.1, None),
    ("0.3333333333333333", 1 / 3, None),
    ("2.5", 2.5, "0.00"),
    ("0.0000001", 1e-7, None),
    ("0", 0, None),
    ("2024-05-07", datetime.date(2024, 5, 7), None),
    ("2024-05-07 13:04:05", datetime.datetime(2024, 5, 7, 13, 4, 5), None),
    ("09:30:00", datetime.time(9, 30), None),
    ("2024-05-07", 45419, 'yyyy"年"m"月"d"日"'),
    ("36:00:00", 1.5, "[h]:mm:ss"),
    ("2024-05-07 12:00:00", 45419.5, "mm-dd-yy h:mm AM/PM"),
    ("1900-01-01", 1, "yyyy-mm-dd"),
    ("45419", 45419, "0"),
    ("", "=B1*2", None),
    ("", "=SUM(B1:B2)", "yyyy-mm-dd"),
    ("true", True, None),
    ("false", False, None),
    ("text", "text", None),
]


def write_cells(path):
    from openpyxl.utils.datetime import CALENDAR_MAC_1904

    book = new_book()
    sheet = book.active
    sheet.title = "Cells"
    for row, (shown, value, number_format) in enumerate(CELLS, start=1):
        sheet.cell(row=row, column=1, value=shown)
        cell = sheet.cell(row=row, column=2, value=value)
        if number_format:
            cell.number_format = number_format
    save_book(book, path)

    mac = new_book()
    mac.epoch = CALENDAR_MAC_1904
    mac.active.title = "Mac"
    mac.active.append(["2024-05-07", datetime.date(2024, 5, 7)])
    save_book(mac, path.replace("cells.xlsx", "cells1904.xlsx"))


HANDMADE = {
    "[Content_Types].xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '</Types>',
    "_rels/.rels":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>',
    "xl/workbook.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Second" sheetId="2" r:id="rId2"/>'
        '<sheet name="First" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/worksheet" Target="worksheets/a.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/worksheet" Target="/xl/worksheets/b.xml"/>'
        '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/sharedStrings" Target="sharedStrings.xml"/>'
        '</Relationships>',
    "xl/sharedStrings.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">'
        '<si><t>plain</t></si>'
        '<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text</t></r>'
        '<rPh sb="0" eb="1"><t>phonetic</t></rPh></si>'
        '</sst>',
    "xl/worksheets/b.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c t="inlineStr"><is><t>inline</t></is></c><c t="s"><v>1</v></c><c><v>3</v></c></row>'
        '<row><c t="str"><f>A1</f><v>formula</v></c><c t="b"><v>1</v></c><c r="E2"><v>0.25</v></c></row>'
        '<row r="4"><c r="B4" t="s"><v>0</v></c><c t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c></row>'
        '</sheetData></worksheet>',
    "xl/worksheets/a.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c></row>'
        '</sheetData></worksheet>',
}


def write_handmade(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in sorted(HANDMADE):
            info = zipfile.ZipInfo(name, FIXED.timetuple()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(info, HANDMADE[name].encode("utf-8"))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    write_sources(os.path.join(folder, "sources.xlsx"))
    write_cells(os.path.join(folder, "cells.xlsx"))
    write_handmade(os.path.join(folder, "handmade.xlsx"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
