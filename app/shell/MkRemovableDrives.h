#ifndef MKREMOVABLEDRIVES_H
#define MKREMOVABLEDRIVES_H

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// The removable drives the file dialogs offer: the partitions, and the
// drives without partitions, that "lsblk -J" lists as mounted on a folder
// that MkFileAreas takes for a removable drive, each named by its mount
// point, in lsblk's order. The listing runs beside the screen's thread
// (MkLinuxService): refresh starts one unless one is running, and listed
// follows when it ends. While watching, it suspects a change when the
// drives folder (or the folder a drive is mounted in) changes, and every
// pollMs; its owner then refreshes. A listing that fails, is given up
// (longer than MkLinuxService::listingTimeoutMs) or is refused (output beyond
// MkLinuxService::listingMaxBytes) logs one line and keeps the drives last
// known whose folders are still there; the polling then stops until those
// folders change, so a missing lsblk logs once rather than every pollMs.
class MkRemovableDrives : public QObject
{
    Q_OBJECT

public:
    static const int pollMs = 2000;

    explicit MkRemovableDrives(QObject *parent = nullptr);

    // Starts a listing, unless one is running.
    void refresh();
    bool isListing() const;
    // The drives as last listed.
    QStringList drives() const;
    // Whether the last listing failed.
    bool listingFailed() const;
    void setWatching(bool watching);

signals:
    void changeSuspected();
    // A listing ended: the drives now known.
    void listed(const QStringList &drives);

private:
    void take(const QStringList &mounts, const QString &error);
    void watchFolders(const QStringList &drives);

    QFileSystemWatcher *watcher;
    QTimer *poll;
    // Gathers a burst of folder changes into one listing.
    QTimer *settle;
    QStringList known;
    bool watching = false;
    bool listing = false;
    bool lastFailed = false;
};

#endif // MKREMOVABLEDRIVES_H
