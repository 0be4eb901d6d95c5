#include "MkAccountsFile.h"

#include "MkProgramFolder.h"

#include <QSettings>

QString MkAccountsFile::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Permission.ini"));
}

QString MkAccountsFile::currentLogin()
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Login/CurrentLogin")).toString();
}
