#include "MkAbstractMarkDevice.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkLensCorrection.h"
#include "MkLogging.h"
#include "MkPixmap.h"
#include "MkPointSort.h"
#include "MkProgramFolder.h"
#include "MkSettingsManager.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkTextShapeBase.h"

#include <QFile>
#include <QFileInfo>

#include <QMutexLocker>
#include <QSet>
#include <QTimer>


MK_LOGGING_CATEGORY_NAMED("Z540.MkAbstractMarkDevice")

namespace {

const MkPenParam *findPen(int pen)
{
    const MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    const auto it = pens->find(pen);
    return it == pens->end() ? nullptr : &it->second;
}

} // namespace

// One job's paths, built in a worker thread from a snapshot of what they
// need; the GUI thread reads the result once the worker has finished.
struct MkAbstractMarkDevice::BuildTask
{
    std::atomic<bool> cancel{false};
    MkPathBuilder builder;
    // A private copy of the lens table: the shared one is not thread-safe.
    std::shared_ptr<MkLensCorrection> lens;
    MkMarkGraph graph;
    MkMarkGraph image;
    bool hasGraph = false;
    bool hasImage = false;
    MkPathRecordList list;
    quint64 points = 0;
    MkPathBuilder::Outcome outcome = MkPathBuilder::Cancelled;
    // The figures of the job before, and this job's once it is counted.
    std::shared_ptr<const MkPathCounts> knownCounts;
    std::shared_ptr<MkPathCounts> counts = std::make_shared<MkPathCounts>();
    // The first record of the job before, and this job's.
    std::shared_ptr<const MkPathBuilder::Lead> knownLead;
    std::shared_ptr<MkPathBuilder::Lead> lead = std::make_shared<MkPathBuilder::Lead>();

    // A streamed job: what the worker hands over, under the mutex.
    bool stream = false;
    QMutex mutex;
    bool counted = false;
    MkPathBuilder::Count count;
    QVector<MkPathRecord> arrived;
    bool notified = false;
    // A real mark's records are not kept once it counts more than
    // BuildAhead points (decided by the worker before it hands any over);
    // the worker then waits on room while more than BuildAhead points
    // handed over are not sent yet.
    bool realMark = false;
    bool keepPaths = true;
    quint64 handed = 0;
    quint64 sent = 0;
    QWaitCondition room;
    // GUI thread: MarkReady was reported.
    bool announced = false;
};

MkAbstractMarkDevice::MkAbstractMarkDevice(QObject *parent)
    : QThread(parent)
    , idle(true)
    , quitFlag(false)
    , stopFlag(false)
    , preview(false)
    , marks(0)
    , manager(nullptr)
    , focusing(false)
    , focus(0)
    , builtPoints(0)
    , mode(IdleMode)
    , pendingRequest(PendingNone)
    , markGraphOn(false)
    , markGraph(nullptr)
    , pixmapGraphOn(false)
    , duration(0)
    , interval(0)
    , repeatTimer(nullptr)
    , autoTrigger(false)
    , triggerDelay(0)
    , triggerDelayOn(false)
    , triggerDelayTimer(new QTimer(this))
    , streaming(false)
    , buildThread(nullptr)
    , failure(NoFailure)
{
    qRegisterMetaType<MkMarkState>("MkMarkState");
    qRegisterMetaType<MkAbstractMarkDevice::MarkFailure>("MkAbstractMarkDevice::MarkFailure");
    triggerDelayTimer->setSingleShot(true);
    connect(triggerDelayTimer, &QTimer::timeout, this, &MkAbstractMarkDevice::slotTriggerDelay);
    connect(this, &MkAbstractMarkDevice::sigMarkState, this, &MkAbstractMarkDevice::slotMarkState);
}

MkAbstractMarkDevice::~MkAbstractMarkDevice()
{
    cancelBuild(true);
    delete repeatTimer;
}

