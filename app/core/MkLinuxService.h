#ifndef MKLINUXSERVICE_H
#define MKLINUXSERVICE_H

#include "MkCommandRunner.h"

#include <QObject>
#include <QStringList>

#include <functional>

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

    // A drive listing that takes longer is given up; one whose output is
    // larger is refused as damaged.
    static constexpr int listingTimeoutMs = 5000;
    static constexpr qint64 listingMaxBytes = 1024 * 1024;

    using Listed = std::function<void(const QStringList &mounts, const QString &error)>;

    MkLinuxService();

    // date "MM/dd/yyyy" and time "hh:mm:ss", both real; anything else runs nothing.
    bool setDateTime(QString date, QString time);
    // The mount points of the attached drives' partitions, and of drives
    // without partitions ("" for one not mounted), added to those of earlier
    // calls on this object. No output lists none; a listing that fails says
    // why in getErrorString.
    QStringList listBlockDevices();
    // The same listing beside the caller, which goes on at once: done gets
    // the mount points, or why the listing failed, from the event loop
    // (unless context has gone). Logs nothing.
    static void listBlockDevices(QObject *context, const Listed &done);
    // Whether a listing begun earlier still runs, also one given up that
    // the system could not stop (a drive that hangs): no other is begun
    // beside it.
    static bool isListing();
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

    // The partitions' mount points in the output of "lsblk -J"; a drive
    // without partitions (a stick formatted whole) counts as one.
    static QStringList mountPoints(const QJsonDocument &lsblk);
    // True for four dotted decimal parts of 0 to 255 and nothing else.
    static bool isIPv4(const QString &text);
    static bool isNetmask(const QString &text);

private:
    static MkCommandRunner::Command listingCommand();
    // The mount points of a listing's result, or why there are none.
    static QString readListing(const MkCommandRunner::Command &command, const MkCommandRunner::Result &result,
                               QStringList *mounts);
    // Why a command failed, for the operator; empty when it succeeded.
    static QString failure(const MkCommandRunner::Command &command, const MkCommandRunner::Result &result);
    bool runAll(const QList<MkCommandRunner::Command> &commands);
    bool succeeded(const MkCommandRunner::Command &command, const MkCommandRunner::Result &result);
    bool fail(const QString &error);

    QStringList mounts;
    QString error;
};

#endif // MKLINUXSERVICE_H
