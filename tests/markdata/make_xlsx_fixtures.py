#!/usr/bin/env python3
"""Writes the spreadsheet fixtures of the file-source tests into a folder.

sources.xlsx comes from a real writer (openpyxl): two sheets, a heading row
and ten rows of numbers, texts, Chinese and one empty cell. handmade.xlsx is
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


def write_sources(path):
    import openpyxl

    book = openpyxl.Workbook()
    book.properties.created = FIXED
    book.properties.modified = FIXED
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
    buffer = io.BytesIO()
    book.save(buffer)
    repack(buffer.getvalue(), path)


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
    write_handmade(os.path.join(folder, "handmade.xlsx"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
