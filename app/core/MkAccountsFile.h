#ifndef MKACCOUNTSFILE_H
#define MKACCOUNTSFILE_H

#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

// The accounts file Permission.ini in the program folder, as far as the
// layers below the login dialog need it: where it is, who is logged in,
// which accounts it lists and what type each one has, and changes stored
// whole or not at all. It is read with Qt's own INI format (which needs no
// scratch file, so a full disk does not hide the accounts) and written
// through MkOwnerOnlyIni.
//
// Only a missing file is a first run. A file Qt's INI reader cannot read
// whole, or one that lists no account, is damaged: its readable lines are
// read as Qt reads them, it is kept as "Permission.ini.bad", reported, never
// replaced by the factory account, and nobody is logged in until a password
// is given.
class MkAccountsFile
{
public:
    enum StartState { Intact, FirstRun, Damaged };

    static QString filePath();
    // The account logged in in this run: the one whose password was given
    // last (recordLogin), nobody while the login is withheld, else the
    // file's "CurrentLogin". Empty when there is none.
    static QString currentLogin();
    // A password was given for name: it is the current login from now on,
    // and recorded in the file; false when the file could not be written
    // (the operator is told: a restart would start as the account before).
    static bool recordLogin(const QString &name);
    // Nobody is logged in until recordLogin.
    static void withholdLogin();
    static bool isLoginWithheld();
    // Back to the file's "CurrentLogin" (for tests that write the file).
    static void forgetSessionLogin();

    // Start-up: a missing file gets the factory administrator "admini" as
    // the current login; a damaged one is set aside and the login withheld.
    static StartState prepareStart();
    // True when the file exists and is damaged; it is then kept as
    // "Permission.ini.bad" (once per run and damage), logged and reported.
    static bool setAsideIfDamaged();

    // The keys of the group "AccountGroup", the list of accounts.
    static QStringList accountNames();
    // The stored type of an account (English or Chinese); empty when the
    // account has none or the name is not a valid account name.
    static QString accountType(const QString &name);
    // Writes the factory administrator "admini" when the file does not exist
    // and, with makeCurrent, records it as the current login. False when the
    // file exists or cannot be written.
    static bool writeFirstAccount(bool makeCurrent);
    // True for a listed account whose type is "Administrator" in either language.
    static bool isAdministrator(const QString &name);

    // One change to the file, stored whole or not at all (MkSettingsChange).
    static bool change(const std::function<void(QSettings &)> &edit);

private:
    MkAccountsFile() = delete;
};

#endif // MKACCOUNTSFILE_H
