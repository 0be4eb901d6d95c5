#ifndef MKXLSXNUMBERFORMATS_H
#define MKXLSXNUMBERFORMATS_H

#include "MkXlsxNumberFormat.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// How a workbook shows its cells, as a spreadsheet does: each cell style's
// number format (MkXlsxNumberFormat, built-in or the workbook's own)
// applied to numbers, dates and text. A format the reader does not follow
// shows numbers as before formats were applied: a date or time format's as
// ISO yyyy-MM-dd (with hh:mm:ss when it has a time), any other number as
// General shows it; the caller is told, to warn of it.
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

    // The number format of a cell style (General for a style there is not).
    const MkXlsxNumberFormat &format(int style) const;
    Kind kindOf(int style) const;
    // The text of a number in a cell of that style; known false when the
    // style's format is not followed.
    QString text(double value, int style, bool *known = nullptr) const;
    // The text of a text cell in that style.
    QString stringText(const QString &value, int style, bool *known = nullptr) const;
    // The text of a date written as ISO 8601 (cells of type "d").
    QString isoDateText(const QString &value, int style, bool *known = nullptr) const;

    static QString numberText(double value);
    static Kind kindOfCode(const QString &formatCode);
    static Kind kindOfBuiltIn(int formatId);

private:
    // As numbers were shown before formats were applied.
    QString plainText(double value, Kind kind) const;

    QVector<MkXlsxNumberFormat> m_formats;
    QVector<Kind> m_styles;
    bool m_date1904 = false;
};

#endif // MKXLSXNUMBERFORMATS_H
