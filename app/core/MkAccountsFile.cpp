/*
 * Keeps the accounts file and this run's login together: once recordLogin or withholdLogin is
 * called, s_sessionSet and s_session stand in for the file's CurrentLogin, so currentLogin reads
 * the file only before then. Start-up goes through prepareStart, which writes the factory account
 * on a first run, or sets a damaged file aside and withholds the login. Every write goes through
 * change, so an edit lambda reaches the file as one step or not at all.
 */
#include "MkAccountsFile.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
#include "MkFactoryDefaults.h"
#include "MkLogging.h"
#include "MkOperatorNotice.h"
#include "MkOwnerOnlyIni.h"
#include "MkPasswordDigest.h"
#include "MkProgramFolder.h"
#include "MkSafeFile.h"
#include "MkSettingsChange.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <algorithm>

MK_LOGGING_CATEGORY(MkAccountsFile)

namespace {
// The login of this run, once a password was given or the login withheld.
bool s_sessionSet = false;
QString s_session;

const QLatin1String accountGroup("AccountGroup");
} // namespace

QString MkAccountsFile::filePath()
{
    return MkProgramFolder::filePath(QStringLiteral("Permission.ini"));
}

QString MkAccountsFile::currentLogin()
{
    if (s_sessionSet)
        return s_session;
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Login/CurrentLogin")).toString();
}

bool MkAccountsFile::recordLogin(const QString &name)
{
    // The session is set before the write, so this login holds for the run even when the file
    // cannot be written.
    s_sessionSet = true;
    s_session = name;
    const bool recorded = change([&name](QSettings &settings) {
        settings.beginGroup(QStringLiteral("Login"));
        // Removing every key of Login first leaves CurrentLogin as the group's only entry.
        settings.remove(QString());
        settings.setValue(QStringLiteral("CurrentLogin"), name);
        settings.endGroup();
    });
    if (!recorded) {
        MkOperatorNotice::post([name] {
            return QCoreApplication::translate("MkAccountsFile",
                                               "The login of %1 could not be recorded in Permission.ini (the disk "
                                               "may be full): after a restart the account logged in before is "
                                               "logged in.")
                    .arg(name);
        });
    }
    return recorded;
}

void MkAccountsFile::withholdLogin()
{
    s_sessionSet = true;
    s_session.clear();
}

bool MkAccountsFile::isLoginWithheld()
{
    // A recordLogin with an empty name also leaves an empty session and so reads as withheld.
    return s_sessionSet && s_session.isEmpty();
}

void MkAccountsFile::forgetSessionLogin()
{
    s_sessionSet = false;
    s_session.clear();
}

MkAccountsFile::StartState MkAccountsFile::prepareStart()
{
    if (!QFile::exists(filePath())) {
        // The first run starts as the factory administrator, as if logged in.
        if (!writeFirstAccount(true))
            qCWarning(lcMk) << "the first account could not be written: nobody is logged in";
        return FirstRun;
    }
    // An existing file that reads whole and lists accounts is Intact, and the login is left to its
    // CurrentLogin.
    if (!setAsideIfDamaged())
        return Intact;
    withholdLogin();
    return Damaged;
}

bool MkAccountsFile::setAsideIfDamaged()
{
    QFile file(filePath());
    // A file that exists but cannot be opened is not treated as damaged here.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // The raw bytes are read before QSettings parses, so the .bad copy keeps the file exactly as
    // it was found.
    const QByteArray content = file.readAll();
    file.close();
    {
        // Every section read, so that a line anywhere counts.
        const QSettings settings(filePath(), QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        const bool listsAccounts = std::any_of(keys.cbegin(), keys.cend(), [](const QString &key) {
            return key.startsWith(accountGroup + QLatin1Char('/'));
        });
        // Both conditions are needed: a file that parses but has no AccountGroup/ key, or one that
        // lists accounts but has a parse error, counts as damaged.
        if (listsAccounts && settings.status() == QSettings::NoError)
            return false;
    }

    // The copy holds password digests: the owner's only.
    const QString bad = filePath() + QStringLiteral(".bad");
    QString error;
    if (MkSafeFile::write(bad, content, &error, MkSafeFile::OwnerOnly))
        qCWarning(lcMk) << "Permission.ini is damaged: kept as" << bad << "; its readable accounts are used";
    else
        qCWarning(lcMk) << "Permission.ini is damaged and cannot be kept as" << bad << ":" << error;
    MkOperatorNotice::post([] {
        return QCoreApplication::translate("MkAccountsFile",
                                           "Permission.ini is damaged and is kept as \"Permission.ini.bad\": the "
                                           "accounts it still holds are used, and nobody is logged in until a "
                                           "password is given.");
    });
    return true;
}

QStringList MkAccountsFile::accountNames()
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.beginGroup(accountGroup);
    return settings.childKeys();
}

QString MkAccountsFile::accountType(const QString &name)
{
    // Invalid names never reach QSettings as a group path, so "Login" or a name with '/' cannot
    // read another key.
    if (!MkAccountName::isValid(name))
        return QString();
    const QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(name + QStringLiteral("/AccountType")).toString();
}

bool MkAccountsFile::isAdministrator(const QString &name)
{
    // Listing in AccountGroup is checked too, so a leftover group with an Administrator type but
    // no entry in the list does not count.
    return accountNames().contains(name) && MkAccountType::isAdministrator(accountType(name));
}

bool MkAccountsFile::writeFirstAccount(bool makeCurrent)
{
    // An existing file, damaged or not, keeps its accounts.
    if (QFile::exists(filePath()))
        return false;
    const QString name = MkFactoryDefaults::firstAccountName();
    const bool written = change([&](QSettings &settings) {
        // The account is listed under AccountGroup with its own name as the value, and its details
        // go into a group of the same name.
        settings.setValue(accountGroup + QLatin1Char('/') + name, name);
        settings.beginGroup(name);
        settings.setValue(QStringLiteral("AccountName"), name);
        settings.setValue(QStringLiteral("Passwd"), MkPasswordDigest::digest(MkFactoryDefaults::firstAccountPassword()));
        settings.setValue(QStringLiteral("AccountType"), MkFactoryDefaults::firstAccountType());
        settings.endGroup();
        if (makeCurrent)
            settings.setValue(QStringLiteral("Login/CurrentLogin"), name);
    });
    if (!written)
        qCWarning(lcMk) << "cannot write" << filePath();
    return written;
}

bool MkAccountsFile::change(const std::function<void(QSettings &)> &edit)
{
    return MkSettingsChange::apply(filePath(), MkOwnerOnlyIni::format(), edit);
}
