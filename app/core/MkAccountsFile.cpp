#include "MkAccountsFile.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
#include "MkFactoryDefaults.h"
#include "MkLogging.h"
#include "MkOwnerOnlyIni.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"

#include <QSettings>

MK_LOGGING_CATEGORY(MkAccountsFile)

QString MkAccountsFile::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Permission.ini"));
}

QString MkAccountsFile::currentLogin()
{
    const QSettings settings(filePath(), MkOwnerOnlyIni::format());
    return settings.value(QStringLiteral("Login/CurrentLogin")).toString();
}

QStringList MkAccountsFile::accountNames()
{
    QSettings settings(filePath(), MkOwnerOnlyIni::format());
    settings.beginGroup(QStringLiteral("AccountGroup"));
    return settings.childKeys();
}

QString MkAccountsFile::accountType(const QString &name)
{
    if (!MkAccountName::isValid(name))
        return QString();
    const QSettings settings(filePath(), MkOwnerOnlyIni::format());
    return settings.value(name + QStringLiteral("/AccountType")).toString();
}

bool MkAccountsFile::isAdministrator(const QString &name)
{
    return accountNames().contains(name) && MkAccountType::isAdministrator(accountType(name));
}

bool MkAccountsFile::writeFirstAccount(bool makeCurrent)
{
    QSettings settings(filePath(), MkOwnerOnlyIni::format());
    settings.beginGroup(QStringLiteral("AccountGroup"));
    const bool hasAccounts = !settings.childKeys().isEmpty();
    settings.endGroup();
    if (hasAccounts)
        return false;

    const QString name = MkFactoryDefaults::firstAccountName();
    settings.setValue(QStringLiteral("AccountGroup/") + name, name);
    settings.beginGroup(name);
    settings.setValue(QStringLiteral("AccountName"), name);
    settings.setValue(QStringLiteral("Passwd"), MkPasswordDigest::digest(MkFactoryDefaults::firstAccountPassword()));
    settings.setValue(QStringLiteral("AccountType"), MkFactoryDefaults::firstAccountType());
    settings.endGroup();
    if (makeCurrent && settings.value(QStringLiteral("Login/CurrentLogin")).toString().isEmpty())
        settings.setValue(QStringLiteral("Login/CurrentLogin"), name);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcMk) << "cannot write" << settings.fileName();
        return false;
    }
    return true;
}
