#include "MkDeviceZ540Mark.h"

#include "MkDeviceZ540.h"
#include "MkLogging.h"
#include "MkRecvCmdManager.h"
#include "MkSendAssemblyLineParam.h"
#include "MkSendIoParam.h"
#include "MkSendLaserParam.h"
#include "MkSendLensParam.h"
#include "MkSendObjectNumber.h"
#include "MkSendObjectPointNumber.h"
#include "MkSendPenParam.h"
#include "MkSendPenPointPack.h"
#include "MkSendWorkMode.h"
#include "MkSettingsManager.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <limits>

MK_LOGGING_CATEGORY(MkDeviceZ540Mark)

namespace {
// The controller marks one point every 10 µs.
constexpr double MillisecondsPerPoint = 0.01;
}

MkDeviceZ540Mark::MkDeviceZ540Mark(QObject *parent)
    : MkAbstractMarkDevice(parent)
    , controller(new MkDeviceZ540)
    , replyTimer(new QTimer(this))
    , replyMargin(DefaultReplyMargin)
    , framePause(qMax(0, MkSession::readPackSleep()))
    , framesSent(0)
{
    replyTimer->setSingleShot(true);
    connect(replyTimer, &QTimer::timeout, this, &MkDeviceZ540Mark::slotReplyTimeout);
    connect(controller, &MkDeviceZ540::readyData, this, &MkDeviceZ540Mark::slotRecvData);
    connect(controller, &MkSession::sigLinkStateChanged, this, &MkDeviceZ540Mark::slotLinkStateChanged);
}

MkDeviceZ540Mark::~MkDeviceZ540Mark()
{
    delete controller;
}

void MkDeviceZ540Mark::setFocus(bool on)
{
    MkAbstractMarkDevice::setFocus(on);
    sendWorkMode(on ? quint8(FocusMode) : quint8(IdleMode));
}

void MkDeviceZ540Mark::sendPenParams()
{
    send(MkSendPenParam().getPackage());
    sendMachineParams();
}

void MkDeviceZ540Mark::setWorkMode(int mode)
{
    MkAbstractMarkDevice::setWorkMode(mode);
    sendWorkMode(quint8(mode));
}

void MkDeviceZ540Mark::sendObjectNumber(quint16 count)
{
    send(MkSendObjectNumber(count).getPackage());
}

void MkDeviceZ540Mark::sendObjectPointNumber(quint32 points, quint16 pen)
{
    send(MkSendObjectPointNumber(points, pen).getPackage());
}

void MkDeviceZ540Mark::sendWorkMode(quint8 mode)
{
    send(MkSendWorkMode(mode, focusValue()).getPackage());
}

bool MkDeviceZ540Mark::sendFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    else
        qCWarning(lcMk) << "cannot read" << path << file.errorString();
    send(content);
    return true;
}

void MkDeviceZ540Mark::sendMachineParams()
{
    send(MkSendAssemblyLineParam().getPackage());
    send(MkSendLaserParam().getPackage());
    send(MkSendIoParam().getPackage());
    send(MkSendLensParam().getPackage());
}

void MkDeviceZ540Mark::beginDoneAction()
{
}

void MkDeviceZ540Mark::endDoneAction()
{
}

MkDeviceZ540 *MkDeviceZ540Mark::link() const
{
    return controller;
}

int MkDeviceZ540Mark::replyTimeout() const
{
    const double marking = double(sendingList.pointCount) * MillisecondsPerPoint;
    const double sending = double(framesSent) * (framePause + 1);
    const double total = 2.0 * marking + sending + replyMargin;
    return int(qMin(total, double(std::numeric_limits<int>::max())));
}

void MkDeviceZ540Mark::setReplyMargin(int ms)
{
    replyMargin = qMax(0, ms);
}

void MkDeviceZ540Mark::slotRecvData(QByteArray buf)
{
    MkRecvCmdManager::getInstance()->handle(buf);
}

void MkDeviceZ540Mark::slotSendGraph()
{
    qCDebug(lcMk) << "slotSendGraph.....";
    const bool inPreview = isPreview();
    MkSendPenPointPack pack;
    for (const MkPathRecord &record : qAsConst(sendingList.records)) {
        pack.setStepFactor(penSpeedRatio(record.pen));
        const quint64 count = record.pointCount(inPreview);
        sendObjectPointNumber(quint32(qMin<quint64>(count, std::numeric_limits<quint32>::max())),
                              quint16(record.pen));

        auto sendLines = [&](const QVector<MkPolyline> &lines) {
            for (const MkPolyline &line : lines) {
                pack.setPoints(line);
                while (!pack.isEmpty()) {
                    const QByteArray packet = pack.getPackage();
                    if (packet.isEmpty())
                        break;
                    send(packet);
                }
            }
        };
        if (inPreview) {
            sendLines(record.previewLines);
        } else {
            sendLines(record.outlineLines);
            sendLines(record.fillLines);
        }
    }
}

void MkDeviceZ540Mark::sendGraph()
{
    const int records = sendingList.records.size();
    if (records > std::numeric_limits<quint16>::max())
        qCWarning(lcMk) << records << "objects in one mark, more than the controller counts";
    framesSent = 0;
    sendObjectNumber(quint16(qMin(records, int(std::numeric_limits<quint16>::max()))));
    slotSendGraph();
    replyTimer->start(replyTimeout());
}

void MkDeviceZ540Mark::stateReadyMark()
{
    sendingList = buildingList;
    const bool sent = pointsBuilt() != 0;
    if (sent) {
        sendGraph();
        if (!isPreview())
            emit sigMarkState(Marking);
    }
    if (workMode() == MarkMode) {
        if (sent) {
            countMark();
        } else {
            // Nothing goes to the controller, so no mark-done will come.
            qCWarning(lcMk) << "the job yields no points, nothing marked";
            endMark(false);
        }
    }
}

void MkDeviceZ540Mark::stateMarkDone()
{
    replyTimer->stop();
    if (isPreview() && pending() == PendingNone && pointsBuilt() != 0) {
        // The preview repeats while it stays on.
        sendGraph();
        return;
    }
    endMark(true);
}

void MkDeviceZ540Mark::endMark(bool beep)
{
    setWorkMode(IdleMode);
    setIdle(true);
    if (pending() == PendingTrigger) {
        // A trigger arrived during the preview: mark it now, then resume the
        // preview when that mark is done.
        if (isPreviewOn()) {
            setPending(PendingPreview);
            markAgain(true);
            return;
        }
        setPending(PendingNone);
        markAgain(true);
    } else if (pending() == PendingPreview) {
        setPending(PendingNone);
        // The preview may have been switched off during the mark.
        if (isPreviewOn())
            markAgain(false);
    }

    const MkLaserParam *laser = MkSettingsManager::getInstance()->getLaserParam();
    if (beep && laser->isBeepEnabled()) {
        beginDoneAction();
        QTimer::singleShot(laser->getBeepTime(), this, [this]() { endDoneAction(); });
    }
}

void MkDeviceZ540Mark::slotReplyTimeout()
{
    qCWarning(lcMk) << "no mark-done reply within" << replyTimeout() << "ms, mark ended";
    emit sigMarkState(MarkDone);
}

void MkDeviceZ540Mark::slotLinkStateChanged(bool connected)
{
    if (connected || !replyTimer->isActive())
        return;
    replyTimer->stop();
    qCWarning(lcMk) << "controller link lost during a mark, mark ended";
    emit sigMarkState(MarkDone);
}

void MkDeviceZ540Mark::send(const QByteArray &payload)
{
    ++framesSent;
    emit controller->writeDatagram(payload);
}
