/*
 * Picks the interface font family by checking the installed families against a preferred name and
 * then an ordered list of fallbacks. It makes that family the application font at a fixed size,
 * and maps each family the forms name onto it when that family is missing.
 */
#include "MkInterfaceFont.h"

#include "MkLogging.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

MK_LOGGING_CATEGORY(MkInterfaceFont)

namespace {
const char Preferred[] = "SimSun";
// Installed by the project's packages (fonts-wqy-microhei); Latin and Chinese.
const char *const Fallbacks[] = { "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback" };
} // namespace

QString MkInterfaceFont::family()
{
    const QStringList installed = QFontDatabase().families();
    if (installed.contains(QLatin1String(Preferred)))
        return QLatin1String(Preferred);
    for (const char *fallback : Fallbacks) {
        if (installed.contains(QLatin1String(fallback)))
            return QLatin1String(fallback);
    }
    // With none of them installed the preferred name is still returned, and install then warns.
    return QLatin1String(Preferred);
}

QStringList MkInterfaceFont::namedFamilies()
{
    return { QStringLiteral("SimSun"), QStringLiteral("SimHei"), QStringLiteral("Times New Roman") };
}

void MkInterfaceFont::install()
{
    const QString chosen = family();
    const QStringList installed = QFontDatabase().families();
    for (const QString &named : namedFamilies()) {
        if (named != chosen && !installed.contains(named))
            QFont::insertSubstitution(named, chosen);
    }
    QFont font = QApplication::font();
    // Substitutions are inserted again on every call, but once the font is set this returns before
    // setFont and the warning.
    if (font.family() == chosen && font.pointSize() == pointSize())
        return;
    font.setFamily(chosen);
    font.setPointSize(pointSize());
    QApplication::setFont(font);
    if (!installed.contains(chosen))
        qCWarning(lcMk) << "no font covering Latin and Chinese is installed; texts may show as boxes";
}
