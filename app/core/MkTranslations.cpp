#include "MkTranslations.h"

#include "MkLogging.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

MK_LOGGING_CATEGORY(MkTranslations)

namespace {
const char *const Files[MkTranslations::Count] = {
    ":/Translation/z540_zh.qm",
    ":/Translation/MkDrawEngineLib_zh.qm",
    ":/Translation/mkmarkdatamanager_zh.qm",
    ":/Translation/mkqrcodelib_zh.qm",
    ":/Translation/mkkeyboard_zh.qm",
};
} // namespace

const char *MkTranslations::file(int index)
{
    return index >= 0 && index < Count ? Files[index] : nullptr;
}

QTranslator *MkTranslations::install(int index, QObject *owner)
{
    auto *translator = new QTranslator(owner);
    const QString path = QString::fromLatin1(file(index));
    // A library that is not linked (a page's test) has no file to load.
    if (QFile::exists(path) && !translator->load(path))
        qCWarning(lcMk) << "cannot load" << path;
    QCoreApplication::installTranslator(translator);
    return translator;
}

void MkTranslations::remove(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}