bool MkAbstractMarkDevice::initDevice()
{
    return true;
}

void MkAbstractMarkDevice::uninitDevice()
{
}

void MkAbstractMarkDevice::startMark()
{
    stopFlag = false;

    if (markGraphOn && markGraph) {
        markGraphOn = false;
        launchBuild(markGraph, nullptr);
        return;
    }

    MkMarkGraph graph;
    if (manager) {
        // Each device takes the scale it needs: another one may have marked
        // the same document since.
        manager->setScale(markScale(), markScale());
        manager->setCurveTolerance(curveTolerance());
        graph = manager->getSelectedShapeList().isEmpty() ? manager->getShapeLines()
                                                           : manager->getSelectedShapeLines();
        if (mode == PreviewMode && MkSettingsManager::getInstance()->getFlyParam()->getRedType() == 1) {
            // Red type 1 previews the job's bounding rectangle only.
            MkMarkObject frame;
            frame.penId = 1;
            frame.outline.append(QPolygonF(graph.bounds));
            frame.bounds = graph.bounds;
            MkMarkGraph frameGraph;
            frameGraph.objects.append(frame);
            frameGraph.bounds = graph.bounds;
            graph = frameGraph;
        }
    }

    // An image item's points are marked with the rest of the document.
    const bool withPixmap = pixmapGraphOn && mode == MarkMode;
    if (withPixmap) {
        launchBuild(manager ? &graph : nullptr, &pixmapGraph);
        pixmapGraphOn = false;
        pixmapGraph = MkMarkGraph();
    } else {
        launchBuild(manager ? &graph : nullptr, nullptr);
    }
}

void MkAbstractMarkDevice::launchBuild(const MkMarkGraph *graph, const MkMarkGraph *image)
{
    cancelBuild(false);
    auto task = std::make_shared<BuildTask>();
    task->hasGraph = graph != nullptr;
    task->hasImage = image != nullptr;
    if (graph)
        task->graph = *graph;
    if (image)
        task->image = *image;
    task->builder = makeBuilder({graph, image});
    if (lensCorrection) {
        task->lens.reset(new MkLensCorrection(*readyLens()));
        task->builder.setLens(task->lens.get());
    }
    task->builder.setCancelFlag(&task->cancel);
    task->knownCounts = pathCounts;
    task->builder.setCounts(task->knownCounts.get(), task->counts.get());
    // The first record of the job before serves only when built through the same table.
    if (lead && (leadLens ? task->lens && leadLens->sameTable(*task->lens) : !task->lens))
        task->knownLead = lead;
    task->builder.setLead(task->knownLead.get(), task->lead.get());

    task->stream = streamsPaths();
    task->realMark = task->stream && mode == MarkMode;
    // One object can be most of a job: a large one goes out in parts. Only a
    // job that is not kept has an object that large.
    if (task->realMark)
        task->builder.setPartPoints(BuildAhead);
    // A job whose counts and first record are all known from the job before
    // is announced and its first record handed on here, without waiting for
    // the worker, which builds the rest.
    MkPathRecord first;
    const bool atOnce = task->stream
            && task->builder.quickStart(task->hasGraph ? &task->graph : nullptr,
                                        task->hasImage ? &task->image : nullptr, PointCap, &task->count, &first);
    if (atOnce) {
        task->counted = true;
        task->keepPaths = !task->realMark || task->count.points <= BuildAhead;
        task->notified = true;
        task->handed = first.pointCount(false);
        task->arrived.append(first);
    }

    // The worker touches the task only, so a cancelled one may run out on its
    // own; what it hands over reaches the device through the thread object,
    // which lives in the GUI thread until the worker has finished.
    QPointer<MkAbstractMarkDevice> device(this);
    QThread *thread = QThread::create([task, device]() {
        if (!task->stream) {
            task->outcome = task->builder.build(task->hasGraph ? &task->graph : nullptr,
                                                task->hasImage ? &task->image : nullptr, PointCap,
                                                task->list, &task->points);
            return;
        }
        QObject *gui = QThread::currentThread();
        auto notify = [task, device, gui]() {
            QMetaObject::invokeMethod(gui, [task, device]() {
                if (device)
                    device->takeArrivals(task);
            }, Qt::QueuedConnection);
        };
        task->outcome = task->builder.stream(
                task->hasGraph ? &task->graph : nullptr, task->hasImage ? &task->image : nullptr, PointCap,
                [&](const MkPathBuilder::Count &count) {
                    {
                        QMutexLocker locker(&task->mutex);
                        task->counted = true;
                        task->count = count;
                        task->keepPaths = !task->realMark || count.points <= BuildAhead;
                        task->notified = true;
                    }
                    notify();
                },
                [&](QVector<MkPathRecord> &records) {
                    bool wake = false;
                    {
                        QMutexLocker locker(&task->mutex);
                        for (const MkPathRecord &record : qAsConst(records))
                            task->handed += record.pointCount(false);
                        task->arrived += records;
                        wake = !task->notified;
                        task->notified = true;
                    }
                    if (wake)
                        notify();
                    if (task->keepPaths)
                        return;
                    QMutexLocker locker(&task->mutex);
                    while (!task->cancel && task->handed - task->sent > BuildAhead)
                        task->room.wait(&task->mutex);
                },
                &task->points);
    });
    thread->setObjectName(QStringLiteral("MkPathBuilder"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, task]() {
        if (buildTask != task)
            return;
        if (task->stream) {
            takeArrivals(task);
            if (buildTask != task)
                return;
        }
        buildTask.reset();
        buildThread = nullptr;
        finishBuild(*task);
    });
    buildTask = task;
    buildThread = thread;
    // The first frames are queued before the worker is started.
    if (atOnce)
        takeArrivals(task);
    thread->start();
}

