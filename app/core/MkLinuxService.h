#ifndef MKLINUXSERVICE_H
#define MKLINUXSERVICE_H

#include "MkCommandRunner.h"

#include <QObject>
#include <QStringList>

class QJsonDocument;

// The few operations that reach into the panel's Linux system: the clock,
// the attached drives, the desktop, touch calibration, the wired network,
// reboot and the shutdown question. Pages make one on the stack, call one
// operation and drop it. Every operation says whether it worked; when it did
// not, getErrorString tells the operator why. Commands go through
// MkCommandRunner, never through a shell.
class MkLinuxService : public QObject
{
    Q_OBJECT

public:
    enum ShutdownChoice { Shutdown = 0, Reboot = 1, Cancel = 2 };

    MkLinuxService();

    // date "MM/dd/yyyy" and time "hh:mm:ss", both real; anything else runs nothing.
    bool setDateTime(QString date, QString time);
    // The mount points of the attached drives' partitions ("" for one not
    // mounted), added to those of earlier calls on this object. No output
    // lists none; a listing that fails says why in getErrorString.
    QStringList listBlockDevices();
    bool startDesktop();
    bool calibrateTouchScreen();
    // Three dotted IPv4 addresses (the netmask contiguous) into the wired
    // interface's static configuration, then the network restarts.
    bool setNetwork(QString ip, QString mask, QString gateway);
    bool reboot();
    // 0 shut down, 1 reboot, 2 cancel.
    int askShutdown();

    // Why the last operation failed; empty after one that worked.
    QString getErrorString() const;

    // The partitions' mount points in the output of "lsblk -J".
    static QStringList mountPoints(const QJsonDocument &lsblk);
    // True for four dotted decimal parts of 0 to 255 and nothing else.
    static bool isIPv4(const QString &text);
    static bool isNetmask(const QString &text);

private:
    bool runAll(const QList<MkCommandRunner::Command> &commands);
    bool succeeded(const MkCommandRunner::Command &command, const MkCommandRunner::Result &result);
    bool fail(const QString &error);

    QStringList mounts;
    QString error;
};

#endif // MKLINUXSERVICE_H
