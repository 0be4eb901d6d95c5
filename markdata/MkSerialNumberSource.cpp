/*
 * A serial-number data source whose state is begin, end, radix, zero padding and a repeat count,
 * plus the current number and increment kept by the base class. update formats the current number,
 * then advance moves it on. update also saves the repeat and end state that giveBack restores when
 * a mark is handed back. getNext and getRule format the current number without moving it on. save
 * and load must write and read the same fields in the same order.
 */
#include "MkSerialNumberSource.h"

#include <QDataStream>

MkSerialNumberSource::MkSerialNumberSource() = default;

MkSerialNumberSource::~MkSerialNumberSource() = default;

MkAbstractDataSource *MkSerialNumberSource::clone()
{
    return new MkSerialNumberSource(*this);
}

void MkSerialNumberSource::save(QDataStream &stream) const
{
    MkAbstractDataSource::save(stream);
    stream << m_begin << m_end << m_isLeadingZero << qint32(m_sys);
}

bool MkSerialNumberSource::load(QDataStream &stream)
{
    // Reads into a copy so that a stream that fails partway leaves this source exactly as it was.
    MkSerialNumberSource loaded(*this);
    if (!loaded.MkAbstractDataSource::load(stream))
        return false;
    qint32 radix = 0;
    stream >> loaded.m_begin >> loaded.m_end >> loaded.m_isLeadingZero >> radix;
    if (stream.status() != QDataStream::Ok)
        return false;
    // The stored radix is cast straight to the enum.
    loaded.m_sys = sys(radix);
    *this = loaded;
    return true;
}

const QString &MkSerialNumberSource::getNext()
{
    // A current number below begin, including the initial one, is raised to begin here, so getRule
    // and update both start from begin.
    if (qint64(m_current) <= m_begin)
        m_current = quint64(m_begin);

    const qint64 number = qint64(m_current);
    QString digits;
    if (m_sys == Decimal)
        digits = QString::number(number);
    else if (m_sys == HexUpper)
        digits = QString::number(number, 16).toUpper();
    else
        digits = QString::number(number, 16);

    if (m_isLeadingZero) {
        // Pads to as many digits as end has in the chosen radix: with end 100 in decimal, 7
        // becomes "007"; with end 255 in hex, 10 becomes "0a".
        const int width = QString::number(m_end, m_sys == Decimal ? 10 : 16).size();
        digits = QStringLiteral("%1").arg(digits, width, QLatin1Char('0'));
    }
    m_text = digits;
    return m_text;
}

const QString &MkSerialNumberSource::update()
{
    keepTaken();
    // Kept so that giveBack can restore the marks left and the end flag as they were before this
    // update.
    m_takenRepeatLeft = m_repeatLeft;
    m_takenAtEnd = m_atEnd;
    getNext();
    const quint64 marked = m_current;
    advance();
    // Past its end without a loop the number stays: every later mark repeats it.
    const qint64 current = qint64(m_current);
    // Current is unchanged both when repeats are left and when the increment no longer fits, so
    // the room test tells these apart. Example: begin 1, end 10, increment 5, marks 1 then 6. At 6
    // the room is 4, less than 5, so stays is true. reachedEnd is true for this update only,
    // because m_atEnd was still false.
    const bool stays = !m_isLoop && m_current == marked
        && (current > m_end || m_increment > quint64(m_end) - quint64(current));
    m_reachedEnd = stays && !m_atEnd;
    m_atEnd = stays;
    return m_text;
}

void MkSerialNumberSource::advance()
{
    if (m_repeatLeft > 0)
        --m_repeatLeft;
    if (m_repeatLeft != 0)
        return;
    m_repeatLeft = m_repeat;

    const qint64 current = qint64(m_current);
    // The room is computed unsigned as end minus current, so current plus increment is never
    // formed and cannot overflow: with end 100, current 98 and increment 5, the room is 2 and
    // current does not move.
    if (current <= m_end) {
        // current + increment without overflow: the distance to end fits unsigned.
        const quint64 room = quint64(m_end) - quint64(current);
        if (m_increment <= room) {
            m_current += m_increment;
            return;
        }
    }
    // Without a loop, a number that cannot move on stays as it is.
    if (m_isLoop)
        m_current = quint64(m_begin);
}

bool MkSerialNumberSource::reachedEnd() const
{
    return m_reachedEnd;
}

void MkSerialNumberSource::giveBack()
{
    // Only a taken value restores the repeat and end state; the base class then gives the value
    // itself back.
    if (hasTaken()) {
        m_repeatLeft = m_takenRepeatLeft;
        m_atEnd = m_takenAtEnd;
        m_reachedEnd = false;
    }
    MkAbstractDataSource::giveBack();
}

QString MkSerialNumberSource::getType() const
{
    return QStringLiteral("SerialNumber");
}

const QString &MkSerialNumberSource::getRule()
{
    m_rule = getNext();
    return m_rule;
}

bool MkSerialNumberSource::isCounting() const
{
    return true;
}

bool MkSerialNumberSource::takePlace(const MkAbstractDataSource &other)
{
    if (!MkAbstractDataSource::takePlace(other))
        return false;
    // The base copies the rest, and this adds the marks left on the current number; the cast
    // relies on other being a serial-number source.
    m_repeatLeft = static_cast<const MkSerialNumberSource &>(other).m_repeatLeft;
    return true;
}

quint64 MkSerialNumberSource::getBegin() const
{
    return quint64(m_begin);
}

// Stored signed, so a value above the qint64 maximum becomes negative internally.
void MkSerialNumberSource::setBegin(const quint64 &begin)
{
    m_begin = qint64(begin);
}

quint64 MkSerialNumberSource::getEnd() const
{
    return quint64(m_end);
}

void MkSerialNumberSource::setEnd(const quint64 &end)
{
    m_end = qint64(end);
}

bool MkSerialNumberSource::getIsLeadingZero() const
{
    return m_isLeadingZero;
}

void MkSerialNumberSource::setIsLeadingZero(const bool &isLeadingZero)
{
    m_isLeadingZero = isLeadingZero;
}

MkSerialNumberSource::sys MkSerialNumberSource::getSys() const
{
    return m_sys;
}

void MkSerialNumberSource::setSys(const sys &radix)
{
    m_sys = radix;
}

quint32 MkSerialNumberSource::getRepeat() const
{
    return m_repeat;
}

void MkSerialNumberSource::setRepeat(const quint32 &repeat)
{
    // Also resets the marks left, so the new count applies from the next number on.
    m_repeat = repeat == 0 ? 1 : repeat;
    m_repeatLeft = m_repeat;
}
