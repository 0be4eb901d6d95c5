#include "MkAbstractDataSource.h"

#include <QDataStream>

MkAbstractDataSource::MkAbstractDataSource() = default;

MkAbstractDataSource::~MkAbstractDataSource() = default;

void MkAbstractDataSource::save(QDataStream &stream) const
{
    stream << m_text << qint64(m_current) << qint64(m_increment) << m_isLoop;
}

bool MkAbstractDataSource::load(QDataStream &stream)
{
    QString text;
    qint64 current = 0;
    qint64 increment = 0;
    bool isLoop = false;
    stream >> text >> current >> increment >> isLoop;
    if (stream.status() != QDataStream::Ok)
        return false;
    m_text = text;
    m_current = quint64(current);
    m_increment = quint64(increment);
    m_isLoop = isLoop;
    return true;
}

const QString &MkAbstractDataSource::update()
{
    m_current += m_increment;
    return m_text;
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

bool MkAbstractDataSource::getIsLoop() const
{
    return m_isLoop;
}

const QString &MkAbstractDataSource::getText() const
{
    return m_text;
}
