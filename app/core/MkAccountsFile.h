#ifndef MKACCOUNTSFILE_H
#define MKACCOUNTSFILE_H

#include <QString>
#include <QStringList>

// The accounts file Permission.ini in the program folder, as far as the
// layers below the login dialog need it: where it is, who logged in last,
// which accounts it lists and what type each one has.
class MkAccountsFile
{
public:
    static QString filePath();
    // The account logged in last, empty when there is none.
    static QString currentLogin();
    // The keys of the group "AccountGroup", the list of accounts.
    static QStringList accountNames();
    // The stored type of an account (English or Chinese); empty when the
    // account has none or the name is not a valid account name.
    static QString accountType(const QString &name);
    // On a first run (no account listed) writes the factory administrator
    // "admini" and, with makeCurrent, records it as the current login when
    // none is recorded. False when accounts existed or the file cannot be
    // written.
    static bool writeFirstAccount(bool makeCurrent);
    // True for a listed account whose type is "Administrator" in either language.
    static bool isAdministrator(const QString &name);

private:
    MkAccountsFile() = delete;
};

#endif // MKACCOUNTSFILE_H
