#include "MkDeviceZ540Mark.h"

#include "MkDeviceZ540.h"
#include "MkLogging.h"
#include "MkRecvCmdManager.h"
#include "MkSendAssemblyLineParam.h"
#include "MkSendIoParam.h"
#include "MkSendJob.h"
#include "MkSendLaserParam.h"
#include "MkSendLensParam.h"
#include "MkSendObjectNumber.h"
#include "MkSendObjectPointNumber.h"
#include "MkSendPenParam.h"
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
    , jobFrames(0)
    , jobPoints(0)
    , framesHanded(0)
    , linkUp(false)
    , sentMode(-1)
    , controllerMayHoldWork(false)
{
    replyTimer->setSingleShot(true);
    connect(replyTimer, &QTimer::timeout, this, &MkDeviceZ540Mark::slotReplyTimeout);
    connect(controller, &MkDeviceZ540::sigRepliesWaiting, this, &MkDeviceZ540Mark::slotRepliesWaiting);
    connect(controller, &MkSession::sigLinkStateChanged, this, &MkDeviceZ540Mark::slotLinkStateChanged);
    connect(controller, &MkDeviceZ540::sigQueueHasRoom, this, &MkDeviceZ540Mark::feedLink);
    // The link may have connected before the connections above were made.
    QMetaObject::invokeMethod(this, [this]() {
        if (controller->isConnected())
            slotLinkStateChanged(true);
    }, Qt::QueuedConnection);
}

MkDeviceZ540Mark::~MkDeviceZ540Mark()
{
    if (isBusy())
        abortMark();
    delete controller;
}

void MkDeviceZ540Mark::uninitDevice()
{
    stopAutoMark();
    stopMark();
}

void MkDeviceZ540Mark::setFocus(bool on)
{
    MkAbstractMarkDevice::setFocus(on);
    sendWorkMode(on ? quint8(FocusMode) : quint8(IdleMode));
}

bool MkDeviceZ540Mark::settingsReady() const
{
    if (hasSettings())
        return true;
    qCInfo(lcMk) << "the user's settings are not loaded yet: no parameters sent";
    return false;
}

void MkDeviceZ540Mark::sendPenParams()
{
    if (!settingsReady())
        return;
    sendPens();
    sendMachineParams();
}

void MkDeviceZ540Mark::sendPens()
{
    // A pen frame without pens is one the controller refuses.
    if (MkSettingsManager::getInstance()->getPens()->empty())
        qCWarning(lcMk) << "no pens in the settings, pen frame not sent";
    else
        send(MkSendPenParam().getPackage());
}

void MkDeviceZ540Mark::sendParameters()
{
    if (!settingsReady())
        return;
    sendMachineParams();
    sendPens();
}

void MkDeviceZ540Mark::settingsLoaded()
{
    MkAbstractMarkDevice::settingsLoaded();
    if (linkUp)
        sendParameters();
}

void MkDeviceZ540Mark::setWorkMode(int mode)
{
    MkAbstractMarkDevice::setWorkMode(mode);
    sendWorkMode(quint8(mode));
}

bool MkDeviceZ540Mark::isLinkUp() const
{
    return linkUp;
}

bool MkDeviceZ540Mark::isBusy() const
{
    return MkAbstractMarkDevice::isBusy() || job || replyTimer->isActive();
}

bool MkDeviceZ540Mark::awaitsMarkDone() const
{
    return replyTimer->isActive();
}