void MkAbstractMarkDevice::takeArrivals(const std::shared_ptr<BuildTask> &task)
{
    if (buildTask != task)
        return;
    QVector<MkPathRecord> records;
    bool counted = false;
    bool keep = true;
    MkPathBuilder::Count count;
    {
        QMutexLocker locker(&task->mutex);
        records.swap(task->arrived);
        task->notified = false;
        counted = task->counted;
        count = task->count;
        keep = task->keepPaths;
    }
    if (!task->announced) {
        if (!counted)
            return;
        task->announced = true;
        pathCounts = task->counts;
        buildingList.clear();
        builtPoints = count.points;
        streamed = count;
        streaming = true;
        emit sigMarkState(GraphBuilt);
        if (buildTask != task)
            return;
        emit sigMarkState(MarkReady);
        if (buildTask != task)
            return;
    }
    if (records.isEmpty())
        return;
    // The worker settles the first record before it hands it over.
    takeLead(*task);
    if (keep)
        buildingList.records += records;
    pathsArrived(records);
}

void MkAbstractMarkDevice::takeLead(const BuildTask &task)
{
    if (task.lead->held) {
        lead = task.lead;
        leadLens = task.lens;
    } else {
        lead.reset();
        leadLens.reset();
    }
}

bool MkAbstractMarkDevice::streamsPaths() const
{
    return false;
}

void MkAbstractMarkDevice::pathsArrived(const QVector<MkPathRecord> &)
{
}

void MkAbstractMarkDevice::pathsComplete()
{
}

bool MkAbstractMarkDevice::isStreaming() const
{
    return streaming;
}

const MkPathBuilder::Count &MkAbstractMarkDevice::streamCount() const
{
    return streamed;
}

bool MkAbstractMarkDevice::keepsPaths() const
{
    if (!buildTask)
        return true;
    QMutexLocker locker(&buildTask->mutex);
    return buildTask->keepPaths;
}

