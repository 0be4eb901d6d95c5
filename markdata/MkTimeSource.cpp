/*
 * Turns the current clock time, shifted by a stored offset, into text through one of several
 * templates, each pairing a field code with the text that follows it. The constructor takes the
 * shared template store, loads its file and copies its templates; from then on the source's list
 * is its own until saveTemplate copies it back to the store and writes the file. save and load
 * write the base record, then templates, AM and PM texts, leading-zero flag, chosen index and the
 * three offsets in that order. update, getNext and getRule each build the text anew from the
 * current time.
 */
#include "MkTimeSource.h"

#include "MkClock.h"
#include "MkDataStreamUtil.h"
#include "MkLogging.h"
#include "MkTimeTemplateStore.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QTime>

MK_LOGGING_CATEGORY(MkTimeSource)

namespace {
enum TimeField {
    Hour24 = 0,
    Hour12 = 1,
    Minute = 2,
    Second = 3,
    AmPm = 4
};

// The name shown for a field code in getStringList; code 5 and any unknown code show nothing, so
// that piece shows only its text.
QString fieldDisplayName(int code)
{
    switch (code) {
    case Hour24: return QStringLiteral("24");
    case Hour12: return QStringLiteral("12");
    case Minute: return QCoreApplication::translate("QObject", "minute");
    case Second: return QCoreApplication::translate("QObject", "second");
    case AmPm: return QStringLiteral("AM/PM");
    default: return QString();
    }
}

void logMismatch()
{
    qCCritical(lcMk, "内容和类型不匹配");
}
} // namespace

bool MkTimeSource::TimeTemplate::operator==(const TimeTemplate &other) const
{
    return texts == other.texts && fieldCodes == other.fieldCodes;
}

// texts are written before fieldCodes, and operator>> reads them in that same order.
QDataStream &operator<<(QDataStream &stream, const MkTimeSource::TimeTemplate &timeTemplate)
{
    stream << timeTemplate.texts << timeTemplate.fieldCodes;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkTimeSource::TimeTemplate &timeTemplate)
{
    // Reads into a temporary so a half-read template leaves the target as it was; the failure
    // shows only in the stream status, which callers check.
    MkTimeSource::TimeTemplate read;
    if (MkDataStreamUtil::readStringVector(stream, read.texts)
        && MkDataStreamUtil::readIntVector(stream, read.fieldCodes))
        timeTemplate = read;
    return stream;
}

MkTimeSource::MkTimeSource()
    : m_store(MkTimeTemplateStore::instance())
    , m_am(QStringLiteral("AM"))
    , m_pm(QStringLiteral("PM"))
{
    // Each new source reloads the shared file, so templates saved by another source are picked up;
    // the store's am and pm texts are not taken, and the source starts with "AM" and "PM".
    m_store->load();
    m_templates = m_store->templates;
}

MkTimeSource::MkTimeSource(const MkTimeSource &other) = default;

MkTimeSource &MkTimeSource::operator=(const MkTimeSource &other) = default;

MkTimeSource::~MkTimeSource() = default;

MkAbstractDataSource *MkTimeSource::clone()
{
    return new MkTimeSource(*this);
}

void MkTimeSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    stream << m_templates << m_am << m_pm << m_isLeadingZero << qint32(m_index)
           << qint32(m_deviationHours) << qint32(m_deviationMinutes) << qint32(m_deviationSeconds);
}

bool MkTimeSource::load(QDataStream &stream)
{
    // Reads into a copy and assigns it only at the end, so a stream that fails part way leaves
    // this source unchanged.
    MkTimeSource loaded(*this);
    if (!loaded.MkAbstractDataSource::load(stream))
        return false;
    int count = 0;
    // Given 8, as the store's reader is, so a source record and the shared file read their
    // template lists alike.
    if (!MkDataStreamUtil::readCount(stream, 8, count))
        return false;
    QVector<TimeTemplate> templates;
    for (int i = 0; i < count; ++i) {
        TimeTemplate timeTemplate;
        stream >> timeTemplate;
        if (stream.status() != QDataStream::Ok)
            return false;
        templates.append(timeTemplate);
    }
    loaded.m_templates = templates;
    qint32 index = 0;
    qint32 hours = 0;
    qint32 minutes = 0;
    qint32 seconds = 0;
    // Same order as save: AM, PM, leading-zero flag, index, then hours, minutes and seconds.
    stream >> loaded.m_am >> loaded.m_pm >> loaded.m_isLeadingZero >> index >> hours >> minutes
        >> seconds;
    if (stream.status() != QDataStream::Ok)
        return false;
    // A negative stored index becomes a large unsigned one, which getNext then resets to 0.
    loaded.m_index = quint32(index);
    loaded.m_deviationHours = hours;
    loaded.m_deviationMinutes = minutes;
    loaded.m_deviationSeconds = seconds;
    *this = loaded;
    return true;
}

const QString &MkTimeSource::update()
{
    return getNext();
}

