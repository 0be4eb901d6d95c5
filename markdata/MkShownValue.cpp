/*
 * Shortens text for narrow places: cut("abcdef", 3) gives "abc...", and quoted cuts at LogChars,
 * 40, inside double quotes.
 */
#include "MkShownValue.h"

QString MkShownValue::cut(const QString &value, int chars)
{
    return isCut(value, chars) ? value.left(chars) + QStringLiteral("...") : value;
}

bool MkShownValue::isCut(const QString &value, int chars)
{
    return value.size() > chars;
}

QString MkShownValue::quoted(const QString &value)
{
    return QLatin1Char('"') + cut(value, LogChars) + QLatin1Char('"');
}
