/*
 * Resolves the program folder: a path stored by setPath, made absolute and cleaned, takes
 * precedence over the executable's folder, and filePath and contains both resolve against
 * whichever one applies.
 */
#include "MkProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString MkProgramFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

QString MkProgramFolder::filePath(const QString &relative)
{
    return QDir(path()).filePath(relative);
}

// Both sides are made absolute and cleaned, and the prefix must end at a slash, so /opt/mk matches
// /opt/mk/fonts but not /opt/mkdata.
bool MkProgramFolder::contains(const QString &absolutePath)
{
    const QString root = QDir::cleanPath(QFileInfo(path()).absoluteFilePath());
    const QString candidate = QDir::cleanPath(QFileInfo(absolutePath).absoluteFilePath());
    return candidate == root || candidate.startsWith(root + QLatin1Char('/'));
}

void MkProgramFolder::setPath(const QString &folder)
{
    overridePath() = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}
