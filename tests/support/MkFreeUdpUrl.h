#ifndef MKFREEUDPURL_H
#define MKFREEUDPURL_H

#include <QHostAddress>
#include <QUdpSocket>
#include <QUrl>

// A UDP source's address on a loopback port that no socket holds just now.
inline QUrl mkFreeUdpUrl()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return QUrl(QStringLiteral("udp://127.0.0.1:%1").arg(probe.localPort()));
}

#endif // MKFREEUDPURL_H
