#ifndef MKXLSXDOCUMENT_H
#define MKXLSXDOCUMENT_H

#include "MkXlsxWorksheet.h"

#include <QList>
#include <QStringList>

class QIODevice;

// A workbook (.xlsx) read whole from an open device: its sheets in workbook
// order with their cell values. Nothing in the file is trusted: a damaged
// zip, a missing part, malformed XML, a shared string index out of range, a
// part larger than maxPartBytes unpacked, parts adding up to more than
// maxWorkbookBytes, or two sheets naming one part leave the document
// unloaded, with a warning.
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
