/*
 * Reads factory settings from Factory.ini in the program folder, each accessor naming one key and
 * the value to use when the key is absent or not a single text. Every call opens the file anew, so
 * edits to it show on the next read.
 */
#include "MkFactoryDefaults.h"

#include "MkLogging.h"
#include "MkProgramFolder.h"

#include <QSettings>

MK_LOGGING_CATEGORY(MkFactoryDefaults)

QString MkFactoryDefaults::value(const QString &key, const QString &factory)
{
    const QSettings settings(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
    const QVariant stored = settings.value(key);
    // A parse error only warns, and values Qt could still read are used.
    if (settings.status() != QSettings::NoError)
        qCWarning(lcMk) << "Factory.ini does not parse whole; reading" << key << "from what it holds";
    if (!stored.isValid())
        return factory;
    // A list (an unquoted comma) or a value that is no text (a point, a
    // rectangle) would turn into an empty text: such a value is not taken.
    QVariant text = stored;
    if (stored.userType() == QMetaType::QStringList || stored.userType() == QMetaType::QVariantList
        || !text.convert(QMetaType::QString)) {
        qCWarning(lcMk) << "Factory.ini:" << key << "is no single text; the factory value is used";
        return factory;
    }
    return text.toString();
}

bool MkFactoryDefaults::codeMatches(const QString &typed, const QString &code)
{
    // An empty code matches nothing, so a key set to an empty value turns its code off instead of
    // accepting an empty entry.
    return !code.isEmpty() && typed == code;
}

QString MkFactoryDefaults::firstAccountName()
{
    return QStringLiteral("admini");
}

QString MkFactoryDefaults::firstAccountType()
{
    return QStringLiteral("Administrator");
}

QString MkFactoryDefaults::firstAccountPassword()
{
    // Read as plain stored text; writeFirstAccount digests it before it is written.
    return value(QStringLiteral("Login/FirstRunPassword"), QStringLiteral("731864"));
}

quint16 MkFactoryDefaults::logSocketPort()
{
    const quint16 factory = 1234;
    bool ok = false;
    // The factory port goes through value as text, so both sources share the same parse.
    const uint port = value(QStringLiteral("Log/WebSocketPort"), QString::number(factory)).toUInt(&ok);
    // toUInt fails on text such as "-1" or "abc", while "70000" parses but lies above 65535; both
    // give the factory port.
    return ok && port <= 65535 ? static_cast<quint16>(port) : factory;
}

QString MkFactoryDefaults::networkInterfacesFile()
{
    return value(QStringLiteral("Network/InterfacesFile"), QStringLiteral("/etc/network/interfaces"));
}

QString MkFactoryDefaults::networkRestartProgram()
{
    return value(QStringLiteral("Network/RestartProgram"), QStringLiteral("/etc/init.d/networking"));
}

QString MkFactoryDefaults::systemPartition()
{
    return value(QStringLiteral("FileManager/SystemPartition"), QStringLiteral("/media/mmcblk3p1"));
}

QString MkFactoryDefaults::systemPartitionCode()
{
    return value(QStringLiteral("FileManager/SystemPartitionCode"), QStringLiteral("wexa"));
}

QString MkFactoryDefaults::fontFolder()
{
    return value(QStringLiteral("FileManager/FontFolder"), QStringLiteral("/usr/lib/fonts/"));
}

QString MkFactoryDefaults::removableDrives()
{
    return value(QStringLiteral("FileManager/RemovableDrives"), QStringLiteral("/media"));
}

QString MkFactoryDefaults::crashNoticeProgram()
{
    // The default lies in the program folder, resolved when the call is made.
    return value(QStringLiteral("Crash/NoticeProgram"), MkProgramFolder::filePath(QStringLiteral("z540-crashnotice")));
}

QString MkFactoryDefaults::serviceQuitCode()
{
    // Service codes come through value, so Factory.ini can replace them, and they are compared
    // through codeMatches.
    return value(QStringLiteral("Service/QuitCode"), QStringLiteral("kvel"));
}

QString MkFactoryDefaults::serviceDesktopCode()
{
    return value(QStringLiteral("Service/DesktopCode"), QStringLiteral("kvo4"));
}

QString MkFactoryDefaults::serviceShowBatteryCode()
{
    return value(QStringLiteral("Service/ShowBatteryCode"), QStringLiteral("glimb"));
}

QString MkFactoryDefaults::serviceHideBatteryCode()
{
    return value(QStringLiteral("Service/HideBatteryCode"), QStringLiteral("brune"));
}
