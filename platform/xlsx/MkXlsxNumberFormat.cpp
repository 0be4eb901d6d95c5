/*
 * Turns a spreadsheet number-format code into the text a cell shows for a number or a string. The
 * constructor splits the code at unquoted semicolons (sectionsOf) and tokenizes each section with
 * parseSection; a code may hold up to three number sections (positive, negative, zero) and one
 * text section. number() picks a section by the value's sign and the section count, then
 * dateSection renders serial dates and times or numberSection fills digit placeholders from
 * decimalDigits' rounded digits. A code that is too long, has more than four sections, or uses
 * conditions, exponents, fractions, eras or an unclosed bracket leaves isKnown() false and shows
 * numbers as general text.
 */
#include "MkXlsxNumberFormat.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {
// The last day a serial date may name: 9999-12-31.
constexpr double kLastSerial = 2958465.0;
// A serial value counts days, and its fraction times this gives the seconds of that day.
constexpr qint64 kSecondsPerDay = 86400;
// Longer codes are not a spreadsheet's.
constexpr int kMaxCodeChars = 255;

using Token = MkXlsxNumberFormat::Token;
using Section = MkXlsxNumberFormat::Section;

// Pads with zeros to at least width digits and never cuts a wider number: padded(7, 2) is "07",
// padded(123, 2) is "123".
QString padded(qint64 number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Takes the lowercased text inside brackets. A colour name, or "color" followed by an integer such
// as color3, counts; a bare "color" does not, because an empty number fails toInt.
bool isColour(const QString &lower)
{
    static const QStringList colours = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
    if (colours.contains(lower))
        return true;
    if (!lower.startsWith(QLatin1String("color")))
        return false;
    bool ok = false;
    lower.mid(5).toInt(&ok);
    return ok;
}

// Relies on the date and time types lying in one unbroken run of the Token enum, from Year to
// ElapsedSeconds.
bool isDateTimeToken(Token::Type type)
{
    return type >= Token::Year && type <= Token::ElapsedSeconds;
}

// The digits of value × 10^shift rounded half away from zero to decimals
// places, from the value's 15 significant digits as a spreadsheet keeps
// them: integer digits without leading zeros (none for zero), and exactly
// decimals digits after the point.
void decimalDigits(double value, int shift, int decimals, QByteArray &integer, QByteArray &fraction)
{
    integer.clear();
    // The fraction starts as all zeros, so zero, infinity and NaN give an empty integer part and
    // decimals zeros.
    fraction = QByteArray(decimals, '0');
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(magnitude))
        return;
    char text[40];
    // "%.14e" gives 15 significant digits with one before the point, then the exponent; 1234.5
    // prints as 1.23450000000000e+03, giving the digits 123450000000000 and the exponent 3.
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    // d.dddddddddddddde±x
    QByteArray digits;
    const char *c = text;
    for (; *c && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9')
            digits += *c;
    }
    const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    // point is the number of digits before the decimal point once shifted. For 1234.5 it is 4, and
    // with shift 2 (a percent) it is 6.
    int point = exponent + 1 + shift;
    // For values below one, zeros go in front so the point sits at index 0. For 0.05 the exponent
    // is -2 and point is -1, so one zero is prepended and the digits become 0500….
    if (point <= 0) {
        digits.prepend(QByteArray(-point, '0'));
        point = 0;
    } else if (point > digits.size()) {
        // Past 15 significant digits the whole part is filled with zeros, so 1e20 gets 21 integer
        // digits.
        digits.append(QByteArray(point - digits.size(), '0'));
    }
    const int total = point + decimals;
    // Rounds half away from zero on the first dropped digit, because the magnitude is used. A
    // carry runs through the nines, and if it passes the first digit a 1 is added and the point
    // moves right. For 9.996 to 2 places, 999 rounds up to 1000 with point 2, giving 10 and 00.
    if (digits.size() > total) {
        const bool up = digits.at(total) >= '5';
        digits.truncate(total);
        if (up) {
            int i = total - 1;
            while (i >= 0 && digits.at(i) == '9')
                digits[i--] = '0';
            if (i >= 0) {
                digits[i] = char(digits.at(i) + 1);
            } else {
                digits.prepend('1');
                ++point;
            }
        }
    } else {
        digits.append(QByteArray(total - digits.size(), '0'));
    }
    integer = digits.left(point);
    // Leading zeros are stripped, so a value below one has an empty integer part.
    int lead = 0;
    while (lead < integer.size() && integer.at(lead) == '0')
        ++lead;
    integer.remove(0, lead);
    fraction = digits.mid(point);
}