void MkAbstractMarkDevice::pathsSent(quint64 points)
{
    if (!buildTask)
        return;
    QMutexLocker locker(&buildTask->mutex);
    if (buildTask->keepPaths)
        return;
    buildTask->sent = points;
    if (buildTask->handed - buildTask->sent <= BuildAhead)
        buildTask->room.wakeAll();
}

void MkAbstractMarkDevice::finishBuild(BuildTask &task)
{
    if (task.outcome == MkPathBuilder::Cancelled)
        return;
    pathCounts = task.counts;
    if (task.outcome == MkPathBuilder::Built)
        takeLead(task);
    if (task.outcome == MkPathBuilder::TooLarge) {
        const QString detail = tr("%1 points, at most %2").arg(task.points).arg(PointCap);
        qCWarning(lcMk) << "job refused:" << task.points << "points, more than" << PointCap;
        failMark(TooLarge, detail);
        return;
    }
    if (task.announced) {
        streaming = false;
        buildingList.pointCount = task.points;
        pathsComplete();
        return;
    }
    buildingList = task.list;
    builtPoints = task.points;
    emit sigMarkState(GraphBuilt);
    emit sigMarkState(MarkReady);
}

void MkAbstractMarkDevice::cancelBuild(bool wait)
{
    streaming = false;
    if (!buildTask)
        return;
    {
        QMutexLocker locker(&buildTask->mutex);
        buildTask->cancel = true;
        buildTask->room.wakeAll();
    }
    buildTask.reset();
    // The builder looks at the flag between segments.
    if (wait && buildThread)
        buildThread->wait();
    buildThread = nullptr;
}

MkPathBuilder MkAbstractMarkDevice::makeBuilder(const QList<const MkMarkGraph *> &graphs) const
{
    MkPathBuilder builder;
    builder.setPreview(mode == PreviewMode);
    builder.setMissingPen({float(MkCoord::getInstance()->speed2ratio(MinSpeed)), 0});
    for (const MkMarkGraph *graph : graphs) {
        if (!graph)
            continue;
        for (const MkMarkObject &object : graph->objects) {
            // A pen missing from the map marks with no corner dwell at the
            // lowest speed; the live pen map is left as it is.
            const MkPenParam *pen = findPen(object.penId);
            builder.setPen(object.penId, {penSpeedRatio(object.penId), pen ? pen->getCornerDelay() : 0});
        }
    }
    return builder;
}

bool MkAbstractMarkDevice::isBuilding() const
{
    return buildTask != nullptr;
}

void MkAbstractMarkDevice::stopMark()
{
    stopFlag = true;
    if (!isBusy())
        return;
    const bool real = !idle || triggerDelayTimer->isActive();
    abortMark();
    if (real)
        reportFailure(Stopped);
}

void MkAbstractMarkDevice::abortMark()
{
    cancelBuild(false);
    triggerDelayTimer->stop();
    preview = false;
    idle = true;
    pendingRequest = PendingNone;
    MkAbstractMarkDevice::setWorkMode(IdleMode);
}

void MkAbstractMarkDevice::failMark(MarkFailure reason, const QString &detail)
{
    abortMark();
    reportFailure(reason, detail);
}

void MkAbstractMarkDevice::reportFailure(MarkFailure reason, const QString &detail)
{
    failure = reason;
    failureMessage = detail.isEmpty() ? failureText(reason) : failureText(reason) + QStringLiteral(": ") + detail;
    qCWarning(lcMk) << "mark failed:" << failureMessage;
    emit sigMarkFailed(reason, failureMessage);
}

void MkAbstractMarkDevice::clearFailure()
{
    failure = NoFailure;
    failureMessage.clear();
}

MkAbstractMarkDevice::MarkFailure MkAbstractMarkDevice::lastFailure() const
{
    return failure;
}

QString MkAbstractMarkDevice::lastFailureText() const
{
    return failureMessage;
}

