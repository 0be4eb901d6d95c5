/*
 * Fixed-text source: setText stores the value in m_text, and getRule copies whatever the inherited
 * update returns into m_rule.
 */
#include "MkStringSource.h"

MkStringSource::MkStringSource() = default;

MkStringSource::~MkStringSource() = default;

MkAbstractDataSource *MkStringSource::clone()
{
    return new MkStringSource(*this);
}

QString MkStringSource::getType() const
{
    return QStringLiteral("Text");
}

const QString &MkStringSource::getRule()
{
    m_rule = update();
    return m_rule;
}

void MkStringSource::setText(const QString &text)
{
    m_text = text;
}
