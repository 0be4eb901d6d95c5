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
    // Read wide, so that a pause beyond int is held at the longest too.
    bool isNumber = false;
    const qint64 pause = settings.value(QStringLiteral("opt/packSleep")).toLongLong(&isNumber);
    if (isNumber && pause > MaxPause) {
        config.problems.append(QStringLiteral("pause after each frame of %1 ms taken as %2 ms").arg(pause).arg(MaxPause));
        config.packSleep = MaxPause;
    } else if (isNumber && pause < 0) {
        config.problems.append(QStringLiteral("pause after each frame out of range: %1 ms").arg(pause));
    } else {
        config.packSleep = int(pause);
    }
    // Sections are parsed as they are read: the status is known only now.
    if (settings.status() != QSettings::NoError)
        config.problems.append(QStringLiteral("the file does not parse whole"));
    return config;
}