QString MkAbstractMarkDevice::failureText(MarkFailure reason)
{
    switch (reason) {
    case NoFailure:
        break;
    case LinkDown:
        return tr("Not marked: the controller is not connected");
    case Busy:
        return tr("Not marked: a mark is still in progress");
    case TooLarge:
        return tr("Not marked: the job has too many points");
    case EmptyJob:
        return tr("Not marked: the job has nothing to mark");
    case LinkLost:
        return tr("Mark failed: the connection to the controller was lost");
    case NoReply:
        return tr("Mark failed: the controller did not report the mark done");
    case Stopped:
        return tr("Mark stopped");
    }
    return QString();
}

QString MkAbstractMarkDevice::lensFileProblem() const
{
    return lensProblem;
}

void MkAbstractMarkDevice::setPreview(bool on)
{
    if (!on) {
        preview = false;
        // A real mark made during the preview runs on; the preview does not resume.
        if (idle)
            abortMark();
        return;
    }
    if (!isLinkUp()) {
        reportFailure(LinkDown);
        return;
    }
    preview = true;
    MkAbstractMarkDevice::setWorkMode(PreviewMode);
    startMark();
}

bool MkAbstractMarkDevice::isPreview() const
{
    return mode == PreviewMode;
}

bool MkAbstractMarkDevice::isPreviewOn() const
{
    return preview;
}

bool MkAbstractMarkDevice::isFocus() const
{
    return focusing;
}

void MkAbstractMarkDevice::setFocus(bool on)
{
    focusing = on;
}

void MkAbstractMarkDevice::setFocusValue(quint16 value)
{
    focus = value;
}

quint16 MkAbstractMarkDevice::focusValue() const
{
    return focus;
}

int MkAbstractMarkDevice::buildPath(const MkMarkObject &object)
{
    MkMarkGraph graph;
    graph.objects.append(object);
    MkPathBuilder builder = makeBuilder({&graph});
    if (lensCorrection)
        builder.setLens(readyLens());
    const quint64 count = builder.countObject(object, true);
    if (builtPoints + count > PointCap) {
        qCWarning(lcMk) << "object of" << count << "points left out: the graph passes" << PointCap << "points";
        MkPathRecord record;
        record.pen = object.penId;
        buildingList.records.append(record);
        return 0;
    }
    return int(builder.buildObject(object, true, buildingList));
}

void MkAbstractMarkDevice::pushPath(const MkMarkGraph &graph)
{
    QMutexLocker locker(&pathMutex);
    for (const MkMarkObject &object : graph.objects)
        pathQueue.append(object);
    pathCondition.wakeAll();
    qCInfo(lcMk) << "MkAbstractMarkDevice::pushPath";
}

void MkAbstractMarkDevice::sendPenParams()
{
    qCDebug(lcMk) << "this device sends no parameters";
}

void MkAbstractMarkDevice::setWorkMode(int value)
{
    mode = value;
}

int MkAbstractMarkDevice::workMode() const
{
    return mode;
}

bool MkAbstractMarkDevice::isLinkUp() const
{
    return true;
}

float MkAbstractMarkDevice::markScale() const
{
    return float(MkCoord::getInstance()->screen2mark());
}

void MkAbstractMarkDevice::setShapeManager(MkShapeManager *value)
{
    manager = value;
    if (manager)
        manager->setScale(markScale(), markScale());
    const bool rightToLeft = MkSettingsManager::getInstance()->getFlyParam()->isRightToLeft();
    MkPointSort::getInstance()->setShapeMarkSort(rightToLeft ? RightToLeft : LeftToRight);
}

MkShapeManager *MkAbstractMarkDevice::shapeManager() const
{
    return manager;
}

void MkAbstractMarkDevice::setItemList(const QList<MkAbstractGraphicsItem *> &items)
{
    itemList.clear();
    for (MkAbstractGraphicsItem *item : items)
        itemList.append(item);
}

