#ifndef MKREMOVABLEDRIVES_H
#define MKREMOVABLEDRIVES_H

#include <QObject>
#include <QSet>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// The removable drives the file dialogs offer: the partitions, and the
// drives without partitions, that "lsblk -J" lists as mounted on a folder
// that MkFileAreas takes for a removable drive, each named by its mount
// point, in lsblk's order. One instance serves the program (shared), so a
// dialog opened later starts from the drives known before it. The listing
// runs beside the screen's thread (MkLinuxService), one at a time: refresh
// starts one unless one is running (also one given up that the system could
// not stop: it is waited for, so hung listings never pile up), and listed
// follows when it ends. While
// a viewer watches, it suspects a change when the drives folder (or the
// folder a drive is mounted in) changes, and pollMs after each listing
// ended, whether it failed or not; its viewers then refresh. A listing that
// fails, is given up (longer than MkLinuxService::listingTimeoutMs) or is
// refused (output beyond MkLinuxService::listingMaxBytes) keeps the drives
// last known whose folders are still there, and a drive whose folder goes
// leaves at once. The log says why when the listing starts failing and says
// when it works again, nothing in between: a missing lsblk writes one line,
// not one every pollMs.
class MkRemovableDrives : public QObject
{
    Q_OBJECT

public:
    static const int pollMs = 2000;

    // The program's one instance, made on first use.
    static MkRemovableDrives *shared();

    // Starts a listing, unless one is running.
    void refresh();
    bool isListing() const;
    // The drives as last known, those whose folders are still there.
    QStringList drives() const;
    // Whether the last listing failed.
    bool listingFailed() const;
    // Watches (and polls) while at least one viewer does; a viewer
    // destroyed stops watching.
    void setWatching(QObject *viewer, bool watching);

signals:
    void changeSuspected();
    // The drives now known: a listing ended, or a drive's folder went.
    void listed(const QStringList &drives);

private slots:
    void forgetViewer(QObject *viewer);

private:
    explicit MkRemovableDrives(QObject *parent = nullptr);

    void take(const QStringList &mounts, const QString &error);
    void foldersChanged();
    void watchFolders(const QStringList &drives);
    static QStringList stillThere(const QStringList &drives);

    QFileSystemWatcher *watcher;
    QTimer *poll;
    // Gathers a burst of folder changes into one listing.
    QTimer *settle;
    QStringList known;
    QSet<QObject *> viewers;
    bool listing = false;
    bool lastFailed = false;
};

#endif // MKREMOVABLEDRIVES_H
