/*
 * Turns a workbook's styles part into one number format and one Kind per cell style, then gives
 * the text a spreadsheet shows for number, text and ISO date cells. readStyles fills m_formats and
 * m_styles side by side, indexed by the cell's style number. format and kindOf fall back to
 * General and Number past their end. A known format does the work through MkXlsxNumberFormat;
 * otherwise plainText shows the value from its Kind alone. setDate1904 affects only later calls,
 * whether made before or after readStyles.
 */
#include "MkXlsxNumberFormats.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <cmath>

namespace {
// The last day a serial date may name: 9999-12-31.
constexpr double kLastSerial = 2958465.0;
constexpr qint64 kSecondsPerDay = 86400;

// Splits whole seconds into hh:mm:ss, each part at least two digits. Example: 90061 seconds is 25
// hours, 1 minute and 1 second, so elapsed gives 25:01:01, and otherwise the hours wrap to
// 01:01:01.
QString timeText(qint64 seconds, bool elapsed)
{
    qint64 hours = seconds / 3600;
    if (!elapsed)
        hours %= 24;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

bool MkXlsxNumberFormats::readStyles(const QByteArray &styles, QString &error)
{
    QHash<int, QString> custom;
    QHash<int, MkXlsxNumberFormat> parsed;
    QVector<MkXlsxNumberFormat> formats;
    QVector<Kind> kinds;
    // Only xf elements inside cellXfs are cell styles; others, such as those under cellStyleXfs,
    // are skipped so a list index matches a cell's style number.
    bool inCellStyles = false;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            // A numFmt that comes after cellXfs is not yet in this map when the styles are read,
            // so those styles take the built-in format of the id. A repeated id keeps the last
            // code, and a missing numFmtId reads as 0.
            custom.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                          attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellStyles = true;
        } else if (inCellStyles && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            auto format = parsed.constFind(id);
            if (format == parsed.constEnd())
                format = parsed.insert(id, custom.contains(id) ? MkXlsxNumberFormat(custom.value(id))
                                                               : MkXlsxNumberFormat::builtIn(id));
            formats.append(*format);
            // The Kind comes from the raw code, not from the parsed format, so a format that is
            // not known still gets a date or time Kind for plainText.
            kinds.append(custom.contains(id) ? kindOfCode(custom.value(id)) : kindOfBuiltIn(id));
        }
    }
    if (xml.hasError()) {
        error = xml.errorString();
        // Both lists are emptied, so every style falls back to General and Number instead of
        // keeping an earlier read.
        m_formats.clear();
        m_styles.clear();
        return false;
    }
    m_formats = formats;
    m_styles = kinds;
    return true;
}

void MkXlsxNumberFormats::setDate1904(bool date1904)
{
    m_date1904 = date1904;
}

const MkXlsxNumberFormat &MkXlsxNumberFormats::format(int style) const
{
    static const MkXlsxNumberFormat general;
    return style >= 0 && style < m_formats.size() ? m_formats.at(style) : general;
}

MkXlsxNumberFormats::Kind MkXlsxNumberFormats::kindOf(int style) const
{
    return style >= 0 && style < m_styles.size() ? m_styles.at(style) : Number;
}

QString MkXlsxNumberFormats::text(double value, int style, bool *known) const
{
    const MkXlsxNumberFormat &shown = format(style);
    if (known)
        *known = shown.isKnown();
    if (shown.isKnown())
        return shown.number(value, m_date1904);
    return plainText(value, kindOf(style));
}

QString MkXlsxNumberFormats::stringText(const QString &value, int style, bool *known) const
{
    const MkXlsxNumberFormat &shown = format(style);
    if (known)
        *known = shown.isKnown();
    return shown.isKnown() ? shown.text(value) : value;
}

QString MkXlsxNumberFormats::plainText(double value, Kind kind) const
{
    // Anything that cannot be a serial date (negative, not finite, or past the day after
    // 9999-12-31) shows as General even under a date Kind.
    if (kind == Number || !std::isfinite(value) || value < 0 || value > kLastSerial + 1)
        return numberText(value);
    // Rounding to whole seconds first lets a value a hair below a whole day roll over to the next
    // day at 00:00:00 instead of showing 23:59:59.
    const qint64 seconds = qint64(std::llround(value * kSecondsPerDay));
    if (kind == TimeOfDay || kind == ElapsedTime)
        return timeText(seconds, kind == ElapsedTime);
    const qint64 days = seconds / kSecondsPerDay;
    // The 1900 system counts a 29 February 1900 that never was: its first
    // 59 days start a day later.
    const QDate base = m_date1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate date = base.addDays(days);
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (kind == Date)
        return day;
    return day + QLatin1Char(' ') + timeText(seconds % kSecondsPerDay, false);
}

