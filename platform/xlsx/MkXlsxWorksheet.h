#ifndef MKXLSXWORKSHEET_H
#define MKXLSXWORKSHEET_H

#include <QHash>
#include <QString>
#include <QVariant>

// The cells of one worksheet of a workbook, rows and columns counted from 1.
// Values are strings, doubles or booleans.
class MkXlsxWorksheet
{
public:
    explicit MkXlsxWorksheet(const QString &name = QString());

    QString name() const;
    // The used range: the last row and the last column holding a cell.
    int lastRow() const;
    int lastColumn() const;
    bool hasCell(int row, int column) const;
    // An invalid QVariant where no cell is.
    QVariant read(int row, int column) const;

    void setCell(int row, int column, const QVariant &value);

private:
    static quint64 keyOf(int row, int column);

    QString m_name;
    QHash<quint64, QVariant> m_cells;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

#endif // MKXLSXWORKSHEET_H
