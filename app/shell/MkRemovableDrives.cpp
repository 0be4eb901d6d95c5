#include "MkRemovableDrives.h"

#include "MkFactoryDefaults.h"
#include "MkFileAreas.h"
#include "MkLinuxService.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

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

QStringList MkRemovableDrives::list()
{
    MkLinuxService service;
    const QStringList mounts = service.listBlockDevices();
    lastFailed = !service.getErrorString().isEmpty();
    QStringList drives;
    if (!lastFailed) {
        for (const QString &mount : mounts) {
            const QString drive = QDir::cleanPath(mount);
            if (!mount.isEmpty() && MkFileAreas::isRemovableDrive(mount) && !drives.contains(drive))
                drives.append(drive);
        }
    }
    if (lastFailed)
        poll->stop();
    else if (watching && !poll->isActive())
        poll->start();
    watchFolders(drives);
    return drives;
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
    watchFolders({});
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
