#include "MkOwnerOnlyIni.h"

#include "MkLogging.h"
#include "MkSafeFile.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

MK_LOGGING_CATEGORY(MkOwnerOnlyIni)

namespace {
// Qt's INI reader and writer work on files only: a scratch file in a
// private folder stands between them and the device.
QString scratchPath(const QTemporaryDir &folder)
{
    return folder.filePath(QStringLiteral("scratch.ini"));
}

bool readIni(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray content = device.readAll();
    QTemporaryDir folder;
    QFile scratch(scratchPath(folder));
    if (!folder.isValid() || !scratch.open(QIODevice::WriteOnly) || scratch.write(content) != content.size()
        || !scratch.flush()) {
        qCWarning(lcMk) << "cannot read an INI file through" << scratch.fileName() << scratch.errorString();
        return false;
    }
    scratch.close();
    // The lines Qt's reader cannot parse are left out, as they are by Qt's own format.
    const QSettings ini(scratch.fileName(), QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        map.insert(key, ini.value(key));
    return true;
}

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    {
        QSettings ini(scratchPath(folder), QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile scratch(scratchPath(folder));
    if (!scratch.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = scratch.readAll();
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return device.write(content) == content.size() && MkSafeFile::flush(device);
}
} // namespace

QSettings::Format MkOwnerOnlyIni::format()
{
    // Qt offers only 16 custom formats: register this one once per process.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni, Qt::CaseSensitive);
    return registered;
}
