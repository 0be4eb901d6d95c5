#include "MkAccountName.h"

bool MkAccountName::isValid(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    if (name.compare(QLatin1String("AccountGroup"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Login"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
