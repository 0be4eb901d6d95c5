#include "MkFactoryDefaults.h"

#include "MkProgramFolder.h"

#include <QSettings>

QString MkFactoryDefaults::value(const QString &key, const QString &factory)
{
    const QSettings settings(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
    return settings.value(key, factory).toString();
}

QString MkFactoryDefaults::firstAccountName()
{
    return QStringLiteral("admini");
}

QString MkFactoryDefaults::firstAccountType()
{
    return QStringLiteral("Administrator");
}

QString MkFactoryDefaults::firstAccountPassword()
{
    return value(QStringLiteral("Login/FirstRunPassword"), QStringLiteral("731864"));
}
