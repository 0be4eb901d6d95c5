#include "MkRemovableDrives.h"

#include "MkFactoryDefaults.h"
#include "MkFileAreas.h"
#include "MkLinuxService.h"
#include "MkLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

MK_LOGGING_CATEGORY(MkRemovableDrives)

namespace {
const int settleMs = 300;
} // namespace

MkRemovableDrives::MkRemovableDrives(QObject *parent)
    : QObject(parent)
    , watcher(new QFileSystemWatcher(this))
    , poll(new QTimer(this))
    , settle(new QTimer(this))
{
    poll->setInterval(pollMs);
    settle->setSingleShot(true);
    settle->setInterval(settleMs);
    connect(poll, &QTimer::timeout, this, &MkRemovableDrives::changeSuspected);
    connect(settle, &QTimer::timeout, this, &MkRemovableDrives::changeSuspected);
    connect(watcher, &QFileSystemWatcher::directoryChanged, settle, QOverload<>::of(&QTimer::start));
}

void MkRemovableDrives::refresh()
{
    if (listing)
        return;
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
    return known;
}

void MkRemovableDrives::take(const QStringList &mounts, const QString &error)
{
    lastFailed = !error.isEmpty();
    QStringList drives;
    if (lastFailed) {
        qCWarning(lcMk).noquote() << error;
        for (const QString &drive : qAsConst(known)) {
            if (QFileInfo(drive).isDir())
                drives.append(drive);
        }
    } else {
        for (const QString &mount : mounts) {
            const QString drive = QDir::cleanPath(mount);
            if (!mount.isEmpty() && MkFileAreas::isRemovableDrive(mount) && !drives.contains(drive))
                drives.append(drive);
        }
    }
    known = drives;
    if (lastFailed)
        poll->stop();
    else if (watching && !poll->isActive())
        poll->start();
    watchFolders(drives);
    emit listed(known);
}

bool MkRemovableDrives::listingFailed() const
{
    return lastFailed;
}

void MkRemovableDrives::setWatching(bool on)
{
    watching = on;
    if (!on) {
        poll->stop();
        settle->stop();
        if (!watcher->directories().isEmpty())
            watcher->removePaths(watcher->directories());
        return;
    }
    if (!lastFailed)
        poll->start();
    watchFolders(known);
}

void MkRemovableDrives::watchFolders(const QStringList &drives)
{
    if (!watching)
        return;
    const QString folder = QDir::cleanPath(MkFactoryDefaults::removableDrives());
    QSet<QString> wanted;
    if (QFileInfo(folder).isDir())
        wanted.insert(folder);
    for (const QString &drive : drives) {
        const QString parent = QFileInfo(drive).path();
        if (QFileInfo(parent).isDir())
            wanted.insert(parent);
    }
    const QStringList watched = watcher->directories();
    QSet<QString> now(watched.begin(), watched.end());
    if (now == wanted)
        return;
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    if (!wanted.isEmpty())
        watcher->addPaths(QStringList(wanted.begin(), wanted.end()));
}
