#include "MkLinkConfig.h"

#include <QSettings>

MkLinkConfig MkLinkConfig::read(const QString &path)
{
    MkLinkConfig config;
    const QSettings settings(path, QSettings::IniFormat);
    config.address = QHostAddress(settings.value(QStringLiteral("ip/ip")).toString());
    config.port = settings.value(QStringLiteral("ip/port")).toInt();
    if (config.port < 0 || config.port > 0xFFFF) {
        config.problems.append(QStringLiteral("controller port out of range: %1").arg(config.port));
        config.port = 0;
    }
    config.packSleep = settings.value(QStringLiteral("opt/packSleep")).toInt();
    if (config.packSleep < 0 || config.packSleep > MaxPause) {
        config.problems.append(QStringLiteral("pause after each frame out of range: %1 ms").arg(config.packSleep));
        config.packSleep = 0;
    }
    // Sections are parsed as they are read: the status is known only now.
    if (settings.status() != QSettings::NoError)
        config.problems.append(QStringLiteral("the file does not parse whole"));
    return config;
}
