#ifndef MKSTARTUPFILES_H
#define MKSTARTUPFILES_H

#include <QDir>
#include <QFile>
#include <QString>

// The files a program folder needs for the program as it starts in a test:
// Factory.ini without the log WebSocket (port 0, so that runs side by side
// do not meet) and ipConfig.ini naming a controller on loopback.
//     QVERIFY(MkStartupFiles::write(folder.path(), controller.port()));
namespace MkStartupFiles {

inline bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool write(const QString &folder, quint16 controllerPort)
{
    const QDir dir(folder);
    return put(dir.filePath(QStringLiteral("Factory.ini")), "[Log]\nWebSocketPort=0\n")
           && put(dir.filePath(QStringLiteral("ipConfig.ini")),
                  QStringLiteral("[ip]\r\nip=127.0.0.1\r\nport=%1\r\n[opt]\r\nmsleep=100\r\npackSleep=1")
                      .arg(controllerPort)
                      .toLatin1());
}

} // namespace MkStartupFiles

#endif // MKSTARTUPFILES_H
