#!/usr/bin/env python3
"""Writes the spreadsheet fixtures of the file-source tests into a folder.

sources.xlsx comes from a real writer (openpyxl): two sheets, a heading row
and ten rows of numbers, texts, Chinese and one empty cell. cells.xlsx, also
from openpyxl, holds one value per row of column B, with the text the
workbook reader gives for it in column A (what a spreadsheet shows, booleans
as true and false): large whole numbers, decimals, dates and times in
several formats, formulas (which openpyxl writes without a cached value),
booleans, and the number formats of lot and serial columns (zero padding,
fixed decimals, thousands, percent, sections, text, dates and times, built-in
ids among them); cells1904.xlsx holds one date in a workbook that counts
dates from 1904. handmade.xlsx is
put together with zipfile and holds what openpyxl does not write: inline
strings, rich-text runs, a phonetic run, a formula string, a boolean,
cells without a reference and _xHHHH_ escapes. Both are written with fixed timestamps so that
the output only changes when the script does.

calc.xlsx is written by a spreadsheet program, LibreOffice Calc (soffice,
which is not among the project's packages: it was installed once with apt to
write the committed file, Calc 7.4 on Debian 12, by --calc). Column B holds
the values of lot and serial columns in the formats they come in (CALC),
saved by Calc from an openpyxl workbook; column A holds, as text, what Calc
shows for each, taken from Calc's own CSV export of the workbook it wrote.

    python3 make_xlsx_fixtures.py <folder>
    python3 make_xlsx_fixtures.py --calc <folder>     # calc.xlsx only
"""
import csv
import datetime
import io
import os
import shutil
import subprocess
import sys
import tempfile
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
    ("0.333333333333333", 1 / 3, None),
    ("2.50", 2.5, "0.00"),
    ("0.0000001", 1e-7, None),
    ("0", 0, None),
    ("2024-05-07", datetime.date(2024, 5, 7), None),
    ("2024-05-07 13:04:05", datetime.datetime(2024, 5, 7, 13, 4, 5), None),
    ("9:30:00", datetime.time(9, 30), None),
    ("2024年5月7日", 45419, 'yyyy"年"m"月"d"日"'),
    ("36:00:00", 1.5, "[h]:mm:ss"),
    ("05-07-24 12:00 PM", 45419.5, "mm-dd-yy h:mm AM/PM"),
    ("1900-01-01", 1, "yyyy-mm-dd"),
    ("45419", 45419, "0"),
    ("", "=B1*2", None),
    ("", "=SUM(B1:B2)", "yyyy-mm-dd"),
    ("true", True, None),
    ("false", False, None),
    ("text", "text", None),
    # The formats of lot and serial columns, built-in ids among them
    # (openpyxl writes 0.00, #,##0, 0%, mm-dd-yy and the like by their id).
    ("007", 7, "000"),
    ("LOT-0042", 42, '"LOT-"0000'),
    ("LOT 007", 7, "\\L\\O\\T 000"),
    ("1,234.50", 1234.5, "#,##0.00"),
    ("-1,234.50", -1234.5, "#,##0.00"),
    ("1,234,568", 1234567.8, "#,##0"),
    ("1,235K", 1234567, '#,##0,"K"'),
    ("2.68", 2.675, "0.00"),
    ("25.00%", 0.25, "0.00%"),
    ("8%", 0.075, "0%"),
    ("(5)", -5, "0;(0)"),
    ("zero", 0, '0;-0;"zero"'),
    ("123", 123, "@"),
    ("A-12", "12", '"A-"@'),
    ("2023/03/15", datetime.date(2023, 3, 15), "yyyy/mm/dd"),
    ("2023/3/15", datetime.date(2023, 3, 15), "mm-dd-yy"),
    ("15-Mar-23", datetime.date(2023, 3, 15), "d-mmm-yy"),
    ("2023-03-15 星期三", datetime.date(2023, 3, 15), "yyyy-mm-dd aaaa"),
    ("13:04:05", datetime.time(13, 4, 5), "hh:mm:ss"),
    ("1:04 PM", datetime.time(13, 4), "h:mm AM/PM"),
    ("下午1时04分", datetime.time(13, 4), '上午/下午h"时"mm"分"'),
    ("12:30:45.5", datetime.time(12, 30, 45, 500000), "hh:mm:ss.0"),
    # General: 15 significant digits, as a spreadsheet keeps, no exponent.
    ("123456789012346000", 123456789012345678, None),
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
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">'
        '<si><t>plain</t></si>'
        '<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space="preserve">text</t></r>'
        '<rPh sb="0" eb="1"><t>phonetic</t></rPh></si>'
        '<si><t>L1_x000D_\nL2 a_x005F_x000D_b_x41_</t></si>'
        '</sst>',
    "xl/worksheets/b.xml":
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        '<row r="1"><c t="inlineStr"><is><t>inline</t></is></c><c t="s"><v>1</v></c><c><v>3</v></c></row>'
        '<row><c t="str"><f>A1</f><v>formula</v></c><c t="b"><v>1</v></c><c r="E2"><v>0.25</v></c></row>'
        '<row r="4"><c r="B4" t="s"><v>0</v></c><c t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c></row>'
        '<row r="5"><c r="A5" t="s"><v>2</v></c></row>'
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


