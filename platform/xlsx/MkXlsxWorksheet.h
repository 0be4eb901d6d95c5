#ifndef MKXLSXWORKSHEET_H
#define MKXLSXWORKSHEET_H

#include <QHash>
#include <QString>

// The cells of one worksheet of a workbook, rows and columns counted from 1,
// each as the text a spreadsheet shows for it.
class MkXlsxWorksheet
{
public:
    explicit MkXlsxWorksheet(const QString &name = QString());

    QString name() const;
    // The used range: the last row and the last column holding a cell.
    int lastRow() const;
    int lastColumn() const;
    bool hasCell(int row, int column) const;
    // An empty text where no cell is.
    QString text(int row, int column) const;

    void setCell(int row, int column, const QString &text);

private:
    static quint64 keyOf(int row, int column);

    QString m_name;
    QHash<quint64, QString> m_cells;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

#endif // MKXLSXWORKSHEET_H
