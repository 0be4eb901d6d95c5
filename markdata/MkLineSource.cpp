/*
 * The text is set to a newline at construction; the rule spells it as the two characters backslash
 * and n.
 */
#include "MkLineSource.h"

MkLineSource::MkLineSource()
{
    m_text = QStringLiteral("\n");
}

MkLineSource::~MkLineSource() = default;

MkAbstractDataSource *MkLineSource::clone()
{
    return new MkLineSource(*this);
}

QString MkLineSource::getType() const
{
    return QStringLiteral("Line");
}

const QString &MkLineSource::getRule()
{
    m_rule = QStringLiteral("\\n");
    return m_rule;
}