// The code split at ";" outside quotes, escapes and brackets.
QStringList sectionsOf(const QString &code)
{
    QStringList sections;
    QString current;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
        // A quote runs to the next quote and a bracket to its "]"; any other character opens
        // nothing.
        const QChar close = c == QLatin1Char('"') ? QLatin1Char('"') : c == QLatin1Char('[') ? QLatin1Char(']') : QChar();
        // An escape, a padding mark or a fill mark carries the next character with it, so a ";" in
        // that place never splits the code.
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            if (i + 1 < code.size())
                current += code.at(++i);
        } else if (!close.isNull()) {
            // Copies everything through the closing mark. An unclosed quote or bracket takes the
            // rest of the code.
            const int end = code.indexOf(close, i + 1);
            const int last = end < 0 ? code.size() - 1 : end;
            current += code.midRef(i + 1, last - i);
            i = last;
        }
    }
    // The text after the last ";" is always appended, even when empty, so "0;" yields two
    // sections, the second empty.
    sections.append(current);
    return sections;
}

// Indexed by QDate's month (1 to 12) and dayOfWeek (1 Monday to 7 Sunday), minus one; kChineseDays
// follows the same Monday-first order.
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kChineseDays[] = {"一", "二", "三", "四", "五", "六", "日"};
} // namespace

MkXlsxNumberFormat::MkXlsxNumberFormat() = default;

MkXlsxNumberFormat::MkXlsxNumberFormat(const QString &code)
    : m_code(code)
{
    // When parsing fails, the sections and text parsing may have filled are dropped and the format
    // shows general text. m_known stays false so the caller can tell the code was not understood.
    m_known = parse(code);
    if (!m_known) {
        m_general = true;
        m_numbers.clear();
        m_hasText = false;
    }
}

MkXlsxNumberFormat MkXlsxNumberFormat::builtIn(int id)
{
    // As a Chinese desktop shows the ids whose form follows the desktop's
    // language.
    static const QHash<int, QString> codes = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},
        {14, "yyyy/m/d"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "yyyy/m/d h:mm"},
        {27, QString::fromUtf8("yyyy\"年\"m\"月\"")},
        {28, QString::fromUtf8("m\"月\"d\"日\"")},
        {29, QString::fromUtf8("m\"月\"d\"日\"")},
        {30, "m-d-yy"},
        {31, QString::fromUtf8("yyyy\"年\"m\"月\"d\"日\"")},
        {32, QString::fromUtf8("h\"时\"mm\"分\"")},
        {33, QString::fromUtf8("h\"时\"mm\"分\"ss\"秒\"")},
        {34, QString::fromUtf8("上午/下午h\"时\"mm\"分\"")},
        {35, QString::fromUtf8("上午/下午h\"时\"mm\"分\"ss\"秒\"")},
        {36, QString::fromUtf8("yyyy\"年\"m\"月\"")},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
        {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
        {50, QString::fromUtf8("yyyy\"年\"m\"月\"")},
        {51, QString::fromUtf8("m\"月\"d\"日\"")},
        {52, QString::fromUtf8("yyyy\"年\"m\"月\"")},
        {53, QString::fromUtf8("m\"月\"d\"日\"")},
        {54, QString::fromUtf8("m\"月\"d\"日\"")},
        {55, QString::fromUtf8("上午/下午h\"时\"mm\"分\"")},
        {56, QString::fromUtf8("上午/下午h\"时\"mm\"分\"ss\"秒\"")},
        {57, QString::fromUtf8("yyyy\"年\"m\"月\"")},
        {58, QString::fromUtf8("m\"月\"d\"日\"")},
    };
    // Ids 11, 12, 13 and 48 hold exponent or fraction codes that parseSection rejects, so they
    // come back with isKnown() false and show general text.
    const auto known = codes.constFind(id);
    if (known != codes.constEnd())
        return MkXlsxNumberFormat(*known);
    // An id not in the table yields a default-constructed format marked unknown, whose code names
    // the id.
    MkXlsxNumberFormat none;
    none.m_code = QStringLiteral("built-in format %1").arg(id);
    none.m_known = false;
    return none;
}

