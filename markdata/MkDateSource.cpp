/*
 * Builds a date text from today's date, shifted by the source's deviations, through the selected
 * template, where each field code is followed by its literal text. The constructor loads the
 * shared template store and copies its templates and month and weekday names; saveFieldAndTemplate
 * pushes this source's copies back and writes the store's file. save and load stream the base
 * record, then the leading-zero flag, templates, names, index and the three deviations, in that
 * order. load reads into a copy and assigns it only when everything was read. update and getRule
 * both build the text through getNext.
 */
#include "MkDateSource.h"

#include "MkClock.h"
#include "MkDataStreamUtil.h"
#include "MkDateTemplateStore.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDate>

namespace {
// Codes as stored in DateTemplate::fieldCodes; any other value adds no date part, only the text
// that follows it.
enum DateField {
    Year = 0,
    SimpleYear = 1,
    Month = 2,
    MonthName = 3,
    Day = 4,
    WeekdayName = 5
};

// Keys into m_fieldMap, indexed by month minus one; the shown name is whatever the map holds under
// the key.
const char *const kMonthKeys[12] = {"JanEN", "FebEN", "MarEN", "AprEN", "MayEN", "JunEN",
                                    "JulyEN", "AugtEN", "SeptEN", "OctEN", "NovEN", "DecEN"};
const char *const kWeekdayKeys[7] = {"Mon", "Tue", "Wed", "Thur", "Fri", "Sat", "Sun"};

// Readable name of a field code for getStringList, translated in the "QObject" context; empty for
// an unknown code, so that piece shows only its text.
QString fieldDisplayName(int code)
{
    switch (code) {
    case Year: return QCoreApplication::translate("QObject", "year");
    case SimpleYear: return QCoreApplication::translate("QObject", "simpleYear");
    case Month: return QCoreApplication::translate("QObject", "month");
    case MonthName: return QCoreApplication::translate("QObject", "ENmonth");
    case Day: return QCoreApplication::translate("QObject", "day");
    case WeekdayName: return QCoreApplication::translate("QObject", "week");
    default: return QString();
    }
}
} // namespace

bool MkDateSource::DateTemplate::operator==(const DateTemplate &other) const
{
    return texts == other.texts && fieldCodes == other.fieldCodes;
}

QDataStream &operator<<(QDataStream &stream, const MkDateSource::DateTemplate &dateTemplate)
{
    stream << dateTemplate.texts << dateTemplate.fieldCodes;
    return stream;
}

// Reads into a temporary so the target keeps its old value when either vector fails; callers must
// check the stream status, since the stream is returned either way.
QDataStream &operator>>(QDataStream &stream, MkDateSource::DateTemplate &dateTemplate)
{
    MkDateSource::DateTemplate read;
    if (MkDataStreamUtil::readStringVector(stream, read.texts)
        && MkDataStreamUtil::readIntVector(stream, read.fieldCodes))
        dateTemplate = read;
    return stream;
}

MkDateSource::MkDateSource()
    : m_store(MkDateTemplateStore::instance())
{
    // Each construction loads the store before copying, so later edits here stay private until
    // saveFieldAndTemplate.
    m_store->load();
    m_fieldMap = m_store->fieldMap;
    m_templates = m_store->templates;
}

MkDateSource::MkDateSource(const MkDateSource &other) = default;

MkDateSource &MkDateSource::operator=(const MkDateSource &other) = default;

MkDateSource::~MkDateSource() = default;

MkAbstractDataSource *MkDateSource::clone()
{
    return new MkDateSource(*this);
}

void MkDateSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    // The order must match load; the index and deviations are written as qint32, so the record's
    // width does not depend on the size of int.
    stream << m_isLeadingZero << m_templates << m_fieldMap << qint32(m_index)
           << qint32(m_deviationYears) << qint32(m_deviationMonths) << qint32(m_deviationDays);
}

bool MkDateSource::load(QDataStream &stream)
{
    // Everything is read into this copy, so any early false return leaves the source as it was.
    MkDateSource loaded(*this);
    if (!loaded.MkAbstractDataSource::load(stream))
        return false;
    stream >> loaded.m_isLeadingZero;
    int count = 0;
    // An empty template still takes 8 bytes (two 32-bit vector counts), so a count that the
    // remaining bytes cannot hold is refused before the loop.
    if (!MkDataStreamUtil::readCount(stream, 8, count))
        return false;
    QVector<DateTemplate> templates;
    for (int i = 0; i < count; ++i) {
        DateTemplate dateTemplate;
        stream >> dateTemplate;
        if (stream.status() != QDataStream::Ok)
            return false;
        templates.append(dateTemplate);
    }
    loaded.m_templates = templates;
    if (!MkDataStreamUtil::readStringMap(stream, loaded.m_fieldMap))
        return false;
    qint32 index = 0;
    qint32 years = 0;
    qint32 months = 0;
    qint32 days = 0;
    // After the first failed read, QDataStream reads nothing more, so one status check covers all
    // four values.
    stream >> index >> years >> months >> days;
    if (stream.status() != QDataStream::Ok)
        return false;
    loaded.m_index = index;
    loaded.m_deviationYears = years;
    loaded.m_deviationMonths = months;
    loaded.m_deviationDays = days;
    *this = loaded;
    return true;
}

const QString &MkDateSource::update()
{
    return getNext();
}

