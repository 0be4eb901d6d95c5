// Reads the input, after its first byte, as a workbook: a package as it
// stands (first byte even) or, odd, parts (MkXlsxParts.h) the target packs.
// A workbook either loads or names its error; a loaded one lists sheets that
// all open, with used ranges within a spreadsheet's rows and columns and
// cells only within them, and loads alike a second time.
#include "MkAppFuzzSetup.h"
#include "MkXlsxDocument.h"
#include "MkXlsxParts.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const int kMaxRow = 1048576;
const int kMaxColumn = 16384;

// What the reader took of a package, to compare two loads.
QStringList summary(const QByteArray &package)
{
    QByteArray copy(package);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const MkXlsxDocument document(&buffer);
    if (!document.isLoaded()) {
        if (document.errorString().isEmpty() || !document.sheetNames().isEmpty())
            std::abort();
        return {document.errorString()};
    }
    QStringList seen;
    for (const QString &name : document.sheetNames()) {
        const MkXlsxWorksheet *sheet = document.sheet(name);
        if (!sheet || sheet->name() != name)
            std::abort();
        const int rows = sheet->lastRow();
        const int columns = sheet->lastColumn();
        if (rows < 0 || rows > kMaxRow || columns < 0 || columns > kMaxColumn || (rows == 0) != (columns == 0)
            || sheet->hasCell(rows + 1, 1) || sheet->hasCell(1, columns + 1) || !sheet->text(0, 0).isEmpty())
            std::abort();
        seen << name << QString::number(rows) << QString::number(columns) << sheet->text(1, 1)
             << sheet->text(rows, columns);
    }
    return seen;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    mkQuietFuzzApplication("fuzz_xlsx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QByteArray package = (data[0] & 1) ? mkXlsxPack(mkXlsxSplitParts(input)) : input;
    if (summary(package) != summary(package))
        std::abort();
    return 0;
}
