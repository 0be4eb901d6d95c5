/*
 * Keeps the shown text of a worksheet's cells in a hash keyed by row and column; the used range
 * grows as cells are set and never shrinks.
 */
#include "MkXlsxWorksheet.h"

MkXlsxWorksheet::MkXlsxWorksheet(const QString &name)
    : m_name(name)
{
}

QString MkXlsxWorksheet::name() const
{
    return m_name;
}

int MkXlsxWorksheet::lastRow() const
{
    return m_lastRow;
}

int MkXlsxWorksheet::lastColumn() const
{
    return m_lastColumn;
}

bool MkXlsxWorksheet::hasCell(int row, int column) const
{
    return m_cells.contains(keyOf(row, column));
}

QString MkXlsxWorksheet::text(int row, int column) const
{
    return m_cells.value(keyOf(row, column));
}

void MkXlsxWorksheet::setCell(int row, int column, const QString &text)
{
    m_cells.insert(keyOf(row, column), text);
    m_lastRow = qMax(m_lastRow, row);
    m_lastColumn = qMax(m_lastColumn, column);
}

quint64 MkXlsxWorksheet::keyOf(int row, int column)
{
    // The row goes in the high 32 bits and the column in the low ones: row 2, column 3 gives
    // 0x0000000200000003.
    return (quint64(quint32(row)) << 32) | quint32(column);
}