QString MkXlsxNumberFormats::isoDateText(const QString &value, int style, bool *known) const
{
    const QString trimmed = value.trimmed();
    // A date-time with milliseconds is tried first, then a bare date at midnight. Text that parses
    // as neither is returned trimmed, after known has been set.
    QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(trimmed, Qt::ISODate), QTime(0, 0));
    const MkXlsxNumberFormat &shown = format(style);
    if (known)
        *known = shown.isKnown();
    if (!moment.isValid())
        return trimmed;
    if (shown.isKnown() && shown.isDateTime()) {
        // As the serial date a spreadsheet keeps.
        const QDate base = m_date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        qint64 days = base.daysTo(moment.date());
        // The inverse of the shift in plainText: 1900-02-28 is 60 days from 1899-12-30 and becomes
        // serial 59, while 1900-03-01 stays 61. A date before 1899-12-31, or before 1904-01-01 in
        // the 1904 system, gives a negative count and falls through to the ISO text below.
        if (!m_date1904 && days < 61)
            --days;
        const double serial = double(days) + moment.time().msecsSinceStartOfDay() / (1000.0 * kSecondsPerDay);
        if (days >= 0)
            return shown.number(serial, m_date1904);
    }
    const Kind kind = kindOf(style);
    const QTime time = moment.time();
    if (kind == TimeOfDay || kind == ElapsedTime)
        return time.toString(QStringLiteral("hh:mm:ss"));
    if (kind == Date || (kind == Number && time == QTime(0, 0)))
        return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString MkXlsxNumberFormats::numberText(double value)
{
    return MkXlsxNumberFormat::generalText(value);
}

MkXlsxNumberFormats::Kind MkXlsxNumberFormats::kindOfCode(const QString &formatCode)
{
    // The first section (positive numbers), without quoted text, escaped
    // characters, fill and padding characters, colours and locales; elapsed
    // hours stay.
    QString code;
    bool elapsed = false;
    const QString lower = formatCode.toLower();
    for (int i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('"')) {
            const int close = lower.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? lower.size() : close;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int close = lower.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = lower.mid(i + 1, close < 0 ? -1 : close - i - 1);
            // Only a bracket made wholly of one of h, m or s, such as [h] or [mm], marks elapsed
            // time and keeps its letters. Colours and locales such as [red] are dropped.
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size()
                && QStringLiteral("hms").contains(inside.at(0))) {
                elapsed = true;
                code += inside;
            }
            i = close < 0 ? lower.size() : close;
        } else {
            code += c;
        }
    }
    code.remove(QStringLiteral("am/pm"));
    code.remove(QStringLiteral("a/p"));
    code.remove(QStringLiteral("general"));
    // An m counts as a month only when no h or s is present, so mm:ss is a time and mmm a date.
    // Examples: [h]:mm gives ElapsedTime, and yyyy/m/d h:mm gives DateTime.
    const bool hasTime = code.contains(QLatin1Char('h')) || code.contains(QLatin1Char('s'));
    const bool hasDate = code.contains(QLatin1Char('y')) || code.contains(QLatin1Char('d'))
                         || (code.contains(QLatin1Char('m')) && !hasTime);
    if (hasDate)
        return hasTime ? DateTime : Date;
    if (hasTime)
        return elapsed ? ElapsedTime : TimeOfDay;
    return Number;
}

MkXlsxNumberFormats::Kind MkXlsxNumberFormats::kindOfBuiltIn(int formatId)
{
    switch (formatId) {
    case 14: case 15: case 16: case 17:
    case 27: case 28: case 29: case 30: case 31: case 34: case 35: case 36:
    case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
        return Date;
    case 22:
        return DateTime;
    case 18: case 19: case 20: case 21: case 32: case 33: case 45: case 47:
        return TimeOfDay;
    case 46:
        return ElapsedTime;
    default:
        return Number;
    }
}