void MkAbstractMarkDevice::setMarkGraph(bool on, MkMarkGraph *graph)
{
    markGraphOn = on;
    markGraph = graph;
}

void MkAbstractMarkDevice::setAutoTrigger(bool on)
{
    autoTrigger = on;
}

bool MkAbstractMarkDevice::isAutoTrigger() const
{
    return autoTrigger;
}

void MkAbstractMarkDevice::setTriggerDelay(bool on, int ms)
{
    triggerDelayOn = on;
    triggerDelay = ms;
}

void MkAbstractMarkDevice::setMarkDuration(int ms)
{
    duration = ms;
}

int MkAbstractMarkDevice::markDuration() const
{
    return duration;
}

void MkAbstractMarkDevice::resetMarkCount()
{
    marks = 0;
}

int MkAbstractMarkDevice::markCount() const
{
    return marks;
}

bool MkAbstractMarkDevice::isIdle() const
{
    return idle;
}

bool MkAbstractMarkDevice::isBusy() const
{
    return !idle || triggerDelayTimer->isActive() || buildTask != nullptr;
}

bool MkAbstractMarkDevice::readyForMark() const
{
    return idle && !triggerDelayTimer->isActive() && isLinkUp();
}

int MkAbstractMarkDevice::pending() const
{
    return pendingRequest;
}

void MkAbstractMarkDevice::triggerMark()
{
    if (!manager)
        return;
    // Refused before anything advances: a serial number is used only by a
    // mark that was started.
    if (!isLinkUp()) {
        reportFailure(LinkDown);
        return;
    }
    if (!idle || triggerDelayTimer->isActive()) {
        reportFailure(Busy);
        return;
    }
    QVector<MkShapeBase *> shapes = manager->getSelectedShapeList();
    if (shapes.isEmpty())
        shapes = manager->getShapeList();
    if (shapes.isEmpty())
        return;

    for (MkShapeBase *shape : qAsConst(shapes)) {
        if (auto *text = dynamic_cast<MkTextShapeBase *>(shape))
            text->fromVariantTextUpdateText();
    }

    if (preview) {
        pendingRequest = PendingTrigger;
        return;
    }
    if (triggerDelayOn && triggerDelay > 0) {
        triggerDelayTimer->start(triggerDelay);
        return;
    }
    startRealMark();
}

void MkAbstractMarkDevice::slotTriggerDelay()
{
    if (!isLinkUp()) {
        reportFailure(LinkDown);
        return;
    }
    startRealMark();
}

void MkAbstractMarkDevice::startRealMark()
{
    idle = false;
    // The controller hears of the mode when the job is ready to go, so that
    // a job refused on the way sends nothing.
    MkAbstractMarkDevice::setWorkMode(MarkMode);
    buildPixmapGraph();
    startMark();
}

void MkAbstractMarkDevice::startAutoMark(bool on)
{
    const MkFlyParam *fly = MkSettingsManager::getInstance()->getFlyParam();
    if (fly->isRecycleMark() && on) {
        interval = qMax(fly->getRecycleTime(), MinRepeatInterval);
        stopAutoMark();
        repeatTimer = new QTimer;
        connect(repeatTimer, &QTimer::timeout, this, &MkAbstractMarkDevice::slotRepeatTick,
                Qt::DirectConnection);
        repeatTimer->start(interval);
        return;
    }
    if (idle)
        triggerMark();
}

void MkAbstractMarkDevice::stopAutoMark()
{
    if (!repeatTimer)
        return;
    repeatTimer->stop();
    delete repeatTimer;
    repeatTimer = nullptr;
}

bool MkAbstractMarkDevice::isAutoMarking() const
{
    return repeatTimer != nullptr;
}

int MkAbstractMarkDevice::repeatInterval() const
{
    return interval;
}

