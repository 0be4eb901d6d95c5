/*
 * Keeps the program's one list of removable drives. refresh starts a listing through
 * MkLinuxService, whose callback clears listing and passes the result to take. take filters the
 * mount points with MkFileAreas, stores them in known and emits listed. While viewers exist, poll
 * fires changeSuspected pollMs after each listing. Each folder change from the watcher restarts
 * settle, so a burst of changes becomes one foldersChanged. known is read by drives and rewritten
 * by take and foldersChanged.
 */
#include "MkRemovableDrives.h"

#include "MkFactoryDefaults.h"
#include "MkFileAreas.h"
#include "MkLinuxService.h"
#include "MkLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

MK_LOGGING_CATEGORY(MkRemovableDrives)

namespace {
const int settleMs = 300;
} // namespace

MkRemovableDrives *MkRemovableDrives::shared()
{
    // Deleted with the application.
    static QPointer<MkRemovableDrives> one;
    if (!one)
        one = new MkRemovableDrives(QCoreApplication::instance());
    return one;
}

MkRemovableDrives::MkRemovableDrives(QObject *parent)
    : QObject(parent)
    , watcher(new QFileSystemWatcher(this))
    , poll(new QTimer(this))
    , settle(new QTimer(this))
{
    poll->setSingleShot(true);
    poll->setInterval(pollMs);
    settle->setSingleShot(true);
    settle->setInterval(settleMs);
    connect(poll, &QTimer::timeout, this, &MkRemovableDrives::changeSuspected);
    connect(settle, &QTimer::timeout, this, &MkRemovableDrives::foldersChanged);
    // Each folder change restarts the 300 ms settle timer, so only the last change of a burst
    // reaches foldersChanged.
    connect(watcher, &QFileSystemWatcher::directoryChanged, settle, QOverload<>::of(&QTimer::start));
}

void MkRemovableDrives::refresh()
{
    // listing is cleared only by the listing's callback, so a refresh before that answer does
    // nothing.
    if (listing)
        return;
    // A listing given up that the system could not stop (a drive that
    // hangs) is waited for: the next is tried a poll later, so that hung
    // listings never pile up.
    if (MkLinuxService::isListing()) {
        if (!viewers.isEmpty())
            poll->start();
        return;
    }
    listing = true;
    MkLinuxService::listBlockDevices(this, [this](const QStringList &mounts, const QString &error) {
        listing = false;
        take(mounts, error);
    });
}

bool MkRemovableDrives::isListing() const
{
    return listing;
}

QStringList MkRemovableDrives::drives() const
{
    return stillThere(known);
}

bool MkRemovableDrives::listingFailed() const
{
    return lastFailed;
}

void MkRemovableDrives::take(const QStringList &mounts, const QString &error)
{
    const bool failed = !error.isEmpty();
    QStringList drives;
    if (failed) {
        // The warning goes out only on the change from working to failing, so a lasting failure
        // logs once.
        if (!lastFailed)
            qCWarning(lcMk).noquote() << error;
        drives = stillThere(known);
    } else {
        if (lastFailed)
            qCInfo(lcMk) << "the drives are listed again";
        for (const QString &mount : mounts) {
            const QString drive = QDir::cleanPath(mount);
            // The mount point is judged as given but stored cleaned, so "x/" and "x" make one
            // entry: the first in lsblk's order.
            if (!mount.isEmpty() && MkFileAreas::isRemovableDrive(mount) && !drives.contains(drive))
                drives.append(drive);
        }
    }
    lastFailed = failed;
    known = drives;
    if (!viewers.isEmpty())
        poll->start();
    watchFolders(known);
    emit listed(known);
}

void MkRemovableDrives::foldersChanged()
{
    // A drive whose folder went leaves now, before any listing tells.
    const QStringList still = stillThere(known);
    // listed goes out only when a drive went, but changeSuspected always follows, so viewers list
    // again.
    if (still != known) {
        known = still;
        watchFolders(known);
        emit listed(known);
    }
    emit changeSuspected();
}

QStringList MkRemovableDrives::stillThere(const QStringList &drives)
{
    QStringList there;
    for (const QString &drive : drives) {
        if (QFileInfo(drive).isDir())
            there.append(drive);
    }
    return there;
}

void MkRemovableDrives::setWatching(QObject *viewer, bool on)
{
    if (on) {
        if (viewers.contains(viewer))
            return;
        viewers.insert(viewer);
        connect(viewer, &QObject::destroyed, this, &MkRemovableDrives::forgetViewer, Qt::UniqueConnection);
        if (viewers.size() == 1) {
            poll->start();
            watchFolders(known);
        }
        return;
    }
    if (!viewers.remove(viewer))
        return;
    disconnect(viewer, &QObject::destroyed, this, &MkRemovableDrives::forgetViewer);
    // Only when the last viewer leaves do the timers stop and the watch end.
    if (!viewers.isEmpty())
        return;
    poll->stop();
    settle->stop();
    if (!watcher->directories().isEmpty())
        watcher->removePaths(watcher->directories());
}

void MkRemovableDrives::forgetViewer(QObject *viewer)
{
    setWatching(viewer, false);
}

void MkRemovableDrives::watchFolders(const QStringList &drives)
{
    if (viewers.isEmpty())
        return;
    const QString folder = QDir::cleanPath(MkFactoryDefaults::removableDrives());
    QSet<QString> wanted;
    if (QFileInfo(folder).isDir())
        wanted.insert(folder);
    for (const QString &drive : drives) {
        // The folder a drive is mounted in is watched, not the mount point itself, so the drive's
        // folder disappearing shows there.
        const QString parent = QFileInfo(drive).path();
        if (QFileInfo(parent).isDir())
            wanted.insert(parent);
    }
    const QStringList watched = watcher->directories();
    QSet<QString> now(watched.begin(), watched.end());
    // The watch is replaced whole, and only when the wanted set differs, so an unchanged list
    // costs no watcher calls.
    if (now == wanted)
        return;
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    if (!wanted.isEmpty())
        watcher->addPaths(QStringList(wanted.begin(), wanted.end()));
}
