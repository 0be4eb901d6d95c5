/*
 * Maps an index to one of the bundled translation resources and installs or removes a translator
 * for it, logging any failure under the program's category. install always creates and installs a
 * translator owned by the given object, even when loading fails, so the caller always has
 * something to pass to remove. remove also clears the caller's pointer, so a second call does
 * nothing. qtTexts translates the standard button names through whichever translators are
 * installed when it is called.
 */
#include "MkTranslations.h"

#include "MkLogging.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

MK_LOGGING_CATEGORY(MkTranslations)

namespace {
// Indexed by the number passed to install and sized by Count, so adding a file means raising Count
// as well.
const char *const Files[MkTranslations::Count] = {
    ":/Translation/z540_zh.qm",
    ":/Translation/MkDrawEngineLib_zh.qm",
    ":/Translation/mkmarkdatamanager_zh.qm",
    ":/Translation/mkqrcodelib_zh.qm",
    ":/Translation/mkkeyboard_zh.qm",
};

// As Qt's platform theme names the standard buttons.
const char *const qtButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),      QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Discard"), QT_TRANSLATE_NOOP("QPlatformTheme", "Open"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Apply"),   QT_TRANSLATE_NOOP("QPlatformTheme", "Abort"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Retry"),   QT_TRANSLATE_NOOP("QPlatformTheme", "Ignore"),
};
} // namespace

const char *MkTranslations::file(int index)
{
    return index >= 0 && index < Count ? Files[index] : nullptr;
}

QTranslator *MkTranslations::install(int index, QObject *owner)
{
    auto *translator = new QTranslator(owner);
    // An index outside 0 to Count-1 gives null here, which becomes empty text; QFile::exists then
    // fails and the translator is installed empty.
    const QString path = QString::fromLatin1(file(index));
    // A library that is not linked (a page's test) has no file to load.
    if (QFile::exists(path) && !translator->load(path))
        qCWarning(lcMk) << "cannot load" << path;
    QCoreApplication::installTranslator(translator);
    return translator;
}

QStringList MkTranslations::qtTexts()
{
    QStringList texts;
    // Each name is looked up under the platform theme's context, which is how Qt's own message
    // boxes ask for them.
    for (const char *text : qtButtonTexts)
        texts << QCoreApplication::translate("QPlatformTheme", text);
    return texts;
}

void MkTranslations::remove(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}