void MkAbstractMarkDevice::slotRepeatTick()
{
    // A tick while a mark runs or the link is down is skipped.
    if (readyForMark())
        triggerMark();
    if (!repeatTimer)
        return;
    if (duration > interval) {
        interval = duration + RepeatMargin;
        restartRepeatTimer();
    }
    if (interval < MinRepeatInterval) {
        interval = MinRepeatInterval;
        restartRepeatTimer();
    }
}

void MkAbstractMarkDevice::restartRepeatTimer()
{
    if (repeatTimer)
        repeatTimer->start(interval);
}

void MkAbstractMarkDevice::stopThread()
{
    {
        QMutexLocker locker(&pathMutex);
        quitFlag = true;
        pathCondition.wakeAll();
    }
    wait();
}

float MkAbstractMarkDevice::penSpeedRatio(int pen) const
{
    const MkCoord *coord = MkCoord::getInstance();
    const MkPenParam *record = findPen(pen);
    if (!record)
        return float(coord->speed2ratio(MinSpeed));
    double speed = record->getRunSpeed();
    if (mode == PreviewMode)
        speed = MkSettingsManager::getInstance()->getFlyParam()->getRedRunSpeed();
    return float(coord->speed2ratio(qMax(MinSpeed, speed)));
}

double MkAbstractMarkDevice::curveToleranceFor(double step)
{
    return step / 2;
}

double MkAbstractMarkDevice::curveTolerance() const
{
    if (!manager)
        return 0;
    QVector<MkShapeBase *> shapes = manager->getSelectedShapeList();
    if (shapes.isEmpty())
        shapes = manager->getShapeList();
    double finest = 0;
    QSet<int> pens;
    for (const MkShapeBase *shape : qAsConst(shapes)) {
        const int pen = shape->getPenId();
        if (pens.contains(pen))
            continue;
        pens.insert(pen);
        const double step = penSpeedRatio(pen);
        if (finest == 0 || step < finest)
            finest = step;
    }
    return curveToleranceFor(finest);
}

void MkAbstractMarkDevice::buildGraph(MkMarkGraph *graph)
{
    MkPathBuilder builder = makeBuilder({graph});
    if (lensCorrection)
        builder.setLens(readyLens());
    quint64 points = 0;
    if (builder.build(graph, nullptr, PointCap, buildingList, &points) == MkPathBuilder::TooLarge)
        qCWarning(lcMk) << "graph of" << points << "points not built, more than" << PointCap;
    builtPoints = buildingList.pointCount;
    emit sigMarkState(GraphBuilt);
}

bool MkAbstractMarkDevice::buildPixmapGraph()
{
    pixmapGraphOn = false;
    pixmapGraph = MkMarkGraph();
    const MkCoord *coord = MkCoord::getInstance();
    // Every image item is marked, each as its own object, in list order.
    for (const QPointer<MkAbstractGraphicsItem> &item : qAsConst(itemList)) {
        const auto *pixmap = dynamic_cast<MkPixmap *>(item.data());
        if (!pixmap)
            continue;
        const QRectF scene = pixmap->sceneBoundingRect();
        MkMarkObject object;
        object.penId = pixmap->getPenId();
        const QVector<QPointF> points = pixmap->points(0);
        object.fillLines.reserve(points.size());
        for (const QPointF &point : points)
            object.fillLines.append(QLineF(point, point));
        object.bounds = QRectF(coord->pix2mm(scene.x()) * 500.0, coord->pix2mm(scene.y()) * 500.0,
                               coord->pix2mm(scene.width()) * 500.0, coord->pix2mm(scene.height()) * 500.0);
        pixmapGraph.bounds |= object.bounds;
        pixmapGraph.objects.append(object);
    }
    pixmapGraphOn = !pixmapGraph.objects.isEmpty();
    return pixmapGraphOn;
}

bool MkAbstractMarkDevice::isPixmapGraphOn() const
{
    return pixmapGraphOn;
}

