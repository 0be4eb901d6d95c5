#ifndef MKXLSXNUMBERFORMAT_H
#define MKXLSXNUMBERFORMAT_H

#include <QString>
#include <QVector>

// One number format of a workbook, applied to a cell as a spreadsheet shows
// it. A code has up to four sections separated by ";": positive numbers (or
// all), negative numbers (shown without their sign), zero, text. A section
// holds digit placeholders (0 pads with zeros, # shows only significant
// digits, ? pads with blanks), a decimal point, "," for thousands (between
// placeholders) or for scaling by a thousand (after them), % (times 100),
// date and time codes (y, m, d, h, s, AM/PM, A/P, 上午/下午, elapsed [h] [m]
// [s], tenths to thousandths of a second, English ddd/mmm names, Chinese
// aaa/aaaa weekdays), General, @ (the text of a text cell) and literal text:
// quoted, escaped with \, or any other character. Colours and locales in
// brackets are left out ([$¥-804] shows ¥), _x shows a blank and *x
// nothing. Numbers round half away from zero from their 15 significant
// digits. A code the reader does not follow (fractions, exponents,
// conditions, other calendars and numerals) is not known: isKnown is false
// and nothing is applied.
class MkXlsxNumberFormat
{
public:
    // General (generalText).
    MkXlsxNumberFormat();
    explicit MkXlsxNumberFormat(const QString &code);
    // The format of a built-in id (0 to 58, as a Chinese desktop shows the
    // ids that depend on the desktop's language: 14 as yyyy/m/d); not known
    // for ids that have none.
    static MkXlsxNumberFormat builtIn(int id);

    bool isKnown() const;
    bool isGeneral() const;
    // Whether the section for positive numbers shows a date or a time.
    bool isDateTime() const;
    QString code() const;

    // The text of a number in a cell of this format; serial dates count
    // from 1904 or, else, from 1900 as spreadsheets do.
    QString number(double value, bool date1904) const;
    // A text cell in this format: its text section, or the text as it is.
    QString text(const QString &value) const;

    // General: the number to 15 significant digits, as a spreadsheet
    // keeps it, without an exponent.
    static QString generalText(double value);

    struct Token
    {
        enum Type {
            Literal,
            Digit,
            Point,
            Comma,
            Year,
            Month,
            Minute,
            Day,
            ChineseWeekday,
            Hour,
            Second,
            SubSecond,
            AmPm,
            ElapsedHours,
            ElapsedMinutes,
            ElapsedSeconds,
            General,
            Text
        };
        Type type = Literal;
        // A literal's text; the morning and afternoon words of AM/PM.
        QString text;
        QString after;
        // The count of letters or digits (yyyy: 4), or the placeholder.
        int width = 0;
        char digit = '0';
    };

    struct Section
    {
        QVector<Token> tokens;
        bool dateTime = false;
        bool digits = false;
        bool general = false;
        bool text = false;
        bool grouping = false;
        bool twelveHour = false;
        // Powers of ten the value is shifted by (% and scaling commas).
        int shift = 0;
        int subSecondDigits = 0;
    };

private:
    bool parse(const QString &code);
    bool parseSection(const QString &code, Section &section);
    QString numberSection(const Section &section, double value, bool withSign) const;
    QString dateSection(const Section &section, double value, bool date1904) const;

    QString m_code;
    bool m_known = true;
    bool m_general = true;
    // The sections numbers use, in order, and the one text cells use.
    QVector<Section> m_numbers;
    Section m_text;
    bool m_hasText = false;
};

#endif // MKXLSXNUMBERFORMAT_H