MkAbstractMarkDevice::SendProgress MkDeviceZ540Mark::sendProgress() const
{
    SendProgress progress;
    if (!job && !replyTimer->isActive())
        return progress;
    // What the link still holds has not gone out yet.
    const int queued = controller->queuedFrames();
    progress.frames = jobFrames;
    progress.framesSent = qBound(0, framesHanded - queued, jobFrames);
    progress.waiting = !job && queued == 0;
    return progress;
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
    sentMode = mode;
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
    if (!settingsReady())
        return;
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
    const double marking = double(jobPoints) * MillisecondsPerPoint;
    const double sending = double(jobFrames) * (framePause + 1);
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

void MkDeviceZ540Mark::slotRepliesWaiting()
{
    // Several replies of one command merged while this thread was busy act
    // as their latest: the link has counted the rest.
    for (const MkReplyGate::Reply &reply : controller->takeReplies())
        slotRecvData(reply.data);
}

void MkDeviceZ540Mark::slotSendGraph()
{
    qCDebug(lcMk) << "slotSendGraph.....";
    makeSendJob();
    startSending();
}

void MkDeviceZ540Mark::makeSendJob()
{
    const auto stepOf = [this](int pen) { return penSpeedRatio(pen); };
    if (isStreaming()) {
        const MkPathBuilder::Count &count = streamCount();
        job.reset(new MkSendJob(sendingList, isPreview(), stepOf, count.records, count.points, count.packets));
    } else {
        job.reset(new MkSendJob(sendingList, isPreview(), stepOf));
    }
    jobFrames = job->frameCount();
    jobPoints = job->pointCount();
    framesHanded = 0;
}

void MkDeviceZ540Mark::startSending()
{
    replyTimer->start(replyTimeout());
    feedLink();
}

void MkDeviceZ540Mark::feedLink()
{
    if (linkHeld)
        return;
    while (job && controller->queuedFrames() < MkDeviceZ540::SendWindow) {
        const QByteArray payload = job->next();
        if (payload.isEmpty()) {
            // The next record is still being built.
            if (!job->atEnd())
                break;
            job.reset();
            flushDeferred();
            return;
        }
        emit controller->writeJobDatagram(payload);
        ++framesHanded;
    }
    if (job)
        pathsSent(job->sentPoints());
}

void MkDeviceZ540Mark::stateReadyMark()
{
    if (!sendingList.records.isEmpty()) {
        retired.records.swap(sendingList.records);
        QMetaObject::invokeMethod(this, [this]() { retired.clear(); }, Qt::QueuedConnection);
    }
    sendingList = buildingList;
    if (pointsBuilt() == 0) {
        // Nothing goes to the controller, so no mark-done will come.
        if (workMode() == MarkMode)
            failMark(EmptyJob);
        return;
    }
    if (!linkUp) {
        // Started while the controller was away (a link lost during the
        // build has already ended the mark).
        failMark(LinkDown);
        return;
    }
    // The numbers a job takes are stored before its first frame leaves:
    // its records gather meanwhile, the link hears nothing.
    makeSendJob();
    linkHeld = true;
    storeThenSend([this]() {
        // The work mode first, as the job's frames are not the link's yet.
        if (sentMode != workMode())
            sendWorkMode(quint8(workMode()));
        linkHeld = false;
        startSending();
        if (!isPreview())
            emit sigMarkState(Marking);
    });
}

int MkDeviceZ540Mark::recordLimit() const
{
    return MkSendObjectNumber::MaxCount;
}

bool MkDeviceZ540Mark::streamsPaths() const
{
    return true;
}

void MkDeviceZ540Mark::pathsArrived(const QVector<MkPathRecord> &records)
{
    if (keepsPaths())
        sendingList.records += records;
    if (job) {
        job->append(records);
        feedLink();
    }
}

void MkDeviceZ540Mark::pathsComplete()
{
    sendingList.pointCount = getBuildingList().pointCount;
    if (job) {
        job->setComplete();
        feedLink();
    }
}

void MkDeviceZ540Mark::stateMarkDone()
{
    if (!replyTimer->isActive()) {
        qCWarning(lcMk) << "mark-done reply while no mark waits for one, ignored";
        return;
    }
    replyTimer->stop();
    if (job) {
        qCWarning(lcMk) << "mark done before the whole job was sent; the rest is dropped";
        // What a real mark has not built yet is never sent.
        if (!keepsPaths())
            cancelBuild(false);
        job.reset();
        controller->dropJobFrames();
        flushDeferred();
    }
    if (isPreview() && pending() == PendingNone && pointsBuilt() != 0) {
        // The preview repeats while it stays on.
        slotSendGraph();
        return;
    }
    endMark(true);
}

void MkDeviceZ540Mark::endMark(bool beep)
{
    const bool figure = isFigureMarking();
    const bool real = workMode() == MarkMode && !figure;
    setWorkMode(IdleMode);
    setIdle(true);
    if (real)
        countMark();
    else if (figure)
        figureMarked();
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

void MkDeviceZ540Mark::abortMark()
{
    replyTimer->stop();
    linkHeld = false;
    job.reset();
    const int dropped = controller->dropJobFrames();
    if (dropped > 0)
        qCInfo(lcMk) << dropped << "frames of the mark not sent";
    const bool controllerWorking = sentMode == MarkMode || sentMode == PreviewMode;
    MkAbstractMarkDevice::abortMark();
    if (linkUp && controllerWorking)
        sendWorkMode(IdleMode);
    flushDeferred();
}

void MkDeviceZ540Mark::slotReplyTimeout()
{
    qCWarning(lcMk) << "no mark-done reply within" << replyTimeout() << "ms";
    // Frames of this mark may still be on their way: a new connection makes
    // sure none of them is marked later.
    controllerMayHoldWork = true;
    setLinkUp(false);
    controller->resetLink();
    failMark(NoReply);
}

void MkDeviceZ540Mark::slotLinkStateChanged(bool connected)
{
    if (connected) {
        if (linkUp)
            return;
        sentMode = -1;
        if (controllerMayHoldWork) {
            // Whatever of the failed mark the controller still holds ends here.
            controllerMayHoldWork = false;
            sendWorkMode(IdleMode);
        }
        // The controller may just have been switched on: it hears the
        // parameters and pens before any mark.
        sendParameters();
        setLinkUp(true);
        return;
    }
    setLinkUp(false);
    if (isBusy()) {
        controllerMayHoldWork = true;
        failMark(LinkLost);
    }
}

void MkDeviceZ540Mark::setLinkUp(bool up)
{
    if (linkUp == up)
        return;
    linkUp = up;
    emit sigLinkStateChanged(up);
}

void MkDeviceZ540Mark::send(const QByteArray &payload)
{
    // During a job the rest waits for its end; nothing waits for a job the
    // link has not begun.
    if (job && !linkHeld) {
        deferred.append(payload);
        return;
    }
    emit controller->writeDatagram(payload);
}

void MkDeviceZ540Mark::flushDeferred()
{
    const QList<QByteArray> waiting = deferred;
    deferred.clear();
    for (const QByteArray &payload : waiting)
        emit controller->writeDatagram(payload);
}
