/*
 * Holds the state every source shares, its stream record, and the undo of one update. update
 * copies text and current aside before advancing, giveBack restores that copy once, and keep drops
 * it. load reads the whole record before applying it, so a failed stream changes nothing.
 */
#include "MkAbstractDataSource.h"

#include <QDataStream>

#include <typeinfo>

MkAbstractDataSource::MkAbstractDataSource() = default;

MkAbstractDataSource::~MkAbstractDataSource() = default;

void MkAbstractDataSource::save(QDataStream &stream) const
{
    // Counters go out as qint64 and readRecord casts them back to quint64, so values above the
    // qint64 range come back with the same bits.
    stream << m_text << qint64(m_current) << qint64(m_increment) << m_isLoop;
}

bool MkAbstractDataSource::load(QDataStream &stream)
{
    Record record;
    if (!readRecord(stream, record))
        return false;
    applyRecord(record);
    return true;
}

bool MkAbstractDataSource::readRecord(QDataStream &stream, Record &record)
{
    qint64 current = 0;
    qint64 increment = 0;
    stream >> record.text >> current >> increment >> record.isLoop;
    record.current = quint64(current);
    record.increment = quint64(increment);
    return stream.status() == QDataStream::Ok;
}

void MkAbstractDataSource::applyRecord(const Record &record)
{
    m_text = record.text;
    m_current = record.current;
    m_increment = record.increment;
    m_isLoop = record.isLoop;
}

// The base leaves the text as it is and only adds the increment, wrapping past the quint64
// maximum. Current 5 with increment 2 becomes 7, and giveBack returns it to 5.
const QString &MkAbstractDataSource::update()
{
    keepTaken();
    m_current += m_increment;
    return m_text;
}

void MkAbstractDataSource::giveBack()
{
    if (!m_taken)
        return;
    // Clearing the flag makes a second giveBack without an update do nothing; increment and isLoop
    // are never rolled back.
    m_taken = false;
    m_text = m_takenText;
    m_current = m_takenCurrent;
}

void MkAbstractDataSource::keep()
{
    m_taken = false;
}

bool MkAbstractDataSource::nextDeviceValue(QString *) const
{
    return false;
}

bool MkAbstractDataSource::setAsideValue(const QString &)
{
    return false;
}

void MkAbstractDataSource::keepTaken()
{
    m_taken = true;
    m_takenText = m_text;
    m_takenCurrent = m_current;
}

bool MkAbstractDataSource::hasTaken() const
{
    return m_taken;
}

const QString &MkAbstractDataSource::getNext()
{
    return m_text;
}

quint64 MkAbstractDataSource::getCurrent() const
{
    return m_current;
}

void MkAbstractDataSource::setCurrent(const quint64 &current)
{
    m_current = current;
}

quint64 MkAbstractDataSource::getIncrement() const
{
    return m_increment;
}

void MkAbstractDataSource::setIncrement(const quint64 &increment)
{
    m_increment = increment;
}

void MkAbstractDataSource::setIsLoop(bool isLoop)
{
    m_isLoop = isLoop;
}

bool MkAbstractDataSource::isCounting() const
{
    return false;
}

QString MkAbstractDataSource::sourceName()
{
    return getType() + QLatin1Char(' ') + getRule();
}

bool MkAbstractDataSource::takePlace(const MkAbstractDataSource &other)
{
    // Compares dynamic types, so two different subclasses never match; only text and current are
    // copied.
    if (typeid(*this) != typeid(other))
        return false;
    m_text = other.m_text;
    m_current = other.m_current;
    return true;
}

bool MkAbstractDataSource::isWaiting()
{
    return false;
}

bool MkAbstractDataSource::getIsLoop() const
{
    return m_isLoop;
}

const QString &MkAbstractDataSource::getText() const
{
    return m_text;
}
