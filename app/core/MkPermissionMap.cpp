#include "MkPermissionMap.h"

#include "MkAccountName.h"
#include "MkAccountType.h"
#include "MkAccountsFile.h"
#include "MkOwnerOnlyIni.h"
#include "MkSystemFile.h"
#include "MkTextEncoding.h"

#include <QRegularExpression>
#include <QScopedPointer>
#include <QSettings>
#include <QWidget>

namespace {
// A type written as raw GBK bytes reads back as Latin-1 characters.
QString decodeType(const QString &stored)
{
    bool eightBit = false;
    for (const QChar c : stored) {
        if (c.unicode() > 0xff)
            return stored;
        if (c.unicode() >= 0x80)
            eightBit = true;
    }
    QString decoded;
    if (eightBit && MkTextEncoding::fromLocal8BitStrict(stored.toLatin1(), decoded))
        return decoded;
    return stored;
}
} // namespace

QString MkPermissionMap::currentColumn()
{
    const QSettings accounts(MkAccountsFile::filePath(), MkOwnerOnlyIni::format());
    const QString name = accounts.value(QStringLiteral("Login/CurrentLogin")).toString();
    if (!MkAccountName::isValid(name))
        return MkAccountType::columnOf(QString());
    const QString type = accounts.value(name + QStringLiteral("/AccountType")).toString();
    return MkAccountType::columnOf(decodeType(type));
}

MkPermissionMap::Map MkPermissionMap::build()
{
    return build(currentColumn());
}

MkPermissionMap::Map MkPermissionMap::build(const QString &column)
{
    QScopedPointer<QSettings> system(MkSystemFile::open());
    const QStringList keys = system->allKeys();
    QVariantList values;
    for (const QString &key : keys) {
        const QVariantMap columns = system->value(key).toMap();
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
            if (it.key() == column) {
                values.append(it.value());
                break;
            }
        }
    }
    Map map;
    map.insert(keys, values);
    return map;
}

void MkPermissionMap::apply(const Map &map, const QList<QList<QWidget *>> &pages)
{
    if (map.isEmpty())
        return;
    const QStringList keys = map.firstKey();
    const QVariantList values = map.first();
    if (keys.size() != values.size())
        return;
    for (const QList<QWidget *> &page : pages) {
        if (page.isEmpty())
            return;
    }
    for (int i = 0; i < keys.size(); ++i) {
        const QString name = widgetName(keys.at(i));
        const bool enabled = values.at(i).toBool();
        for (const QList<QWidget *> &page : pages) {
            for (QWidget *widget : page) {
                if (widget->objectName() == name) {
                    widget->setEnabled(enabled);
                    break;
                }
            }
        }
    }
}

QStringList MkPermissionMap::deniedNames(const Map &map)
{
    QStringList names;
    if (map.isEmpty() || map.firstKey().size() != map.first().size())
        return names;
    const QStringList keys = map.firstKey();
    const QVariantList values = map.first();
    for (int i = 0; i < keys.size(); ++i) {
        if (!values.at(i).toBool())
            names.append(widgetName(keys.at(i)));
    }
    return names;
}

QString MkPermissionMap::widgetName(const QString &key)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    return QStringLiteral("btn") + QString(key).remove(whitespace);
}
