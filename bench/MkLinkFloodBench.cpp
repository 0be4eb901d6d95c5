/*
 * Drives the controller link against a loopback peer on a port of its own. Both tests first
 * rewrite ipConfig.ini in the program folder with the peer's port and pause, and only then build
 * the link, so the link reads that file. gaps hands a fixed packet to a bare link, at most a send
 * window at a time, and works out spacing from the receive times the peer recorded. flood runs the
 * mark device with the file log and the message handler in place while the peer floods cut-short
 * replies. It samples resident memory, log growth, GUI stalls and reconnections, then restores the
 * handler and filters out debug, info and warning messages.
 */
#include "MkLinkFloodBench.h"

#include "MkCmdMarkDone.h"
#include "MkDeviceZ540.h"
#include "MkDeviceZ540Mark.h"
#include "MkEventLoopPulse.h"
#include "MkFileLog.h"
#include "MkLinkState.h"
#include "MkLogMag.h"
#include "MkLoopbackPeer.h"
#include "MkMessageHandler.h"
#include "MkProgramFolder.h"
#include "MkRecvCmdManager.h"
#include "MkResidentMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QtTest>

#include <limits>

namespace {

// Lines are CRLF-separated; packSleep carries the pause and the cached pause is reset to 0. Both
// callers build their link or device only after this returns.
bool writeConfig(const QString &folder, quint16 port, int pause, QString *error)
{
    QFile config(folder + QStringLiteral("/ipConfig.ini"));
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write ipConfig.ini");
        return false;
    }
    config.write(QStringLiteral("[ip]\r\nip=127.0.0.1\r\nport=%1\r\n[opt]\r\nmsleep=100\r\npackSleep=%2")
                     .arg(port).arg(pause).toLatin1());
    MkLinkState::setCachedPause(0);
    return true;
}

// Sums only the files directly in folder, not subfolders; a missing folder gives 0.
qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

} // namespace

bool MkLinkFloodBench::gaps(const QString &programFolder, int frames, int pauseMs, Gaps *result, QString *error)
{
    MkLoopbackPeer peer;
    if (!peer.listen()) {
        *error = QStringLiteral("the peer does not listen");
        return false;
    }
    if (!writeConfig(programFolder, peer.port(), pauseMs, error))
        return false;
    MkDeviceZ540 link;
    if (!QTest::qWaitFor([&]() { return link.isConnected(); }, 5000)) {
        *error = QStringLiteral("the link did not connect");
        return false;
    }
    // A two-byte header and then 4 x 255 filler bytes, the same for every frame.
    const QByteArray packet = QByteArray::fromHex("8001") + QByteArray(4 * 255, '\x40');
    // Fed as the device feeds it: a send window at a time.
    int handed = 0;
    const bool all = QTest::qWaitFor([&]() {
        // qWaitFor re-runs this while events are processed, topping the queue up to SendWindow
        // each time. The timeout allows three times the total pause plus 5 s: 100 frames at 10 ms
        // gives 8 s.
        while (handed < frames && link.queuedFrames() < MkDeviceZ540::SendWindow) {
            emit link.writeDatagram(packet);
            ++handed;
        }
        return peer.frames() >= frames;
    }, frames * pauseMs * 3 + 5000);
    if (!all) {
        *error = QStringLiteral("%1 of %2 frames arrived").arg(peer.frames()).arg(frames);
        return false;
    }
    const QVector<qint64> times = peer.frameTimes();
    // Receive times are in nanoseconds. If every gap is 0, closest stays at the qint64 maximum and
    // closestMs reports that divided by 1e6.
    qint64 closest = std::numeric_limits<qint64>::max();
    for (int i = 1; i < times.size(); ++i) {
        const qint64 gap = times.at(i) - times.at(i - 1);
        if (gap == 0)
            ++result->merged;
        else
            closest = qMin(closest, gap);
    }
    result->frames = times.size();
    result->closestMs = closest / 1e6;
    result->sendSeconds = (times.last() - times.first()) / 1e9;
    // Compared with sendSeconds: 100 frames at a 10 ms pause gives 0.99 s of pauses.
    result->pausesSeconds = (times.size() - 1) * pauseMs / 1000.0;
    return true;
}

bool MkLinkFloodBench::flood(const QString &programFolder, int seconds, Flood *result, QString *error)
{
    MkLoopbackPeer peer;
    if (!peer.listen()) {
        *error = QStringLiteral("the peer does not listen");
        return false;
    }
    if (!writeConfig(programFolder, peer.port(), 2, error))
        return false;
    // Static, so the registered pointer stays valid after this call returns; each call registers
    // it again.
    static MkCmdMarkDone markDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
    // The log as the program writes it: warnings and information.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QString logFolder = MkFileLog::folder();
    MkLogMag manager([] { return QList<MkLog *>{new MkFileLog}; });
    MkMessageHandler::install();

    // The device lives only in this block, so it is destroyed while the message handler and the
    // log manager are still installed.
    bool ok = true;
    {
        MkDeviceZ540Mark device;
        if (!QTest::qWaitFor([&]() { return device.isLinkUp(); }, 5000)) {
            *error = QStringLiteral("the link did not connect");
            ok = false;
        } else {
            // Connect-time messages are delivered before the log baseline is taken, so they do not
            // count as flood growth.
            QTest::qWait(500);
            manager.waitForDelivery(1000);
            const qint64 memoryBefore = mkResidentKb();
            qint64 memoryPeak = memoryBefore;
            const qint64 logBefore = folderBytes(logFolder);
            // Every 20 ms tick also samples resident memory, giving the peak during the flood.
            MkEventLoopPulse pulse(20, [&]() { memoryPeak = qMax(memoryPeak, mkResidentKb()); });
            pulse.start();
            peer.startFlood(MkLoopbackPeer::cutShortReplies(64 * 1024, 51));
            QElapsedTimer clock;
            clock.start();
            QTest::qWait(seconds * 1000);
            result->seconds = clock.elapsed() / 1000.0;
            peer.stopFlood();
            pulse.stop();
            // Messages still queued when the flood stops are written before the log's growth is
            // read.
            manager.waitForDelivery(2000);
            result->floodedMb = peer.floodedBytes() / 1e6;
            result->memoryRiseMb = (memoryPeak - memoryBefore) / 1024.0;
            result->logBytes = folderBytes(logFolder) - logBefore;
            result->longestBeatMs = pulse.longestStallMs();
            // The first connection is the normal one, so 3 connections mean 2 drops.
            result->drops = peer.connections() - 1;
        }
    }
    MkMessageHandler::restore();
    manager.stop();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    return ok;
}
