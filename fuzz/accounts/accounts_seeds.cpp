// Writes accounts files as the program writes them, as seeds for
// fuzz_accounts, into the folder given as argument: the first account the
// login dialog writes, then accounts of every type added by the users page
// and a login.
#include "MkAccountsFuzz.h"
#include "MkAppFuzzSetup.h"
#include "MkFactoryDefaults.h"

#include <QDir>
#include <QFile>

namespace {
bool keep(const QDir &out, const QString &name)
{
    QFile::remove(out.filePath(name));
    return QFile::copy(MkAccountsFile::filePath(), out.filePath(name));
}
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    mkAppFuzzSetup("accounts_seeds");
    bool ok = mkAddAccount(MkFactoryDefaults::firstAccountName(), MkFactoryDefaults::firstAccountPassword(),
                           MkFactoryDefaults::firstAccountType())
              && keep(out, QStringLiteral("seed-first-account.ini"));
    ok = ok && mkAddAccount(QStringLiteral("line 2"), QStringLiteral("1234"), QStringLiteral("Operation-1"))
         && mkAddAccount(QStringLiteral("张工"), QStringLiteral("密码"), QStringLiteral("设计员"))
         && mkAddAccount(QStringLiteral("qa"), QStringLiteral("x"), QStringLiteral("Operation-2"))
         && keep(out, QStringLiteral("seed-accounts.ini"));
    return ok ? 0 : 1;
}