bool MkXlsxNumberFormat::isKnown() const
{
    return m_known;
}

bool MkXlsxNumberFormat::isGeneral() const
{
    return m_general;
}

bool MkXlsxNumberFormat::isDateTime() const
{
    // Judged by the first number section alone, so "0;yyyy" does not count as a date.
    return !m_general && !m_numbers.isEmpty() && m_numbers.first().dateTime;
}

QString MkXlsxNumberFormat::code() const
{
    return m_code;
}

QString MkXlsxNumberFormat::generalText(double value)
{
    // Zero is handled first because log10(0) is not finite. The test also catches -0, which shows
    // as "0".
    if (value == 0)
        return QStringLiteral("0"); // also -0
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits, as many as a spreadsheet keeps, and no
    // exponent.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    QByteArray integer;
    QByteArray fraction;
    decimalDigits(value, 0, qBound(0, 14 - exponent, 30), integer, fraction);
    // Trailing zeros are trimmed, so 2.5 shows "2.5" and 3 shows "3" with no point.
    while (fraction.endsWith('0'))
        fraction.chop(1);
    QString text = integer.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(integer);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + QString::fromLatin1(fraction);
    // The minus is added only when a nonzero digit remains, so a tiny negative that rounds away
    // shows "0" rather than "-0".
    if (value < 0 && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

bool MkXlsxNumberFormat::parse(const QString &code)
{
    // An over-long code makes the constructor fall back to general.
    if (code.size() > kMaxCodeChars)
        return false;
    // An empty or "General" code counts as known and adds no number sections, so number() shows
    // general text either way.
    if (code.trimmed().isEmpty() || code.trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return true;
    // Cleared before any section is parsed; if a later step fails, the constructor sets it back.
    m_general = false;
    const QStringList parts = sectionsOf(code);
    if (parts.size() > 4)
        return false;
    QVector<Section> sections;
    for (const QString &part : parts) {
        Section section;
        if (!parseSection(part, section))
            return false;
        sections.append(section);
    }
    // Four sections: the last is for text. Fewer: a section with @ is.
    for (int i = 0; i < sections.size(); ++i) {
        // With four sections the fourth is the text section whatever it holds. With fewer, a
        // section containing @ is the text section and a later one replaces an earlier one. The
        // rest keep their order as number sections, so "0.00;@" has one number section and one
        // text section.
        const bool text = sections.size() == 4 ? i == 3 : sections.at(i).text;
        if (text) {
            m_text = sections.at(i);
            m_hasText = true;
        } else {
            m_numbers.append(sections.at(i));
        }
    }
    return true;
}

bool MkXlsxNumberFormat::parseSection(const QString &code, Section &section)
{
    QVector<Token> &tokens = section.tokens;
    // Appends a token of a given type; width is a run length, or 1 for a placeholder after the
    // point.
    const auto add = [&tokens](Token::Type type, int width = 0) {
        Token token;
        token.type = type;
        token.width = width;
        tokens.append(token);
    };
    const auto literal = [&tokens](const QString &text) {
        // Merges with a preceding literal, so "\"kg\"\\." becomes one literal token.
        if (!tokens.isEmpty() && tokens.last().type == Token::Literal) {
            tokens.last().text += text;
            return;
        }
        Token token;
        token.text = text;
        tokens.append(token);
    };
    // Placeholders after the first point get width 1, which later marks them as decimal places;
    // those before it get 0.
    bool afterPoint = false;
    const int n = code.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = code.at(i);
        const QChar lower = c.toLower();
        // The length of the run of this letter, which is stepped over.
        const auto run = [&code, &i, n, lower] {
            int end = i;
            while (end < n && code.at(end).toLower() == lower)
                ++end;
            const int width = end - i;
            i = end - 1;
            return width;
        };
        if (c == QLatin1Char('"')) {
            // Quoted text shows as written; an unclosed quote takes the rest of the section.
            int close = code.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                close = n;
            literal(code.mid(i + 1, close - i - 1));
            i = close;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                literal(code.at(++i));
        } else if (c == QLatin1Char('_')) {
            // The character after "_" is skipped and one space shows in its place.
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            // The fill character after "*" is dropped, along with the mark itself.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int close = code.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            const QString inside = code.mid(i + 1, close - i - 1);
            const QString low = inside.toLower();
            i = close;
            // A bracket holding only h, only m or only s is an elapsed unit whose width is its
            // length: [hh] gives ElapsedHours of width 2.
            if (!low.isEmpty() && low.count(low.at(0)) == low.size() && QStringLiteral("hms").contains(low.at(0))) {
                const Token::Type type = low.at(0) == QLatin1Char('h')   ? Token::ElapsedHours
                                         : low.at(0) == QLatin1Char('m') ? Token::ElapsedMinutes
                                                                         : Token::ElapsedSeconds;
                add(type, low.size());
            } else if (low.startsWith(QLatin1Char('$'))) {
                // A currency and a locale: the currency shows.
                const int dash = inside.indexOf(QLatin1Char('-'));
                // The text between "$" and any "-" shows, so "[$USD]" shows "USD".
                literal(inside.mid(1, dash < 0 ? -1 : dash - 1));
            } else if (!isColour(low)) {
                // Conditions, other numerals and calendars.
                return false;
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            // Records whether the placeholder is 0, # or ?, since the three treat missing digits
            // differently.
            add(Token::Digit, afterPoint ? 1 : 0);
            tokens.last().digit = c.toLatin1();
            section.digits = true;
        } else if (c == QLatin1Char('.')) {
            // After seconds, a point and zeros are parts of a second.
            int zeros = 0;
            // A point followed by zeros after a seconds token marks sub-seconds, up to three
            // digits: "ss.00" gives SubSecond of width 2. Otherwise the first point is the decimal
            // point and each later one shows as itself.
            while (i + 1 + zeros < n && code.at(i + 1 + zeros) == QLatin1Char('0'))
                ++zeros;
            Token::Type last = Token::Literal;
            for (const Token &token : qAsConst(tokens)) {
                if (isDateTimeToken(token.type))
                    last = token.type;
            }
            if (zeros > 0 && (last == Token::Second || last == Token::ElapsedSeconds)) {
                if (zeros > 3)
                    return false;
                add(Token::SubSecond, zeros);
                section.subSecondDigits = qMax(section.subSecondDigits, zeros);
                i += zeros;
            } else if (!afterPoint) {
                add(Token::Point);
                afterPoint = true;
            } else {
                literal(QStringLiteral("."));
            }
        } else if (c == QLatin1Char(',')) {
            // Whether a comma groups, scales or shows is decided once the whole section is read.
            add(Token::Comma);
        } else if (c == QLatin1Char('%')) {
            literal(QStringLiteral("%"));
            // Each percent sign multiplies by a hundred through the shift, so 0.125 with "0.0%"
            // shows 12.5%.
            section.shift += 2;
        } else if (lower == QLatin1Char('e') && i + 1 < n
                   && (code.at(i + 1) == QLatin1Char('+') || code.at(i + 1) == QLatin1Char('-'))) {
            return false; // exponents
        } else if (c == QLatin1Char('/') && !tokens.isEmpty() && tokens.last().type == Token::Digit && i + 1 < n
                   && (code.at(i + 1).isDigit() || code.at(i + 1) == QLatin1Char('#')
                       || code.at(i + 1) == QLatin1Char('?'))) {
            return false; // fractions
        } else if (lower == QLatin1Char('y')) {
            add(Token::Year, run());
        } else if (lower == QLatin1Char('e')) {
            // An "e" run names a four-digit year whatever its length.
            run();
            add(Token::Year, 4);
        } else if (lower == QLatin1Char('m')) {
            // m and mm may become minutes below, depending on their neighbours.
            add(Token::Month, run());
        } else if (lower == QLatin1Char('d')) {
            add(Token::Day, run());
        } else if (lower == QLatin1Char('h')) {
            add(Token::Hour, run());
        } else if (lower == QLatin1Char('s')) {
            add(Token::Second, run());
        } else if (code.midRef(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0
                   || code.midRef(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            // "AM/PM" has halves of two letters and "A/P" of one. The text before the slash is
            // used before noon and the text after it from noon, and i is left on the last
            // character.
            const int half = code.at(i + 1) == QLatin1Char('/') ? 1 : 2;
            add(Token::AmPm);
            tokens.last().text = code.mid(i, half);
            tokens.last().after = code.mid(i + half + 1, half);
            i += 2 * half;
        } else if (code.midRef(i, 5) == QString::fromUtf8("上午/下午")) {
            add(Token::AmPm);
            tokens.last().text = QString::fromUtf8("上午");
            tokens.last().after = QString::fromUtf8("下午");
            // Steps over the five-character pair, leaving i on its last character.
            i += 4;
        } else if (lower == QLatin1Char('a')) {
            // Three letters show the weekday character alone; four add a two-character prefix. Any
            // other run length rejects the code.
            const int width = run();
            if (width != 3 && width != 4)
                return false;
            add(Token::ChineseWeekday, width);
        } else if (code.midRef(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            add(Token::General);
            section.general = true;
            // Leaves i on the last of the seven letters.
            i += 6;
        } else if (lower == QLatin1Char('g') || lower == QLatin1Char('b')) {
            return false; // eras and other calendars
        } else if (c == QLatin1Char('@')) {
            add(Token::Text);
            section.text = true;
        } else {
            // Any other character, such as a space, "-" or "/", shows as itself.
            literal(c);
        }
    }

    for (int i = 0; i < tokens.size(); ++i) {
        Token &token = tokens[i];
        // Any date or time token makes the whole section a date section, and any AM/PM token makes
        // its hours twelve-hour.
        if (isDateTimeToken(token.type))
            section.dateTime = true;
        if (token.type == Token::AmPm)
            section.twelveHour = true;
        // m and mm after hours or before seconds are minutes.
        if (token.type != Token::Month || token.width > 2)
            continue;
        Token::Type before = Token::Literal;
        for (int k = i - 1; k >= 0 && before == Token::Literal; --k) {
            if (isDateTimeToken(tokens.at(k).type))
                before = tokens.at(k).type;
        }
        Token::Type next = Token::Literal;
        for (int k = i + 1; k < tokens.size() && next == Token::Literal; ++k) {
            if (isDateTimeToken(tokens.at(k).type))
                next = tokens.at(k).type;
        }
        // Looks only at the nearest date or time token on each side. "h:mm" and "mm:ss" give
        // minutes, while "yyyy/m/d" keeps a month.
        if (before == Token::Hour || before == Token::ElapsedHours || next == Token::Second
            || next == Token::ElapsedSeconds)
            token.type = Token::Minute;
    }
    // Digits among dates are a code of its own kind.
    if (section.dateTime && section.digits)
        return false;
    // Date sections skip the comma rules, and their commas print as themselves in dateSection.
    if (section.dateTime)
        return true;

    // A comma between placeholders of the whole part groups thousands; one
    // after the last placeholder scales by a thousand; any other shows.
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).type != Token::Comma)
            continue;
        bool digitBefore = false;
        for (int k = i - 1; k >= 0 && !digitBefore; --k)
            digitBefore = tokens.at(k).type == Token::Digit;
        int next = i + 1;
        while (next < tokens.size() && tokens.at(next).type != Token::Digit && tokens.at(next).type != Token::Point)
            ++next;
        const bool digitAfter = next < tokens.size() && tokens.at(next).type == Token::Digit;
        bool digitLater = digitAfter;
        for (int k = next; k < tokens.size() && !digitLater; ++k)
            digitLater = tokens.at(k).type == Token::Digit;
        // "#,##0" groups thousands. "0," divides by a thousand, so 1234567 shows 1235. A comma
        // just before the point, as in "0,.0", also scales. A comma with no placeholder before it
        // becomes a literal.
        if (digitBefore && digitAfter && tokens.at(next).width == 0) {
            section.grouping = true;
        } else if (digitBefore && !digitLater) {
            section.shift -= 3;
        } else if (digitBefore && next < tokens.size() && tokens.at(next).type == Token::Point) {
            section.shift -= 3;
        } else {
            tokens[i].type = Token::Literal;
            tokens[i].text = QStringLiteral(",");
            continue;
        }
        // The consumed comma is removed and the same index is checked again, so "0,," divides by a
        // million.
        tokens.remove(i--);
    }
    return true;
}

QString MkXlsxNumberFormat::number(double value, bool date1904) const
{
    // A general format, or one with only a text section, shows the number as general text.
    if (m_general || m_numbers.isEmpty())
        return generalText(value);
    const Section *section = &m_numbers.first();
    bool withSign = false;
    // A single section serves every value and adds the minus itself. With two or more, the second
    // takes negatives and shows no minus unless its literals do, and the third takes exact zeros.
    // The zero test comes before rounding, so 0.001 still uses the first section.
    if (m_numbers.size() == 1) {
        withSign = true;
    } else if (value < 0) {
        section = &m_numbers.at(1);
    } else if (value == 0 && m_numbers.size() > 2) {
        section = &m_numbers.at(2);
    }
    // A date section gets the magnitude, except with a single section, where a negative value
    // fails dateSection's range check and shows as general text.
    if (section->dateTime)
        return dateSection(*section, withSign ? value : std::fabs(value), date1904);
    return numberSection(*section, value, withSign);
}

QString MkXlsxNumberFormat::text(const QString &value) const
{
    // Without a text section the string shows unchanged. Otherwise literals show and each @ is
    // replaced by the value, while any other token adds nothing.
    if (!m_hasText)
        return value;
    QString shown;
    for (const Token &token : m_text.tokens) {
        if (token.type == Token::Literal)
            shown += token.text;
        else if (token.type == Token::Text)
            shown += value;
    }
    return shown;
}

QString MkXlsxNumberFormat::numberSection(const Section &section, double value, bool withSign) const
{
    // Infinity and NaN cannot fill placeholders, so they show as general text.
    if (!std::isfinite(value))
        return generalText(value);
    const QVector<Token> &tokens = section.tokens;
    QVector<int> whole;
    QVector<int> parts;
    // Sorts placeholders into whole ones (width 0) and decimal ones (width 1) by token index.
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).type == Token::Digit)
            (tokens.at(i).width ? parts : whole).append(i);
    }
    QByteArray integer;
    QByteArray fraction;
    // Asks for exactly as many decimals as there are decimal placeholders, after the percent and
    // comma scaling in section.shift.
    decimalDigits(value, section.shift, parts.size(), integer, fraction);

    // The whole part pads with zeros from its first 0 placeholder on.
    int firstZero = -1;
    for (int k = 0; k < whole.size() && firstZero < 0; ++k) {
        if (tokens.at(whole.at(k)).digit == '0')
            firstZero = k;
    }
    // least is the number of placeholders from the first 0 on: "#00" shows 5 as "05", while "#.##"
    // leaves 0.5 with no whole digits and shows ".5".
    const int least = firstZero < 0 ? 0 : whole.size() - firstZero;
    if (integer.size() < least)
        integer.prepend(QByteArray(least - integer.size(), '0'));

    QVector<QString> shown(tokens.size());
    int left = integer.size();
    int placed = 0;
    // Takes digits from the right end of integer. placed counts across calls, so grouping commas
    // keep a steady rhythm across several placeholders.
    const auto take = [&](int count) {
        QString digits;
        for (int j = 0; j < count; ++j) {
            if (section.grouping && placed > 0 && placed % 3 == 0)
                digits.prepend(QLatin1Char(','));
            digits.prepend(QLatin1Char(integer.at(--left)));
            ++placed;
        }
        return digits;
    };
    for (int k = whole.size() - 1; k >= 0; --k) {
        // Walking right to left, each placeholder takes one digit and the leftmost takes all the
        // rest, so no digit is lost: 12345 with "00" shows 12345. An empty "?" shows a space and
        // an empty "#" shows nothing.
        const int count = k == 0 ? left : qMin(1, left);
        if (count > 0)
            shown[whole.at(k)] = take(count);
        else if (tokens.at(whole.at(k)).digit == '?')
            shown[whole.at(k)] = QStringLiteral(" ");
    }
    // Without a placeholder before the point, the whole part stands before it.
    const QString wholeWithout = whole.isEmpty() && !parts.isEmpty() ? take(left) : QString();

    for (int k = 0; k < parts.size(); ++k)
        shown[parts.at(k)] = QString(QLatin1Char(fraction.at(k)));
    // Trailing zero decimals under # vanish and under ? become spaces, from the right until a 0
    // placeholder or a nonzero digit: "0.0#" shows 1.5 as "1.5" and 1.25 as "1.25".
    for (int k = parts.size() - 1; k >= 0 && fraction.at(k) == '0'; --k) {
        const char digit = tokens.at(parts.at(k)).digit;
        if (digit == '0')
            break;
        shown[parts.at(k)] = digit == '?' ? QStringLiteral(" ") : QString();
    }

    QString text;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        switch (token.type) {
        case Token::Literal:
            text += token.text;
            break;
        case Token::Digit:
            text += shown.at(i);
            break;
        case Token::Point:
            // Whole digits that no placeholder took are printed just before the point.
            text += wholeWithout + QLatin1Char('.');
            break;
        case Token::General:
            // General prints the magnitude; the minus is decided below.
            text += generalText(std::fabs(value));
            break;
        default:
            break;
        }
    }
    // zero means every shown digit is 0 after rounding, so -0.001 with "0.00" shows "0.00" without
    // a minus. A section holding General keeps the minus, because its digits are not in integer or
    // fraction.
    const bool zero = integer.count('0') == integer.size() && fraction.count('0') == fraction.size();
    if (withSign && value < 0 && (!zero || section.general))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString MkXlsxNumberFormat::dateSection(const Section &section, double value, bool date1904) const
{
    // Negative, non-finite and too-large serials show as general text; the +1 admits times within
    // the last day.
    if (!std::isfinite(value) || value < 0 || value > kLastSerial + 1)
        return generalText(value);
    qint64 scale = 1;
    for (int i = 0; i < section.subSecondDigits; ++i)
        scale *= 10;
    // Rounds to the smallest unit shown, so a carry reaches seconds and days: 0.99999999 with no
    // sub-seconds becomes 86400 seconds, which is day 1 at 00:00:00.
    const qint64 units = qint64(std::llround(value * double(kSecondsPerDay) * double(scale)));
    const qint64 totalSeconds = units / scale;
    const qint64 parts = units % scale;
    const qint64 days = totalSeconds / kSecondsPerDay;
    const qint64 seconds = totalSeconds % kSecondsPerDay;
    // The 1900 system counts a 29 February 1900 that never was: its first
    // 59 days start a day later.
    const QDate base = date1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    // In the 1900 system serial 1 is 1 January 1900 and serial 61 is 1 March 1900; in the 1904
    // system serial 0 is 1 January 1904.
    const QDate date = base.addDays(days);
    const int hour = int(seconds / 3600);
    const int minute = int(seconds / 60 % 60);
    const int second = int(seconds % 60);

    QString text;
    for (const Token &token : section.tokens) {
        switch (token.type) {
        case Token::Literal:
            text += token.text;
            break;
        case Token::Point:
            text += QLatin1Char('.');
            break;
        case Token::Comma:
            text += QLatin1Char(',');
            break;
        case Token::Year:
            // A width of two or less shows the last two digits of the year; anything longer shows
            // four.
            text += token.width <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case Token::Month:
            // Widths 1 and 2 show the month number, 3 the short name, 5 the initial, and 4 or 6
            // and more the full name.
            if (token.width <= 2)
                text += padded(date.month(), token.width);
            else if (token.width == 3)
                text += QString::fromLatin1(kMonths[date.month() - 1]).left(3);
            else if (token.width == 5)
                text += QLatin1Char(kMonths[date.month() - 1][0]);
            else
                text += QString::fromLatin1(kMonths[date.month() - 1]);
            break;
        case Token::Day:
            // Widths 1 and 2 show the day of the month, 3 the short weekday, and 4 or more the
            // full weekday.
            if (token.width <= 2)
                text += padded(date.day(), token.width);
            else if (token.width == 3)
                text += QString::fromLatin1(kDays[date.dayOfWeek() - 1]).left(3);
            else
                text += QString::fromLatin1(kDays[date.dayOfWeek() - 1]);
            break;
        case Token::ChineseWeekday:
            text += (token.width == 4 ? QString::fromUtf8("星期") : QString())
                    + QString::fromUtf8(kChineseDays[date.dayOfWeek() - 1]);
            break;
        case Token::Hour: {
            // Twelve-hour sections show 0 as 12 and 13 as 1.
            const int shownHour = section.twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            text += padded(shownHour, qMin(token.width, 2));
            break;
        }
        case Token::Minute:
            text += padded(minute, qMin(token.width, 2));
            break;
        case Token::Second:
            text += padded(second, qMin(token.width, 2));
            break;
        case Token::SubSecond: {
            // The parts are counted at the longest sub-second width in the section and cut, not
            // rounded, for a shorter token: 456 thousandths show ".4" under a one-digit token.
            qint64 shownParts = parts;
            for (int i = token.width; i < section.subSecondDigits; ++i)
                shownParts /= 10;
            text += QLatin1Char('.') + padded(shownParts, token.width);
            break;
        }
        case Token::AmPm:
            // Before noon shows the first half of the AM/PM pair; from noon on, the second.
            text += hour < 12 ? token.text : token.after;
            break;
        case Token::ElapsedHours:
            // Elapsed units count the whole duration, days included: "[h]:mm:ss" shows 1.5 as
            // 36:00:00, while the minutes and seconds tokens still wrap.
            text += padded(totalSeconds / 3600, token.width);
            break;
        case Token::ElapsedMinutes:
            text += padded(totalSeconds / 60, token.width);
            break;
        case Token::ElapsedSeconds:
            text += padded(totalSeconds, token.width);
            break;
        case Token::General:
            // General inside a date section shows the serial value itself.
            text += generalText(value);
            break;
        default:
            break;
        }
    }
    return text;
}
