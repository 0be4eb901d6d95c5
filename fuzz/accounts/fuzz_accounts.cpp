// Reads the input as Permission.ini: the current login, the accounts, their
// types and passwords and the settings file of each, which must stay inside
// the program folder. An account added as the users page adds one is then
// listed with its type and password, the current login, and every account
// listed before is still there.
#include "MkAccountsFuzz.h"
#include "MkAppFuzzSetup.h"
#include "MkSettingsManager.h"

#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *base = nullptr;
const QString added = QStringLiteral("fuzz-added");
const QString password = QStringLiteral("secret 731864");

void checkSettingsPath(const QString &folder, const QString &path, const QString &account)
{
    if (path.isEmpty())
        return;
    if (!MkProgramFolder::contains(path)
        || QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath()
        || QFileInfo(path).fileName() != account + QStringLiteral("_Setting"))
        std::abort();
}

QStringList readAccounts(const QString &folder)
{
    const QStringList names = MkAccountsFile::accountNames();
    // Each account reads the file anew several times: the first few take
    // every path, the rest are only listed.
    for (const QString &name : names.mid(0, 8)) {
        MkAccountsFile::accountType(name);
        MkAccountsFile::isAdministrator(name);
        checkSettingsPath(folder, MkSettingsManager::settingsFilePath(name), name);
        QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.beginGroup(name);
        MkPasswordDigest::matches(accounts.value(QStringLiteral("Passwd")).toByteArray(), password);
    }
    const QString login = MkAccountsFile::currentLogin();
    checkSettingsPath(folder, MkSettingsManager::settingsFilePath(), login.isEmpty() ? QStringLiteral("user-0") : login);
    return names;
}
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    base = mkAppFuzzSetup("fuzz_accounts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString folder = mkFreshProgramFolder(*base);
    mkWriteFile(MkAccountsFile::filePath(), input);
    {
        // Sections are parsed when first used: a file with a line QSettings
        // cannot read is no accounts file.
        const QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
        accounts.allKeys();
        if (accounts.status() != QSettings::NoError)
            return 0;
    }
    const QStringList before = readAccounts(folder);

    if (!mkAddAccount(added, password, QStringLiteral("Operation-1")))
        std::abort();
    const QStringList after = readAccounts(folder);
    QSettings accounts(MkAccountsFile::filePath(), QSettings::IniFormat);
    accounts.beginGroup(added);
    if (!after.contains(added) || MkAccountsFile::currentLogin() != added
        || MkAccountsFile::accountType(added) != QLatin1String("Operation-1")
        || !MkPasswordDigest::matches(accounts.value(QStringLiteral("Passwd")).toByteArray(), password))
        std::abort();
    for (const QString &name : before) {
        if (!after.contains(name))
            std::abort();
    }
    return 0;
}
