#ifndef MKLINKCONFIG_H
#define MKLINKCONFIG_H

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The controller link's settings as ipConfig.ini holds them: the
// controller's address and port (group "ip", keys "ip" and "port") and the
// pause after each frame (group "opt", key "packSleep", milliseconds). A
// missing key reads as empty: no address, port 0, no pause. A port out of
// its range and a negative pause read as 0, a pause above MaxPause as
// MaxPause; problems names each, and a file that does not parse whole.
struct MkLinkConfig
{
    // The longest pause after a frame taken from the file.
    static constexpr int MaxPause = 60000;

    static MkLinkConfig read(const QString &path);

    QHostAddress address;
    int port = 0;
    int packSleep = 0;
    QStringList problems;
};

#endif // MKLINKCONFIG_H