# The values of calc.xlsx and their formats.
CALC = [
    (7, "000"),
    (42, "00000"),
    (42, '"LOT-"0000'),
    (7, "\\L\\O\\T\\-000"),
    (2.675, "0.00"),
    (1.0005, "0.000"),
    (1234567.8, "#,##0"),
    (1234.5, "#,##0.00"),
    (-1234.5, "#,##0.00"),
    (1234567, '#,##0,"K"'),
    (0.075, "0%"),
    (0.25, "0.00%"),
    (-5, "0;(0)"),
    (0, '0;-0;"zero"'),
    ("0012", "@"),
    ("12", '"A-"@'),
    (datetime.date(2023, 3, 15), "yyyy/mm/dd"),
    (datetime.date(2023, 3, 15), "yyyy-mm-dd"),
    (datetime.date(2023, 3, 15), "m/d/yyyy"),
    (datetime.date(2023, 3, 15), "d-mmm-yy"),
    (datetime.date(2023, 3, 15), 'yyyy"年"m"月"d"日"'),
    (datetime.datetime(2023, 3, 15, 13, 4, 5), "yyyy-mm-dd hh:mm"),
    (datetime.time(13, 4, 5), "hh:mm:ss"),
    (datetime.time(13, 4), "h:mm AM/PM"),
    (1.5, "[h]:mm:ss"),
    (datetime.time(12, 30, 45, 500000), "hh:mm:ss.0"),
    (1234.5, "General"),
    ("零件", "General"),
]


def soffice(args, folder):
    subprocess.run(["soffice", "--headless"] + args + ["--outdir", folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)


def calc_book(path, shown):
    import openpyxl

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Calc"
    for row, (value, number_format) in enumerate(CALC, start=1):
        sheet.cell(row=row, column=1, value=shown[row - 1] if shown else "")
        cell = sheet.cell(row=row, column=2, value=value)
        cell.number_format = number_format
    book.save(path)


def shown_by_calc(workbook, work):
    """What Calc shows in each row, from its CSV export (tab-separated)."""
    soffice(["--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,true", workbook], work)
    name = os.path.splitext(os.path.basename(workbook))[0] + ".csv"
    with open(os.path.join(work, name), encoding="utf-8", newline="") as text:
        return [row for row in csv.reader(text, delimiter="\t")]


def write_calc(path):
    with tempfile.TemporaryDirectory() as work:
        saved = os.path.join(work, "saved")
        os.mkdir(saved)
        calc_book(os.path.join(work, "first.xlsx"), None)
        soffice(["--convert-to", "xlsx", os.path.join(work, "first.xlsx")], saved)
        shown = [row[1] for row in shown_by_calc(os.path.join(saved, "first.xlsx"), work)]
        calc_book(os.path.join(work, "calc.xlsx"), shown)
        soffice(["--convert-to", "xlsx", os.path.join(work, "calc.xlsx")], saved)
        final = os.path.join(saved, "calc.xlsx")
        for row in shown_by_calc(final, work):
            if row[0] != row[1]:
                raise SystemExit("Calc shows %r as %r" % (row[0], row[1]))
        shutil.copyfile(final, path)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--calc":
        write_calc(os.path.join(sys.argv[2], "calc.xlsx"))
        return 0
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
