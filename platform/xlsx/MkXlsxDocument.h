#ifndef MKXLSXDOCUMENT_H
#define MKXLSXDOCUMENT_H

#include "MkXlsxWorksheet.h"

#include <QList>
#include <QStringList>

class QIODevice;

// A workbook (.xlsx) read whole from an open device: its sheets in workbook
// order with the text each cell shows (MkXlsxNumberFormats: numbers, dates
// by their cell's format, formulas by their cached value). Nothing in the
// file is trusted: a damaged zip, a missing part, malformed XML, a part
// larger than maxPartBytes unpacked, parts adding up to more than
// maxWorkbookBytes, or two sheets naming one part leave the document
// unloaded, with a warning. A cell that cannot be read (a shared string
// out of range, a number that is none, a reference outside the sheet)
// stays empty, with one warning per sheet; damaged cell formats show
// numbers plainly.
class MkXlsxDocument
{
public:
    static constexpr qint64 maxPartBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxWorkbookBytes = 4 * maxPartBytes;

    // Reads the workbook from device, which must be open and stay so only
    // during the call.
    explicit MkXlsxDocument(QIODevice *device);

    bool isLoaded() const;
    QString errorString() const;
    QStringList sheetNames() const;
    // Null when the workbook has no sheet of that name.
    const MkXlsxWorksheet *sheet(const QString &name) const;

private:
    bool load(QIODevice *device);

    QList<MkXlsxWorksheet> m_sheets;
    QString m_error;
    bool m_loaded = false;
};

#endif // MKXLSXDOCUMENT_H
