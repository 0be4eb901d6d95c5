/*
 * Decides whether a text may be an account name: isValid rejects blank names, "..", the two
 * reserved group names in any case, slashes, backslashes and control characters, then asks
 * fitsFileName whether the settings file name fits.
 */
#include "MkAccountName.h"

#include <QFile>

namespace {
// The longest file name the panel's file systems hold, in bytes.
constexpr int fileNameMax = 255;
} // namespace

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
    return fitsFileName(name);
}

QString MkAccountName::settingsFileName(const QString &name)
{
    return name + QStringLiteral("_Setting");
}

bool MkAccountName::fitsFileName(const QString &name)
{
    // Encoded bytes are counted, not characters, and the "_Setting" suffix is included in the
    // count.
    return QFile::encodeName(settingsFileName(name)).size() <= fileNameMax;
}
