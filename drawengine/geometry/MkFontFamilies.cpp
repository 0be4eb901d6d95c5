/*
 * Answers whether a family name is drawn as itself. It uses a mutex-guarded set of case-folded
 * family keys, filled on first use and marked stale whenever the application reports a font
 * database change.
 */
#include "MkFontFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QSet>

namespace {
struct KnownFamilies
{
    QMutex mutex;
    QSet<QString> names;
    bool read = false;
    bool watching = false;
};

KnownFamilies &knownFamilies()
{
    // Allocated on the first call and never freed.
    static auto *known = new KnownFamilies;
    return *known;
}

// "Family [Foundry]", as the database names a family two foundries share.
QString familyKey(const QString &family)
{
    const int foundry = family.indexOf(QLatin1String(" ["));
    // "Arial [Monotype]" and "ARIAL" both give "arial"; a name that starts with " [" is kept
    // whole.
    return (foundry > 0 ? family.left(foundry) : family).trimmed().toCaseFolded();
}
} // namespace

bool MkFontFamilies::isInstalled(const QString &family)
{
    // Empty names and names with substitutes return at once, without taking the lock.
    if (family.trimmed().isEmpty() || !QFont::substitutes(family).isEmpty())
        return true;
    KnownFamilies &known = knownFamilies();
    QMutexLocker lock(&known.mutex);
    if (!known.watching && qGuiApp) {
        known.watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
            QMutexLocker relock(&knownFamilies().mutex);
            // Only the flag is cleared here; the set is rebuilt on the next call.
            knownFamilies().read = false;
        });
    }
    if (!known.read) {
        known.names.clear();
        for (const QString &name : QFontDatabase().families())
            known.names.insert(familyKey(name));
        // The machine's default and the program's own font stand for what
        // they are drawn in.
        known.names.insert(familyKey(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()));
        if (qGuiApp)
            known.names.insert(familyKey(QGuiApplication::font().family()));
        // Without a QGuiApplication, no change signal can mark the set stale, so it is rebuilt on
        // every call.
        known.read = qGuiApp != nullptr;
    }
    return known.names.contains(familyKey(family));
}
