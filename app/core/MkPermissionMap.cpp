/*
 * Finds the permission column of the logged-in account and reads that column's grants from the
 * System file.
 */
#include "MkPermissionMap.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkSystemFile.h"
#include "MkTextEncoding.h"

#include <QScopedPointer>
#include <QSettings>

namespace {
// A type written as raw GBK bytes reads back as Latin-1 characters.
QString decodeType(const QString &stored)
{
    bool eightBit = false;
    // Any character above 0xff means the text is already real Unicode and is returned as it is;
    // pure ASCII needs no decoding either.
    for (const QChar c : stored) {
        if (c.unicode() > 0xff)
            return stored;
        if (c.unicode() >= 0x80)
            eightBit = true;
    }
    QString decoded;
    // toLatin1 turns each character back into its byte before the strict decode; if those bytes do
    // not decode, the stored string is kept.
    if (eightBit && MkTextEncoding::fromLocal8BitStrict(stored.toLatin1(), decoded))
        return decoded;
    return stored;
}
} // namespace

QString MkPermissionMap::currentColumn()
{
    const QString name = MkAccountsFile::currentLogin();
    if (!MkAccountName::isValid(name))
        return MkAccountType::columnOf(QString());
    return MkAccountType::columnOf(decodeType(MkAccountsFile::accountType(name)));
}

bool MkPermissionMap::read(const QString &column, QHash<QString, bool> *grants)
{
    QScopedPointer<QSettings> system(MkSystemFile::open());
    const QStringList keys = system->allKeys();
    // grants is cleared even when the file has no keys, so a false return leaves it empty.
    grants->clear();
    for (const QString &key : keys)
        grants->insert(key, system->value(key).toMap().value(column).toString() == QLatin1String("1"));
    return !keys.isEmpty();
}