const QString &MkDateSource::getNext()
{
    m_text.clear();
    if (m_templates.isEmpty())
        return m_text;
    // A bad index is reset and kept. For example, index 5 with 3 templates becomes 0.
    if (m_index < 0 || m_index >= m_templates.size())
        m_index = 0;
    const DateTemplate &dateTemplate = m_templates.at(m_index);
    // A template whose vectors differ in length gives an empty text, not a partial one.
    if (dateTemplate.fieldCodes.size() != dateTemplate.texts.size())
        return m_text;

    // Days are added first, then months, then years. addMonths and addYears clip the day to the
    // month's end, so another order can give another day.
    const QDate date = MkClock::today()
                           .addDays(m_deviationDays)
                           .addMonths(m_deviationMonths)
                           .addYears(m_deviationYears);
    for (int i = 0; i < dateTemplate.fieldCodes.size(); ++i) {
        // With leading zeros, month 3 and day 5 print as "03" and "05"; without them they print as
        // "3" and "5".
        switch (dateTemplate.fieldCodes.at(i)) {
        case Year:
            m_text += date.toString(QStringLiteral("yyyy"));
            break;
        case SimpleYear:
            m_text += date.toString(QStringLiteral("yy"));
            break;
        case Month:
            m_text += date.toString(m_isLeadingZero ? QStringLiteral("MM") : QStringLiteral("M"));
            break;
        case MonthName:
            m_text += GetENMonth(date.month());
            break;
        case Day:
            m_text += date.toString(m_isLeadingZero ? QStringLiteral("dd") : QStringLiteral("d"));
            break;
        case WeekdayName:
            // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, which matches the order of
            // kWeekdayKeys.
            m_text += GetWeekField(date.dayOfWeek());
            break;
        default:
            break;
        }
        // The text is appended even when the code matched no field.
        m_text += dateTemplate.texts.at(i);
    }
    return m_text;
}

QString MkDateSource::getType() const
{
    return QStringLiteral("Date");
}

const QString &MkDateSource::getRule()
{
    // Keeps its own copy, so the returned reference is not changed by later getNext calls, which
    // rewrite m_text.
    m_rule = update();
    return m_rule;
}

bool MkDateSource::getIsLeadingZero() const
{
    return m_isLeadingZero;
}

void MkDateSource::setIsLeadingZero(const bool &isLeadingZero)
{
    m_isLeadingZero = isLeadingZero;
}

int MkDateSource::getIndex() const
{
    return m_index;
}

void MkDateSource::setIndex(const int &index)
{
    // No range check here; getNext falls back to template 0 when the index is out of range.
    m_index = index;
}

int MkDateSource::getDeviationYears() const
{
    return m_deviationYears;
}

void MkDateSource::setDeviationYears(const int &years)
{
    m_deviationYears = years;
}

int MkDateSource::getDeviationMonths() const
{
    return m_deviationMonths;
}

void MkDateSource::setDeviationMonths(const int &months)
{
    m_deviationMonths = months;
}

int MkDateSource::getDeviationDays() const
{
    return m_deviationDays;
}

void MkDateSource::setDeviationDays(const int &days)
{
    m_deviationDays = days;
}

// Returns a reference, so callers can edit the templates in place without setVecDateTemplate.
QVector<MkDateSource::DateTemplate> &MkDateSource::getVecDateTemplate()
{
    return m_templates;
}

void MkDateSource::setVecDateTemplate(const QVector<DateTemplate> &templates)
{
    m_templates = templates;
}

QMap<QString, QString> &MkDateSource::getQmapField()
{
    return m_fieldMap;
}

void MkDateSource::setQmapField(const QMap<QString, QString> &fieldMap)
{
    m_fieldMap = fieldMap;
}

MkDateSource::DateTemplate MkDateSource::getDateTemplate(const int &index) const
{
    if (index < 0 || index >= m_templates.size())
        return DateTemplate();
    return m_templates.at(index);
}

// Only replaces an existing template; out of range, it returns false and appends nothing.
bool MkDateSource::setDateTemplate(const int &index, const DateTemplate &dateTemplate)
{
    if (index < 0 || index >= m_templates.size())
        return false;
    m_templates[index] = dateTemplate;
    return true;
}

QStringList MkDateSource::getStringList() const
{
    QStringList lines;
    for (const DateTemplate &dateTemplate : m_templates) {
        // Mismatched templates are skipped, so a line's position need not equal its template's
        // index.
        if (dateTemplate.fieldCodes.size() != dateTemplate.texts.size())
            continue;
        QString line;
        for (int i = 0; i < dateTemplate.fieldCodes.size(); ++i)
            line += fieldDisplayName(dateTemplate.fieldCodes.at(i)) + dateTemplate.texts.at(i);
        lines.append(line);
    }
    return lines;
}

QString MkDateSource::GetENMonth(const int &month) const
{
    // A month outside 1 to 12 uses the first key; a key missing from the map gives an empty name.
    const int slot = (month >= 1 && month <= 12) ? month - 1 : 0;
    return m_fieldMap.value(QLatin1String(kMonthKeys[slot]));
}

QString MkDateSource::GetWeekField(const int &weekday) const
{
    const int slot = (weekday >= 1 && weekday <= 7) ? weekday - 1 : 0;
    return m_fieldMap.value(QLatin1String(kWeekdayKeys[slot]));
}

bool MkDateSource::saveFieldAndTemplate(QString *error)
{
    // Replaces the shared content for sources constructed later; existing sources keep their own
    // copies.
    m_store->templates = m_templates;
    m_store->fieldMap = m_fieldMap;
    return m_store->save(error);
}
