#ifndef MKACCOUNTSFUZZ_H
#define MKACCOUNTSFUZZ_H

#include "MkAccountsFile.h"
#include "MkPasswordDigest.h"

#include <QSettings>

// Adds an account to Permission.ini the way the users page does (the login
// dialog writes its first account the same way) and makes it the current
// login; false when the file could not be written.
inline bool mkAddAccount(const QString &name, const QString &password, const QString &type)
{
    QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
    accounts.beginGroup(QStringLiteral("AccountGroup"));
    accounts.setValue(name, name);
    accounts.endGroup();
    accounts.beginGroup(name);
    accounts.setValue(QStringLiteral("AccountName"), name);
    accounts.setValue(QStringLiteral("Passwd"), MkPasswordDigest::digest(password));
    accounts.setValue(QStringLiteral("AccountType"), type);
    accounts.endGroup();
    accounts.beginGroup(QStringLiteral("Login"));
    accounts.remove(QString());
    accounts.setValue(QStringLiteral("CurrentLogin"), name);
    accounts.endGroup();
    accounts.sync();
    return accounts.status() == QSettings::NoError;
}

#endif // MKACCOUNTSFUZZ_H
