#include "MkAccountsFile.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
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

QStringList MkAccountsFile::accountNames()
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("AccountGroup"));
    return settings.childKeys();
}

QString MkAccountsFile::accountType(const QString &name)
{
    if (!MkAccountName::isValid(name))
        return QString();
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(name + QStringLiteral("/AccountType")).toString();
}

bool MkAccountsFile::isAdministrator(const QString &name)
{
    return accountNames().contains(name) && MkAccountType::isAdministrator(accountType(name));
}
