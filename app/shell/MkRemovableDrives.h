#ifndef MKREMOVABLEDRIVES_H
#define MKREMOVABLEDRIVES_H

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// The removable drives the file dialogs offer: the partitions "lsblk -J"
// lists as mounted on a folder that MkFileAreas takes for a removable drive,
// each named by its mount point, in lsblk's order. While watching, it
// suspects a change when the drives folder (or the folder a drive is
// mounted in) changes, and every pollMs; its owner then lists them again.
// A listing that fails offers no drive; the system service logs it, and it
// is tried again only on a change in those folders, so a missing lsblk
// logs once rather than every pollMs.
class MkRemovableDrives : public QObject
{
    Q_OBJECT

public:
    static const int pollMs = 2000;

    explicit MkRemovableDrives(QObject *parent = nullptr);

    // Lists the drives now.
    QStringList list();
    // Whether the last listing failed (and so offered no drive).
    bool listingFailed() const;
    void setWatching(bool watching);

signals:
    void changeSuspected();

private:
    void watchFolders(const QStringList &drives);

    QFileSystemWatcher *watcher;
    QTimer *poll;
    // Gathers a burst of folder changes into one listing.
    QTimer *settle;
    bool watching = false;
    bool lastFailed = false;
};

#endif // MKREMOVABLEDRIVES_H
