#ifndef MKXLSXNUMBERFORMATS_H
#define MKXLSXNUMBERFORMATS_H

#include <QByteArray>
#include <QString>
#include <QVector>

// How a workbook shows the numbers of its cells, as a spreadsheet does: a
// cell whose style has a date or time format shows the date (ISO
// yyyy-MM-dd, with hh:mm:ss when the format has a time), any other number
// its shortest exact decimal form, whole numbers without an exponent.
class MkXlsxNumberFormats
{
public:
    enum Kind {
        Number,
        Date,
        DateTime,
        TimeOfDay,
        ElapsedTime
    };

    // Reads the cell styles of a styles part. False, with the reason, when
    // it is malformed; every style then shows numbers plainly.
    bool readStyles(const QByteArray &styles, QString &error);
    // Serial dates count from 1904 rather than 1900.
    void setDate1904(bool date1904);

    Kind kindOf(int style) const;
    // The text of a number in a cell of that style.
    QString text(double value, int style) const;
    // The text of a date written as ISO 8601 (cells of type "d").
    QString isoDateText(const QString &value, int style) const;

    static QString numberText(double value);
    static Kind kindOfCode(const QString &formatCode);
    static Kind kindOfBuiltIn(int formatId);

private:
    QVector<Kind> m_styles;
    bool m_date1904 = false;
};

#endif // MKXLSXNUMBERFORMATS_H