void MkAbstractMarkDevice::markAgain(bool real)
{
    if (!manager && itemList.isEmpty())
        return;
    if (real) {
        startRealMark();
        return;
    }
    MkAbstractMarkDevice::setWorkMode(PreviewMode);
    startMark();
}

const MkPathRecordList &MkAbstractMarkDevice::getBuildingList() const
{
    return buildingList;
}

const MkPathRecordList &MkAbstractMarkDevice::getSendingList() const
{
    return sendingList;
}

quint64 MkAbstractMarkDevice::pointsBuilt() const
{
    return builtPoints;
}

MkPolyline MkAbstractMarkDevice::rasterizeLine(int x0, int y0, int x1, int y1)
{
    return MkPathBuilder::rasterizeLine(x0, y0, x1, y1);
}

void MkAbstractMarkDevice::shortenLine(QLineF &line)
{
    MkPathBuilder::shortenLine(line);
}

double MkAbstractMarkDevice::cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    return MkPathBuilder::cornerAngle(p0, p1, p2);
}

void MkAbstractMarkDevice::appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline)
{
    MkPathBuilder::appendCornerDelay(angle, cornerDelay, polyline);
}

void MkAbstractMarkDevice::appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list,
                                                   double step, MkLensCorrection *lens)
{
    MkPathBuilder::appendCorrectedPolyline(polyline, list, step, lens);
}

MkLensCorrection *MkAbstractMarkDevice::readyLens()
{
    MkLensCorrection *lens = MkLensCorrection::instance();
    if (lens->loadLens())
        return lens;
    const QString path = MkProgramFolder::path() + QStringLiteral("/lens.ctf");
    if (lens->readFile(path))
        return lens;

    const bool damaged = QFileInfo::exists(path);
    const QString reason = lens->getErrorString();
    lens->refCorrection();
    lens->setLensLoad(true);
    if (damaged) {
        // A table that does not read is kept for whoever can mend it, never
        // overwritten.
        const QString kept = path + QStringLiteral(".bad");
        QFile::remove(kept);
        if (!QFile::rename(path, kept)) {
            lensProblem = tr("lens.ctf cannot be read (%1) nor put aside; it is left as it is and marks "
                             "use a table rebuilt from the lens parameters").arg(reason);
            qCWarning(lcMk) << lensProblem;
            emit sigLensFileDamaged(lensProblem);
            return lens;
        }
        lensProblem = tr("lens.ctf cannot be read (%1); it was kept as lens.ctf.bad and a table rebuilt "
                         "from the lens parameters replaces it").arg(reason);
        qCWarning(lcMk) << lensProblem;
        emit sigLensFileDamaged(lensProblem);
    }
    if (!lens->writeFile(path))
        qCWarning(lcMk) << "lens table rebuilt but not written to" << path << lens->getErrorString();
    return lens;
}

void MkAbstractMarkDevice::setIdle(bool value)
{
    idle = value;
}

void MkAbstractMarkDevice::setPending(int value)
{
    pendingRequest = value;
}

void MkAbstractMarkDevice::countMark()
{
    ++marks;
    clearFailure();
    emit sigUpdateMarkCount(marks);
}

void MkAbstractMarkDevice::slotUpdateNewData()
{
    emit sigUpdateFinish();
}

void MkAbstractMarkDevice::slotMarkState(MkMarkState state)
{
    if (!manager)
        return;
    switch (state) {
    case MarkTrigger:
        // A trigger while a mark runs or the link is down is dropped.
        if (autoTrigger && readyForMark())
            triggerMark();
        break;
    case MarkReady:
        stateReadyMark();
        break;
    case Marking:
        emit sigUpdateFinish();
        break;
    case MarkDone:
        stateMarkDone();
        break;
    default:
        break;
    }
}

void MkAbstractMarkDevice::stateMarkDone()
{
}

void MkAbstractMarkDevice::stateReadyMark()
{
}
