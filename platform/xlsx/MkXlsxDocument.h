#ifndef MKXLSXDOCUMENT_H
#define MKXLSXDOCUMENT_H

#include "MkXlsxWorksheet.h"

#include <QList>
#include <QStringList>

#include <functional>

class QIODevice;

// A workbook (.xlsx) read whole from an open device: its sheets in workbook
// order with the text each cell shows (MkXlsxNumberFormats: numbers, dates
// and text by their cell's format, formulas by their cached value, _xHHHH_
// escapes decoded). It may be read in a thread of its own and used in
// another once made. Nothing in the file is trusted: a damaged zip, a
// missing part, malformed XML, a part larger than maxPartBytes unpacked,
// parts adding up to more than maxWorkbookBytes, or two sheets naming one
// part leave the document unloaded, with a warning. A cell that cannot be read (a shared string
// out of range, a number that is none, a reference outside the sheet)
// stays empty, with one warning per sheet; damaged cell formats show
// numbers plainly.
class MkXlsxDocument
{
public:
    static constexpr qint64 maxPartBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxWorkbookBytes = 4 * maxPartBytes;

    // Told how far the reading is, 0 to 99, as it goes (often, in the
    // reading thread); false stops it, and the document is not loaded.
    // Read with one, the document logs nothing: it keeps its warnings for
    // the caller (warnings()).
    using Progress = std::function<bool(int percent)>;

    // Reads the workbook from device, which must be open and stay so only
    // during the call.
    explicit MkXlsxDocument(QIODevice *device, const Progress &progress = Progress());

    bool isLoaded() const;
    // Whether the progress stopped the reading.
    bool wasStopped() const;
    // What it would have logged, when read with a progress.
    QStringList warnings() const;
    QString errorString() const;
    QStringList sheetNames() const;
    // Null when the workbook has no sheet of that name.
    const MkXlsxWorksheet *sheet(const QString &name) const;

private:
    bool load(QIODevice *device, const Progress &progress);

    QList<MkXlsxWorksheet> m_sheets;
    QString m_error;
    bool m_loaded = false;
    bool m_stopped = false;
    QStringList m_warnings;
};

#endif // MKXLSXDOCUMENT_H
