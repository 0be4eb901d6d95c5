#include "MkFactoryDefaults.h"

#include "MkProgramFolder.h"

#include <QSettings>

QString MkFactoryDefaults::value(const QString &key, const QString &factory)
{
    const QSettings settings(MkProgramFolder::filePath(QStringLiteral("Factory.ini")), QSettings::IniFormat);
    return settings.value(key, factory).toString();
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
    return value(QStringLiteral("Login/FirstRunPassword"), QStringLiteral("731864"));
}

quint16 MkFactoryDefaults::logSocketPort()
{
    const quint16 factory = 1234;
    bool ok = false;
    const uint port = value(QStringLiteral("Log/WebSocketPort"), QString::number(factory)).toUInt(&ok);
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
    return value(QStringLiteral("Crash/NoticeProgram"), MkProgramFolder::filePath(QStringLiteral("z540-crashnotice")));
}

QString MkFactoryDefaults::serviceQuitCode()
{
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
