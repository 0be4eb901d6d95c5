/*
 * Keeps a template file in the program folder, restores it from a factory resource when it is
 * missing, and reads it through a caller's callback. When the file exists but cannot be read, it
 * is renamed to .bad and a fresh factory copy is written. An optional process-wide hook is then
 * told, and the factory resource itself is read as the last resort.
 */
#include "MkTemplateFile.h"

#include "MkLogging.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"

#include <QFile>

MK_LOGGING_CATEGORY(MkTemplateFile)

namespace {
MkTemplateFile::DamageReport &damageReport()
{
    // Empty until setDamageReport sets it; load calls it only when it is set.
    static MkTemplateFile::DamageReport report;
    return report;
}
} // namespace

void MkTemplateFile::setDamageReport(const DamageReport &report)
{
    damageReport() = report;
}

QString MkTemplateFile::ensure(const QString &fileName, const QString &factoryResource)
{
    const QString path = MkProgramFolder::filePath(fileName);
    if (!QFile::exists(path)) {
        QFile factory(factoryResource);
        if (factory.open(QIODevice::ReadOnly) && write(path, factory.readAll())) {
            qCInfo(lcMk) << "template file restored from factory copy:" << path;
        } else {
            qCWarning(lcMk) << "cannot restore template file" << path;
        }
    }
    // The path is returned whether or not the restore worked.
    return path;
}

void MkTemplateFile::load(const QString &fileName, const QString &factoryResource,
                          const std::function<bool(const QString &path)> &read)
{
    const QString path = ensure(fileName, factoryResource);
    if (read(path))
        return;
    if (!QFile::exists(path)) { // not restored: the factory copy serves
        read(factoryResource);
        return;
    }
    qCWarning(lcMk) << "template file unreadable or damaged:" << path;
    const bool keptAside = putAside(path, factoryResource);
    if (damageReport())
        damageReport()(fileName, keptAside);
    // A callback that rejects the restored copy as well falls back to the resource.
    if (!keptAside || !read(path))
        read(factoryResource);
}

bool MkTemplateFile::putAside(const QString &path, const QString &factoryResource)
{
    const QString kept = path + QStringLiteral(".bad");
    // Any earlier .bad copy is removed first, since QFile::rename does not overwrite an existing
    // file.
    QFile::remove(kept);
    if (!QFile::rename(path, kept)) {
        qCWarning(lcMk) << "cannot put the damaged template file aside:" << path;
        return false;
    }
    QFile factory(factoryResource);
    if (!factory.open(QIODevice::ReadOnly) || !write(path, factory.readAll()))
        qCWarning(lcMk) << "template file damaged: kept as" << kept << "but not restored";
    else
        qCWarning(lcMk) << "template file damaged: kept as" << kept << "and restored from its factory copy";
    // True means the damaged file is out of the way, even if no fresh copy was written; load's
    // second read then fails and it reads the resource.
    return true;
}

bool MkTemplateFile::write(const QString &path, const QByteArray &content, QString *error)
{
    return MkSafeFile::write(path, content, error, MkSafeFile::OwnerOnly);
}
