/*
 * Keeps a day's table of named shift start times and reports the name of the shift in force at the
 * current minute. Every edit path (addItem, setItem, setShifts, load) ends in sortShifts, so
 * m_shifts stays ordered by start, and getNext relies on that order for its binary search. Starts
 * are compared to the whole minute, both when checking for a clash and when placing now among
 * them. save and load use the same sequence: the base record, a qint32 count, then start and name
 * for each shift.
 */
#include "MkShiftsSource.h"

#include "MkClock.h"
#include "MkDataStreamUtil.h"

#include <QDataStream>

#include <algorithm>

namespace {
// Drops seconds and milliseconds: 14:05:37.250 becomes 14:05:00.
QTime wholeMinute(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}

// Used for both sorting and the upper_bound search; it compares starts only, so two shifts with
// equal starts count as equivalent.
bool startsEarlier(const MkShiftsSource::Shifts &a, const MkShiftsSource::Shifts &b)
{
    return a.start < b.start;
}

// A start time and its name: a quint32 and a 32-bit string length.
const int kMinShiftBytes = 8;
} // namespace

// Two shifts are equal only when both name and start match.
bool MkShiftsSource::Shifts::operator==(const Shifts &other) const
{
    return name == other.name && start == other.start;
}

bool MkShiftsSource::Shifts::operator!=(const Shifts &other) const
{
    return !(*this == other);
}

MkShiftsSource::MkShiftsSource() = default;

MkShiftsSource::~MkShiftsSource() = default;

MkAbstractDataSource *MkShiftsSource::clone()
{
    return new MkShiftsSource(*this);
}

void MkShiftsSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    stream << qint32(m_shifts.size());
    for (const Shifts &shift : m_shifts)
        stream << shift.start << shift.name;
}

// Reads into a copy so that a failure at any step leaves this source as it was; only a complete
// read is assigned back.
bool MkShiftsSource::load(QDataStream &stream)
{
    MkShiftsSource loaded(*this);
    if (!loaded.MkAbstractDataSource::load(stream))
        return false;
    int count = 0;
    // kMinShiftBytes is the smallest size one stored shift can take.
    if (!MkDataStreamUtil::readCount(stream, kMinShiftBytes, count))
        return false;
    QList<Shifts> shifts;
    for (int i = 0; i < count; ++i) {
        Shifts shift;
        stream >> shift.start >> shift.name;
        // A short or damaged stream stops the load at the first bad shift.
        if (stream.status() != QDataStream::Ok)
            return false;
        shifts.append(shift);
    }
    // setShifts sorts the list it is given, so the stored order does not matter.
    loaded.setShifts(shifts);
    *this = loaded;
    return true;
}

const QString &MkShiftsSource::update()
{
    return getNext();
}

const QString &MkShiftsSource::getNext()
{
    m_text.clear();
    // A shift without a time of day (from an old document) is never in force.
    QList<Shifts> shifts;
    // Filtering keeps the sorted order of m_shifts, which upper_bound below needs.
    for (const Shifts &shift : qAsConst(m_shifts)) {
        if (shift.start.isValid())
            shifts.append(shift);
    }
    if (shifts.isEmpty())
        return m_text;
    // With one shift it is in force all day, so the clock is not read.
    if (shifts.size() == 1) {
        m_text = shifts.first().name;
        return m_text;
    }

    // The shift with the latest start at or before now is in force; before
    // the first start of the day, the last shift of the previous day is.
    const QTime now = wholeMinute(MkClock::now().time());
    Shifts probe;
    probe.start = now;
    // upper_bound finds the first shift starting strictly after now, so a shift that starts
    // exactly now has already begun.
    const auto after = std::upper_bound(shifts.cbegin(), shifts.cend(), probe, startsEarlier);
    // Example with 06:00 A, 14:00 B, 22:00 C: at 13:59 the first later start is 14:00, so A is in
    // force; at 14:00 it is 22:00, so B is; at 05:30 it is 06:00, the first, so C from the
    // previous day is.
    const Shifts &inForce = after == shifts.cbegin() ? shifts.last() : *(after - 1);
    m_text = inForce.name;
    return m_text;
}

QString MkShiftsSource::getType() const
{
    return QStringLiteral("Shifts");
}

// The rule is the current shift name, computed by update, which also refreshes m_text.
const QString &MkShiftsSource::getRule()
{
    m_rule = update();
    return m_rule;
}

bool MkShiftsSource::addItem(const Shifts &shift)
{
    // A start is refused when it shares a minute with any existing shift; -1 excludes no index.
    if (!shift.start.isValid() || startTaken(shift.start, -1))
        return false;
    m_shifts.append(shift);
    sortShifts();
    return true;
}

bool MkShiftsSource::setItem(const int &index, const Shifts &shift)
{
    // The shift's own index is excluded, so a shift can be renamed without changing its start.
    if (index < 0 || index >= m_shifts.size() || !shift.start.isValid() || startTaken(shift.start, index))
        return false;
    // The stored start keeps only the whole minute.
    m_shifts[index].start = wholeMinute(shift.start);
    m_shifts[index].name = shift.name;
    // A changed start can move the shift, so its index may differ afterwards.
    sortShifts();
    return true;
}

// An out-of-range index is ignored; removing keeps the rest sorted.
void MkShiftsSource::removeItem(const int &index)
{
    if (index >= 0 && index < m_shifts.size())
        m_shifts.removeAt(index);
}

MkShiftsSource::Shifts MkShiftsSource::getItem(const int &index) const
{
    if (index < 0 || index >= m_shifts.size())
        return Shifts();
    return m_shifts.at(index);
}

// Example: a 06:00 shift named Early gives "[06:00]-Early".
QStringList MkShiftsSource::getList()
{
    QStringList lines;
    for (const Shifts &shift : qAsConst(m_shifts)) {
        lines.append(QLatin1Char('[') + shift.start.toString(QStringLiteral("hh")) + QLatin1Char(':')
                     + shift.start.toString(QStringLiteral("mm")) + QStringLiteral("]-") + shift.name);
    }
    return lines;
}

QList<MkShiftsSource::Shifts> MkShiftsSource::getShifts() const
{
    return m_shifts;
}

void MkShiftsSource::setShifts(const QList<Shifts> &shifts)
{
    m_shifts = shifts;
    sortShifts();
}

void MkShiftsSource::sortShifts()
{
    // stable_sort keeps shifts with equal starts in their current relative order.
    std::stable_sort(m_shifts.begin(), m_shifts.end(), startsEarlier);
}

// Whether any shift other than index except starts in the same minute as start; 08:00:30 clashes
// with 08:00.
bool MkShiftsSource::startTaken(const QTime &start, int except) const
{
    const QTime minute = wholeMinute(start);
    for (int i = 0; i < m_shifts.size(); ++i) {
        if (i != except && wholeMinute(m_shifts.at(i).start) == minute)
            return true;
    }
    return false;
}