const QString &MkTimeSource::getNext()
{
    m_text.clear();
    if (m_templates.isEmpty())
        return m_text;
    // An index past the list falls back to the first template and stays there, e.g. index 5 with 3
    // templates becomes 0.
    if (m_index >= quint32(m_templates.size()))
        m_index = 0;
    const TimeTemplate &timeTemplate = m_templates.at(int(m_index));
    if (timeTemplate.fieldCodes.size() != timeTemplate.texts.size()) {
        logMismatch();
        return m_text;
    }

    // The offsets wrap around midnight; summed in 64 bits so large ones cannot overflow.
    const qint64 offset = qint64(m_deviationHours) * 3600 + qint64(m_deviationMinutes) * 60
                          + m_deviationSeconds;
    // The modulo keeps the offset within one day before the cast to int, and addSecs wraps the
    // rest: an offset of 25 hours is 90000 % 86400 = 3600 seconds, one hour later; minus one hour
    // stays -3600 and wraps back past midnight.
    const QTime time = MkClock::now().time().addSecs(int(offset % 86400));
    // The hour is read once so the hour fields and the AM/PM choice agree.
    const int hour = time.hour();
    for (int i = 0; i < timeTemplate.fieldCodes.size(); ++i) {
        switch (timeTemplate.fieldCodes.at(i)) {
        case Hour24:
            m_text += LeadingZero(hour);
            break;
        case Hour12:
            // 12 at midnight and at noon, never 0.
            m_text += LeadingZero(hour % 12 == 0 ? 12 : hour % 12);
            break;
        case Minute:
            m_text += LeadingZero(time.minute());
            break;
        case Second:
            m_text += LeadingZero(time.second());
            break;
        case AmPm:
            // AM up to 11:59:59, PM from 12:00 on.
            m_text += hour < 12 ? m_am : m_pm;
            break;
        default:
            break;
        }
        // Each piece's text follows its value, also for code 5 and unknown codes, which add no
        // value.
        m_text += timeTemplate.texts.at(i);
    }
    return m_text;
}

QString MkTimeSource::getType() const
{
    return QStringLiteral("Time");
}

// Builds fresh text the same way update does and keeps a copy in m_rule.
const QString &MkTimeSource::getRule()
{
    m_rule = update();
    return m_rule;
}

bool MkTimeSource::isLeadingZero() const
{
    return m_isLeadingZero;
}

void MkTimeSource::setIsLeadingZero(const bool &isLeadingZero)
{
    m_isLeadingZero = isLeadingZero;
}

QString MkTimeSource::getAm() const
{
    return m_am;
}

void MkTimeSource::setAm(const QString &am)
{
    m_am = am;
}

QString MkTimeSource::getPm() const
{
    return m_pm;
}

void MkTimeSource::setPm(const QString &pm)
{
    m_pm = pm;
}

quint32 MkTimeSource::getIndex() const
{
    return m_index;
}

void MkTimeSource::setIndex(const quint32 &index)
{
    m_index = index;
}

int MkTimeSource::getDeviationHours() const
{
    return m_deviationHours;
}

void MkTimeSource::setDeviationHours(const int &hours)
{
    m_deviationHours = hours;
}

int MkTimeSource::getDeviationMinutes() const
{
    return m_deviationMinutes;
}

void MkTimeSource::setDeviationMinutes(const int &minutes)
{
    m_deviationMinutes = minutes;
}

int MkTimeSource::getDeviationSeconds() const
{
    return m_deviationSeconds;
}

void MkTimeSource::setDeviationSeconds(const int &seconds)
{
    m_deviationSeconds = seconds;
}

// Changes through this reference go into this source's list only; the store and file see them
// after saveTemplate.
QVector<MkTimeSource::TimeTemplate> &MkTimeSource::getListTimeTemplate()
{
    return m_templates;
}

void MkTimeSource::setListTimeTemplate(const QVector<TimeTemplate> &templates)
{
    m_templates = templates;
}

MkTimeSource::TimeTemplate MkTimeSource::getTimeTemplate(const quint32 &index) const
{
    if (index >= quint32(m_templates.size()))
        return TimeTemplate();
    return m_templates.at(int(index));
}

// An index past the end leaves the list as it is; this never appends.
bool MkTimeSource::setTimeTemplate(const quint32 &index, const TimeTemplate &timeTemplate)
{
    if (index >= quint32(m_templates.size()))
        return false;
    m_templates[int(index)] = timeTemplate;
    return true;
}

QStringList MkTimeSource::getStringList() const
{
    QStringList lines;
    // Templates whose lengths differ are logged and skipped, so line i need not belong to template
    // i.
    for (const TimeTemplate &timeTemplate : m_templates) {
        if (timeTemplate.fieldCodes.size() != timeTemplate.texts.size()) {
            logMismatch();
            continue;
        }
        QString line;
        for (int i = 0; i < timeTemplate.fieldCodes.size(); ++i)
            line += fieldDisplayName(timeTemplate.fieldCodes.at(i)) + timeTemplate.texts.at(i);
        lines.append(line);
    }
    return lines;
}

bool MkTimeSource::saveTemplate(QString *error)
{
    // The store takes these templates even when the write below fails.
    m_store->templates = m_templates;
    return m_store->save(error);
}

QString MkTimeSource::LeadingZero(const int &number) const
{
    // With the flag a single digit is padded: 7 becomes "07"; without it, "7".
    if (m_isLeadingZero)
        return QString::asprintf("%02d", number);
    return QString::number(number);
}
