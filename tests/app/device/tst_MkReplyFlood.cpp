#include "MkAbstractMarkDevice.h"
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
#include "MkTestWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
qint64 logBytes()
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(MkFileLog::folder()).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

QByteArray logText()
{
    QByteArray text;
    for (const QFileInfo &file : QDir(MkFileLog::folder()).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile log(file.absoluteFilePath());
        if (log.open(QIODevice::ReadOnly))
            text += log.readAll();
    }
    return text;
}
} // namespace

// A controller that floods the link with malformed replies as fast as the
// connection takes them, through the mark device, the log and the GUI
// thread as the program has them.
class tst_MkReplyFlood : public QObject
{
    Q_OBJECT

private slots:
    void aFloodOfCutShortRepliesIsBoundedAndDropped();
};

// Memory and log stay within their bounds, the GUI thread's event loop keeps
// answering, and the controller is dropped after three seconds of it and
// connected again, as a lost link is.
void tst_MkReplyFlood::aFloodOfCutShortRepliesIsBoundedAndDropped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MkProgramFolder::setPath(dir.path());
    MkLinkState::setCachedPause(0);
    MkLoopbackPeer peer;
    QVERIFY(peer.listen());
    {
        QFile config(dir.filePath("ipConfig.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[ip]\r\nip=127.0.0.1\r\nport=" + QByteArray::number(peer.port()) + "\r\n[opt]\r\npackSleep=2");
    }
    static MkCmdMarkDone markDone;
    MkRecvCmdManager::getInstance()->registerCmd(MkCmdMarkDone::Command, &markDone);
    MkLogMag manager([] { return QList<MkLog *>{new MkFileLog}; });
    MkMessageHandler::install();
    const auto restore = qScopeGuard([] {
        MkMessageHandler::restore();
        MkProgramFolder::setPath(QString());
    });

    qint64 memoryBefore = 0;
    qint64 memoryPeak = 0;
    qint64 logBefore = 0;
    qint64 longestTurn = 0;
    double seconds = 0;
    QList<bool> linkStates;
    {
        MkDeviceZ540Mark device;
        device.link()->setReconnectInterval(300);
        connect(&device, &MkAbstractMarkDevice::sigLinkStateChanged, this, [&linkStates](bool up) { linkStates << up; });
        QTRY_VERIFY_WITH_TIMEOUT(device.isLinkUp(), MkTestWait::LongMs);
        QTest::qWait(200);
        memoryBefore = memoryPeak = mkResidentKb();
        QVERIFY(memoryBefore > 0);
        logBefore = logBytes();

        // The GUI thread's pulse, and the memory, while the flood lasts.
        MkEventLoopPulse pulse(20, [&]() { memoryPeak = qMax(memoryPeak, mkResidentKb()); });
        pulse.start();

        peer.startFlood(MkLoopbackPeer::cutShortReplies(64 * 1024, 51));
        QElapsedTimer flood;
        flood.start();
        QVERIFY2(QTest::qWaitFor([&]() { return peer.connections() >= 2 && device.isLinkUp(); }, MkTestWait::LongMs),
                 qPrintable(QStringLiteral("%1 connections").arg(peer.connections())));
        seconds = flood.elapsed() / 1000.0;
        peer.stopFlood();
        pulse.stop();
        longestTurn = pulse.longestBusyMs();
        // Dropped as a lost link is, and found again.
        QCOMPARE(linkStates.mid(0, 3), (QList<bool>{true, false, true}));
    }
    MkMessageHandler::restore();
    manager.stop();
    const qint64 logGrowth = logBytes() - logBefore;
    const QByteArray log = logText();
    qInfo() << peer.floodedBytes() / 1024 << "KiB of replies in" << seconds << "s; memory" << memoryBefore << "to"
            << memoryPeak << "KiB; log +" << logGrowth << "bytes; longest turn" << longestTurn << "ms of work";
    // It was a flood: the link took at least hundreds of thousands of replies.
    QVERIFY2(peer.floodedBytes() > 2 * 1024 * 1024, qPrintable(QString::number(peer.floodedBytes())));
    QVERIFY2(memoryPeak - memoryBefore < 20 * 1024, qPrintable(QString::number(memoryPeak - memoryBefore)));
    // Under 100 KB of log a minute.
    QVERIFY2(logGrowth < 100 * 1024 * seconds / 60, qPrintable(QString::number(logGrowth)));
    // The loop answers at least every half second: no turn works longer.
    QVERIFY2(longestTurn < 500, qPrintable(QString::number(longestTurn)));
    QVERIFY2(log.contains("malformed replies from the controller in the last second, e.g. reply 02 "), log.constData());
    QVERIFY2(log.contains("too short for its command"), log.constData());
    QVERIFY2(log.contains("the controller keeps sending malformed replies"), log.constData());
}

QTEST_GUILESS_MAIN(tst_MkReplyFlood)
#include "tst_MkReplyFlood.moc"
