/*
 * Decides where the file pages may write and paste, and which program files are protected. Every
 * path is compared after resolution, using the canonical path when it exists and the cleaned
 * absolute path otherwise, with the isInside prefix test. Files mode allows the markfile folder,
 * the font folder and removable drives; Fonts mode allows only the font folder. No mode allows a
 * folder that is or holds the program folder.
 */
#include "MkFileAreas.h"

#include "MkFactoryDefaults.h"
#include "MkProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// The resolved path; for a path that does not exist, its cleaned form.
QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool onRemovableDrive(const QString &folder)
{
    const QString drives = resolved(MkFactoryDefaults::removableDrives());
    // The drives root itself is no drive; only folders below it count.
    if (folder == drives || !MkFileAreas::isInside(folder, drives))
        return false;
    // The panel's system partition and its hidden partition are no removable drives.
    const QStringList internal{resolved(MkFactoryDefaults::systemPartition()),
                               resolved(QDir(drives).filePath(QStringLiteral("mmcblk3p2")))};
    for (const QString &partition : internal) {
        if (MkFileAreas::isInside(folder, partition))
            return false;
    }
    return true;
}
} // namespace

bool MkFileAreas::isRemovableDrive(const QString &mountPoint)
{
    // Relative paths and any ".." component are refused before cleaning, so cleanPath cannot move
    // the path out of the drives folder.
    if (!QDir::isAbsolutePath(mountPoint) || mountPoint.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return false;
    const QString cleaned = QDir::cleanPath(mountPoint);
    const QString drives = QDir::cleanPath(MkFactoryDefaults::removableDrives());
    if (cleaned == drives || !isInside(cleaned, drives) || !QFileInfo(cleaned).isDir())
        return false;
    const QString path = resolved(cleaned);
    // A drive that holds the program folder is refused.
    return onRemovableDrive(path) && !isInside(resolved(MkProgramFolder::path()), path);
}

bool MkFileAreas::isInside(const QString &path, const QString &folder)
{
    // A "/" is appended before the prefix test: for the folder "/a/b", "/a/b/c" is inside but
    // "/a/bc" is not. An empty folder contains nothing.
    return !folder.isEmpty()
           && (path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')));
}

MkFileAreas::MkFileAreas(Mode mode)
    : areaMode(mode)
{
}

bool MkFileAreas::mayWriteIn(const QString &folder) const
{
    if (!QFileInfo(folder).isDir())
        return false;
    const QString path = resolved(folder);
    const QString program = resolved(MkProgramFolder::path());
    // Refuses the program folder and every folder above it.
    if (isInside(program, path))
        return false;
    const QString fonts = resolved(MkFactoryDefaults::fontFolder());
    if (areaMode == Fonts)
        return isInside(path, fonts);
    return isInside(path, resolved(MkProgramFolder::filePath(QStringLiteral("markfile")))) || isInside(path, fonts)
           || onRemovableDrive(path);
}

bool MkFileAreas::mayPaste(const QString &source) const
{
    // Files mode pastes anything; Fonts mode pastes only existing files with a font suffix.
    return areaMode == Files || (QFileInfo(source).isFile() && isFontFile(source));
}

bool MkFileAreas::isFontFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("ttf") || suffix == QLatin1String("ttc") || suffix == QLatin1String("shx");
}

bool MkFileAreas::isProtected(const QString &path)
{
    const QFileInfo file(resolved(path));
    // Only files directly in the program folder can be protected, because file.path() is the
    // parent folder.
    if (file.path() != resolved(MkProgramFolder::path()))
        return false;
    QString name = file.fileName();
    // The ".bad" suffix is stripped, so "System.bad" is protected like "System", and
    // "X_Setting.bad" like "X_Setting".
    if (name.endsWith(QLatin1String(".bad")))
        name.chop(4);
    static const QStringList files{QStringLiteral("Permission.ini"), QStringLiteral("System"),
                                   QStringLiteral("Factory.ini")};
    return files.contains(name) || name.endsWith(QLatin1String("_Setting"));
}
