/*
 * Holds the marking logic shared by the mark devices, as a QThread. It turns a document, a test
 * figure or image items into a path job. A trigger passes through triggerMark, which checks the
 * link, busyness, buildability, pens and device values before taking values. startRealMark then
 * begins the store and calls startMark, which prepares the job on MkJobPreparation, builds paths
 * on MkJobStream and follows them through jobCounted, jobArrived and jobFinished. Failures go
 * through failMark or reportFailure, which keep a reason worded on demand. Several methods here do
 * nothing or return a fixed value (isLinkUp, streamsPaths, pathsArrived, recordLimit,
 * stateReadyMark, stateMarkDone). Progress arrives as sigMarkState, handled in slotMarkState.
 */
#include "MkAbstractMarkDevice.h"

#include "MkAbstractGraphicsItem.h"
#include "MkAbstractGraphicsTextItem.h"
#include "MkJobStream.h"
#include "MkRepeatTimer.h"
#include "MkCoord.h"
#include "MkJobCheck.h"
#include "MkLensCorrection.h"
#include "MkLogging.h"
#include "MkPixmap.h"
#include "MkPointSort.h"
#include "MkProgramFolder.h"
#include "MkSerialNumberSource.h"
#include "MkSettingsManager.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"
#include "MkVariantText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QVarLengthArray>
#include <QTimer>

#include <algorithm>
#include <cmath>

MK_LOGGING_CATEGORY_NAMED("Z540.MkAbstractMarkDevice")

namespace {
// A pen the settings do not hold marks as the factory pen of its number.
const MkPenParam *findPen(int pen)
{
    const MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    const auto it = pens->find(pen);
    if (it != pens->end())
        return &it->second;
    // Factory pens are cached by number in a static map, so the returned pointer outlives the
    // call. Each pen is built once, at its first miss.
    static MkPenMap factory;
    auto known = factory.find(pen);
    if (known == factory.end())
        known = factory.emplace(pen, MkSettingsManager::factoryPen(pen)).first;
    return &known->second;
}

// Gives the distinct pen numbers of the graphs' objects in first-seen order. A null graph, as
// passed when there is no document or image graph, is skipped.
QList<int> pensOf(const QList<const MkMarkGraph *> &graphs)
{
    QList<int> pens;
    for (const MkMarkGraph *graph : graphs) {
        if (!graph)
            continue;
        for (const MkMarkObject &object : graph->objects) {
            if (!pens.contains(object.penId))
                pens.append(object.penId);
        }
    }
    return pens;
}

// The numbers the items' serial numbers took that they stay at from now on,
// each once.
QStringList serialEndsReached(const QList<MkAbstractGraphicsItem *> &items)
{
    QStringList ends;
    for (MkAbstractGraphicsItem *item : items) {
        // Only text items can hold serial number sources; any other item gives null and is
        // skipped.
        auto *text = dynamic_cast<MkAbstractGraphicsTextItem *>(item);
        const MkVariantText *variantText = text ? text->getVariantText() : nullptr;
        for (int i = 0; variantText && i < variantText->count(); ++i) {
            const auto *serial = dynamic_cast<const MkSerialNumberSource *>(variantText->getSource(i));
            // Items sharing one serial text would report the same end; each is listed once.
            if (serial && serial->reachedEnd() && !ends.contains(serial->getText()))
                ends << serial->getText();
        }
    }
    return ends;
}

} // namespace

// All helpers are children of this object and go with it. The job stream is given the repeat
// cache, the point cap and the build-ahead size.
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
    , repeatTimer(new MkRepeatTimer(this))
    , autoTrigger(false)
    , triggerDelay(0)
    , triggerDelayOn(false)
    , triggerDelayTimer(new QTimer(this))
    , jobs(new MkJobStream(&repeatCache, PointCap, BuildAhead, this))
    , preparation(new MkJobPreparation(this))
    , failure(NoFailure)
{
    // Registered by name so these types can cross threads through queued connections.
    qRegisterMetaType<MkMarkState>("MkMarkState");
    qRegisterMetaType<MkAbstractMarkDevice::MarkFailure>("MkAbstractMarkDevice::MarkFailure");
    // Single shot: each delayed trigger starts one mark. While the timer runs, isBusy and
    // readyForMark treat the device as occupied.
    triggerDelayTimer->setSingleShot(true);
    connect(triggerDelayTimer, &QTimer::timeout, this, &MkAbstractMarkDevice::slotTriggerDelay);
    // A state emitted from another thread reaches slotMarkState through the event loop of this
    // object's thread.
    connect(this, &MkAbstractMarkDevice::sigMarkState, this, &MkAbstractMarkDevice::slotMarkState);
    connect(jobs, &MkJobStream::counted, this, &MkAbstractMarkDevice::jobCounted);
    connect(jobs, &MkJobStream::arrived, this, &MkAbstractMarkDevice::jobArrived);
    connect(jobs, &MkJobStream::finished, this, &MkAbstractMarkDevice::jobFinished);
    connect(repeatTimer, &MkRepeatTimer::tick, this, &MkAbstractMarkDevice::repeatTick);
}

MkAbstractMarkDevice::~MkAbstractMarkDevice()
{
    // Cancels the build and waits for it, so no job callback runs on a device being destroyed.
    jobs->cancel(true);
}

// Needs no set-up and always succeeds.
bool MkAbstractMarkDevice::initDevice()
{
    return true;
}

void MkAbstractMarkDevice::uninitDevice()
{
}

// Takes its source in this order: a pending test figure (taken once, so markGraphOn is cleared),
// then the document through prepareJob. With neither, it uses an empty graph, which launchPrepared
// turns into a job with no document graph.
void MkAbstractMarkDevice::startMark()
{
    stopFlag = false;
    // A preparation still running from an earlier start is dropped before a new one begins.
    preparation->cancel();

    if (markGraphOn && markGraph) {
        markGraphOn = false;
        launchBuild(markGraph, nullptr);
        return;
    }
    if (manager) {
        prepareJob();
        return;
    }
    MkMarkGraph none;
    launchPrepared(none);
}

void MkAbstractMarkDevice::prepareJob()
{
    // Each device takes the scale it needs: another one may have marked
    // the same document since.
    manager->setScale(markScale(), markScale());
    // Describes what MkJobPreparation checks and builds. The lambdas below run while it works and
    // read the device's mode at that moment, not now.
    MkJobPreparation::Job job;
    job.document = manager;
    job.items = jobItems(&job.whole);
    job.real = mode == MarkMode;
    job.preview = mode == PreviewMode;
    job.checks = checksItems();
    // Red type 1 previews the job's bounding rectangle only.
    job.frameOnly = job.preview && MkSettingsManager::getInstance()->getFlyParam()->getRedType() == 1;
    manager->setCurveTolerance(curveToleranceOf(job.items));
    // Gives, for each pen, its marking step and, in a preview only, the red light's speed ratio; a
    // real mark passes 0.
    job.steps = [this](int pen) -> MkFieldCheckCache::PenSteps {
        return {pen, markStep(pen), mode == PreviewMode ? penSpeedRatio(pen) : 0.0f};
    };
    job.lens = [this] { return lensCorrection ? readyLens() : nullptr; };
    // A preview is refused as the mark would be: the dots of the job's
    // pictures count too, though it shows none of them.
    auto previewDots = std::make_shared<bool>(false);
    job.pictures = [this, previewDots] {
        *previewDots = mode == PreviewMode && buildPixmapGraph();
        if ((mode == MarkMode || mode == PreviewMode) && pixmapGraphOn)
            return MkJobPreparation::Pictures{&pixmapGraph, &pixmapItems};
        return MkJobPreparation::Pictures();
    };
    job.picturesChecked = [this, previewDots] {
        if (!*previewDots)
            return;
        pixmapGraphOn = false;
        pixmapGraph = MkMarkGraph();
        pixmapItems.clear();
    };
    // ready passes the prepared graph to launchPrepared, refused notes the refused items and fails
    // the mark, and again restarts from startMark.
    MkJobPreparation::Handlers handlers;
    handlers.ready = [this](MkMarkGraph &graph) { launchPrepared(graph); };
    handlers.refused = [this](const MkJobPreparation::Refusal &refusal) {
        jobValues.noteRefused(refusal.items);
        // Only an OutsideField refusal keeps its own reason; every other refusal is reported as
        // UnbuildableItem.
        failMark(refusal.reason == MkJobPreparation::Refusal::OutsideField ? OutsideField : UnbuildableItem,
                 refusal.words);
    };
    handlers.again = [this] { startMark(); };
    preparation->start(job, handlers);
}

void MkAbstractMarkDevice::launchPrepared(MkMarkGraph &graph)
{
    // An image item's points are marked with the rest of the document.
    const bool withPixmap = pixmapGraphOn && mode == MarkMode;
    if (withPixmap) {
        // The picture graph is used once: launchBuild copies it into the job, and it is cleared
        // right after.
        launchBuild(manager ? &graph : nullptr, &pixmapGraph);
        pixmapGraphOn = false;
        pixmapGraph = MkMarkGraph();
        pixmapItems.clear();
    } else {
        launchBuild(manager ? &graph : nullptr, nullptr);
    }
}

void MkAbstractMarkDevice::launchBuild(const MkMarkGraph *graph, const MkMarkGraph *image)
{
    const QList<int> pens = pensOf({graph, image});
    // Pens are checked before anything is counted. The wording comes from penWording, which works
    // the problem out again each time it is shown.
    if (!penProblem(pens).isEmpty()) {
        failMark(UnusablePen, penWording(pens));
        return;
    }
    // One record an object, counted before any is built or sent.
    const int records = (graph ? graph->objects.size() : 0) + (image ? image->objects.size() : 0);
    // A limit of zero or less means no limit. For example, 800 document objects and 300 image
    // objects make 1100 records, which a limit of 1000 refuses.
    const int limit = recordLimit();
    if (limit > 0 && records > limit) {
        qCWarning(lcMk) << "job refused:" << records << "objects, more than" << limit;
        failMark(TooManyRecords, [records, limit] {
            // The counts are written in the English locale, with group separators, so 12000 shows
            // as 12,000.
            const QLocale english(QLocale::English);
            return tr("the job holds %1 objects, more than the %2 the controller takes in one job")
                    .arg(english.toString(records), english.toString(limit));
        });
        return;
    }
    MkJobStream::Job job;
    job.hasGraph = graph != nullptr;
    job.hasImage = image != nullptr;
    // The graphs are copied into the job, so callers may clear or rebuild their own as soon as
    // this returns.
    if (graph)
        job.graph = *graph;
    if (image)
        job.image = *image;
    job.builder = makeBuilder({graph, image});
    if (lensCorrection)
        job.lens.reset(new MkLensCorrection(*readyLens()));
    job.stream = streamsPaths();
    job.realMark = job.stream && mode == MarkMode;
    jobs->start(std::move(job));
}

// After the count, the kept list is reset and GraphBuilt is emitted. A slot run by that emission
// may cancel or replace the job, so the job number and running state are checked again, and a
// stale count never announces MarkReady.
void MkAbstractMarkDevice::jobCounted(const MkPathBuilder::Count &count)
{
    const quint64 job = jobs->jobNumber();
    buildingList.clear();
    builtPoints = count.points;
    emit sigMarkState(GraphBuilt);
    if (jobs->jobNumber() != job || !jobs->isRunning())
        return;
    emit sigMarkState(MarkReady);
}

void MkAbstractMarkDevice::jobArrived(const QVector<MkPathRecord> &records, bool kept)
{
    // Records are added to the building list only when the stream keeps paths; each batch is
    // passed to pathsArrived either way.
    if (kept)
        buildingList.records += records;
    pathsArrived(records);
}

void MkAbstractMarkDevice::jobFinished(MkPathBuilder::Outcome outcome, quint64 points, const MkPathRecordList &list,
                                       bool streamed)
{
    // A job over PointCap is failed here, and nothing of it is sent.
    if (outcome == MkPathBuilder::TooLarge) {
        qCWarning(lcMk) << "job refused:" << points << "points, more than" << PointCap;
        failMark(TooLarge, [points] { return tr("%1 points, at most %2").arg(points).arg(PointCap); });
        return;
    }
    // A streamed job already delivered its records through jobArrived, so only the total is noted
    // before pathsComplete.
    if (streamed) {
        buildingList.pointCount = points;
        pathsComplete();
        return;
    }
    // A job that was not streamed replaces the building list whole and announces both states at
    // once.
    buildingList = list;
    builtPoints = points;
    emit sigMarkState(GraphBuilt);
    emit sigMarkState(MarkReady);
}

// Gives launchBuild's job.stream; here paths are never streamed.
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
    return jobs->isStreaming();
}

const MkPathBuilder::Count &MkAbstractMarkDevice::streamCount() const
{
    return jobs->count();
}

bool MkAbstractMarkDevice::keepsPaths() const
{
    return jobs->keepsPaths();
}

void MkAbstractMarkDevice::pathsSent(quint64 points)
{
    jobs->pathsSent(points);
}

void MkAbstractMarkDevice::cancelBuild(bool wait)
{
    jobs->cancel(wait);
}

MkPathBuilder MkAbstractMarkDevice::makeBuilder(const QList<const MkMarkGraph *> &graphs) const
{
    MkPathBuilder builder;
    builder.setPreview(mode == PreviewMode);
    // A pen missing from the builder's table runs at the ratio of MinSpeed with a delay of 0.
    builder.setMissingPen({float(MkCoord::getInstance()->speed2ratio(MinSpeed)), 0});
    // The live pen map is left as it is: a pen it lacks is the factory's.
    for (int pen : pensOf(graphs))
        builder.setPen(pen, {penSpeedRatio(pen), findPen(pen)->getCornerDelay()});
    return builder;
}

bool MkAbstractMarkDevice::isBuilding() const
{
    return preparation->isRunning() || jobs->isRunning();
}

bool MkAbstractMarkDevice::isPreparing() const
{
    return preparation->isRunning();
}

MkJobPreparation::Kind MkAbstractMarkDevice::preparingKind() const
{
    return preparation->kind();
}

int MkAbstractMarkDevice::preparedPercent() const
{
    return preparation->percent();
}

void MkAbstractMarkDevice::stopMark()
{
    // The flag is set before anything else, whether or not a mark runs.
    stopFlag = true;
    // When nothing runs, only the values a trigger took are given back.
    if (!isBusy()) {
        giveBackTakenTexts();
        return;
    }
    // Read before abortMark, which sets idle back to true and stops the timer. Only a mark under
    // way, or one waiting for its delay, is reported as Stopped; a stopped preview or build is
    // ended silently.
    const bool real = !idle || triggerDelayTimer->isActive();
    abortMark();
    if (real)
        reportFailure(Stopped);
}

void MkAbstractMarkDevice::abortMark()
{
    preparation->cancel();
    cancelBuild(false);
    triggerDelayTimer->stop();
    preview = false;
    idle = true;
    pendingRequest = PendingNone;
    // A qualified call does not dispatch virtually, so only the mode field is set here.
    MkAbstractMarkDevice::setWorkMode(IdleMode);
    // A figure takes no text and gives none back.
    if (figureMark)
        figureMark = false;
    else
        giveBackTakenTexts();
    // What the store wrote for the job goes back as well.
    store.notSent();
}

void MkAbstractMarkDevice::failMark(MarkFailure reason, const Wording &detail)
{
    // Aborting first gives back the taken values and cancels the job; only then is the failure
    // reported.
    abortMark();
    reportFailure(reason, detail);
}

void MkAbstractMarkDevice::reportFailure(MarkFailure reason, const Wording &detail)
{
    failure = reason;
    // The device values in the items that make the job unmarkable, given
    // back with it: they stand first in their queues.
    jobValues.refused(holdsValues(reason));
    const QList<HeldValue> values = jobValues.heldValues();
    // The message is kept as a function rather than text, so lastFailureText words it again each
    // time, for example in a language chosen since. Only the held values are captured now.
    failureWording = [reason, detail, values] {
        const QString worded = detail ? detail() : QString();
        // Without detail, the reason's fixed text is used. With detail, refusals caused by the
        // job's content read "Not marked: <detail>", plus any held values; other reasons read
        // "<fixed text>: <detail>".
        if (worded.isEmpty())
            return failureText(reason);
        if (reason == UnbuildableItem || reason == UnusablePen || reason == OutsideField || reason == TooManyRecords
            || reason == NoDeviceValue) {
            if (values.isEmpty())
                return tr("Not marked: %1").arg(worded);
            return tr("Not marked: %1, with %2").arg(worded, MkJobValues::heldValuesText(values));
        }
        return failureText(reason) + QStringLiteral(": ") + worded;
    };
    const QString failureMessage = failureWording();
    qCWarning(lcMk) << "mark failed:" << failureMessage;
    // The laser never starts marking the same place again by itself.
    if (repeatTimer->isActive()) {
        qCInfo(lcMk) << "repeat marking ended";
        stopAutoMark();
    }
    emit sigMarkFailed(reason, failureMessage);
}

QList<MkAbstractMarkDevice::HeldValue> MkAbstractMarkDevice::heldValues() const
{
    return jobValues.heldValues();
}

int MkAbstractMarkDevice::setAsideHeldValues()
{
    return jobValues.setAsideHeld();
}

void MkAbstractMarkDevice::clearFailure()
{
    failure = NoFailure;
    failureWording = Wording();
}

void MkAbstractMarkDevice::keepTakenTexts()
{
    const QStringList ends = serialEndsReached(jobValues.items());
    jobValues.keep();
    // Each serial number that reached its end gets its own log line, and all of them are named
    // together in one sigSerialAtEnd.
    for (const QString &end : ends)
        qCWarning(lcMk).noquote() << QStringLiteral("the serial number stays at its end %1: later marks repeat it").arg(end);
    if (!ends.isEmpty())
        emit sigSerialAtEnd(ends);
}

void MkAbstractMarkDevice::giveBackTakenTexts()
{
    jobValues.giveBack();
}

// These are the reasons tied to an item of the job. The result tells jobValues.refused whether to
// hold the job's values for the operator.
bool MkAbstractMarkDevice::holdsValues(MarkFailure reason)
{
    return reason == UnbuildableItem || reason == OutsideField || reason == NoDeviceValue;
}

MkAbstractMarkDevice::Wording MkAbstractMarkDevice::deviceGapWording(const QList<MkJobValues::DeviceGap> &gaps) const
{
    // gaps must not be empty, since its first entry is read at once. The guarded pointers let the
    // wording run after the preparation or the item is gone, falling back to "a text".
    QPointer<MkJobPreparation> words(preparation);
    const QPointer<MkAbstractGraphicsItem> firstItem(gaps.first().item);
    return [words, gaps, firstItem] {
        const MkJobValues::DeviceGap &first = gaps.first();
        const QString item = words && firstItem ? words->itemName(firstItem) : tr("a text");
        const QString what = first.otherFrame
            ? tr("%1 has no value in the frame %2 sent next for the texts sharing it").arg(item, first.sourceName)
            : tr("%1 has no value from %2 yet").arg(item, first.sourceName);
        if (gaps.size() == 1)
            return what;
        // For example, three gaps give the first gap's sentence followed by "(and 2 more texts fed
        // by devices)".
        return tr("%1 (and %2 more texts fed by devices)").arg(what).arg(gaps.size() - 1);
    };
}

MkAbstractMarkDevice::MarkFailure MkAbstractMarkDevice::lastFailure() const
{
    return failure;
}

QString MkAbstractMarkDevice::lastFailureText() const
{
    // Empty when no failure is recorded, since clearFailure resets the wording.
    return failureWording ? failureWording() : QString();
}

MkAbstractMarkDevice::Wording MkAbstractMarkDevice::lastFailureWording() const
{
    return failureWording;
}

QString MkAbstractMarkDevice::failureText(MarkFailure reason)
{
    switch (reason) {
    // NoFailure falls through to the empty text at the end.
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
    case UnbuildableItem:
        return tr("Not marked: an item of the job cannot be built");
    case UnusablePen:
        return tr("Not marked: a pen of the job has no usable speed");
    case OutsideField:
        return tr("Not marked: an item of the job lies outside the marking field");
    case NotStored:
        return tr("Not marked: the job's numbers could not be stored");
    case TooManyRecords:
        return tr("Not marked: the job holds more objects than the controller takes");
    case NoDeviceValue:
        return tr("Not marked: a text fed by a device has no value");
    case Closing:
        return tr("Not marked: the program is closing");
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
        // Off ends what runs, a real mark made during the preview too.
        preview = false;
        stopMark();
        MkAbstractMarkDevice::setWorkMode(IdleMode);
        return;
    }
    // Turning the preview on without a link reports LinkDown and leaves the mode and switch
    // unchanged.
    if (!isLinkUp()) {
        reportFailure(LinkDown);
        return;
    }
    preview = true;
    MkAbstractMarkDevice::setWorkMode(PreviewMode);
    startMark();
}

void MkAbstractMarkDevice::endPreview()
{
    preview = false;
    if (pendingRequest == PendingPreview)
        pendingRequest = PendingNone;
    // While a real mark runs or a delayed trigger waits, that mark is left to finish; the switch
    // is already off.
    if (idle && !triggerDelayTimer->isActive())
        setPreview(false);
}

bool MkAbstractMarkDevice::isPreview() const
{
    // Reads the mode, which startRealMark sets to MarkMode even while the preview switch stays on;
    // isPreviewOn reads the switch.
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

// Builds one object into the building list with the current pens and lens, counting its points
// first.
int MkAbstractMarkDevice::buildPath(const MkMarkObject &object)
{
    MkMarkGraph graph;
    graph.objects.append(object);
    MkPathBuilder builder = makeBuilder({&graph});
    if (lensCorrection)
        builder.setLens(readyLens());
    const quint64 count = builder.countObject(object, true);
    // An object that would take the list past PointCap is not built. Its pen alone goes into the
    // list as an empty record, and 0 is returned.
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
    // The same mutex and condition carry quitFlag in stopThread, so a waiter is woken for either
    // new paths or quitting.
    pathCondition.wakeAll();
    qCInfo(lcMk) << "MkAbstractMarkDevice::pushPath";
}

void MkAbstractMarkDevice::sendPenParams()
{
    qCDebug(lcMk) << "this device sends no parameters";
}

void MkAbstractMarkDevice::settingsLoaded()
{
    settingsIn = true;
}

bool MkAbstractMarkDevice::hasSettings() const
{
    return settingsIn;
}

void MkAbstractMarkDevice::setWorkMode(int value)
{
    mode = value;
}

int MkAbstractMarkDevice::workMode() const
{
    return mode;
}

MkAbstractMarkDevice::SendProgress MkAbstractMarkDevice::sendProgress() const
{
    return SendProgress();
}

// Here the link always counts as up, so link checks never refuse.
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
    // A job of the document that goes is not prepared further.
    if (preparation->isRunning() && value != manager)
        failMark(Stopped);
    manager = value;
    // Items checked for the old document mean nothing for the new one.
    preparation->forgetCheckedItems();
    if (manager)
        manager->setScale(markScale(), markScale());
    // The point sort direction follows the fly setting again each time a document is set.
    const bool rightToLeft = MkSettingsManager::getInstance()->getFlyParam()->isRightToLeft();
    MkPointSort::getInstance()->setShapeMarkSort(rightToLeft ? RightToLeft : LeftToRight);
}

MkShapeManager *MkAbstractMarkDevice::shapeManager() const
{
    return manager;
}

void MkAbstractMarkDevice::setItemList(const QList<MkAbstractGraphicsItem *> &items)
{
    preparation->setHandedOver(items);
}

void MkAbstractMarkDevice::setMarkGraph(bool on, MkMarkGraph *graph)
{
    markGraphOn = on;
    markGraph = graph;
}

MkAbstractMarkDevice::MarkFailure MkAbstractMarkDevice::figureRefusal() const
{
    if (!isLinkUp())
        return LinkDown;
    // A figure is refused while anything runs or the preview is on, whereas triggerMark parks a
    // trigger during a preview.
    if (isBusy() || preview)
        return Busy;
    return NoFailure;
}

MkAbstractMarkDevice::MarkFailure MkAbstractMarkDevice::startFigure(MkMarkGraph *graph, bool redLight)
{
    if (const MarkFailure refused = figureRefusal(); refused != NoFailure)
        return refused;
    setMarkGraph(true, graph);
    // With red light the figure runs as a preview and idle stays true. Otherwise it is a real
    // figure mark, flagged so that abortMark and slotMarkState leave the job values alone.
    if (redLight) {
        preview = true;
        MkAbstractMarkDevice::setWorkMode(PreviewMode);
    } else {
        idle = false;
        figureMark = true;
        // The controller hears of the mode with the figure (stateReadyMark).
        MkAbstractMarkDevice::setWorkMode(MarkMode);
    }
    startMark();
    return NoFailure;
}

bool MkAbstractMarkDevice::isFigureMarking() const
{
    return figureMark;
}

void MkAbstractMarkDevice::setObjectList(QAbstractItemModel *list)
{
    preparation->setObjectList(list);
}

void MkAbstractMarkDevice::setBeforeSend(const BeforeSend &beforeSend, const std::function<void()> &notSent)
{
    store.setStore(beforeSend, notSent);
}

bool MkAbstractMarkDevice::beginStore()
{
    // Only a real job mark goes through the store; previews and figures pass at once.
    if (mode != MarkMode || figureMark)
        return true;
    // The callback holds a guarded pointer, so a store answer after the device is gone does
    // nothing. A failing store aborts the mark with NotStored.
    const QPointer<MkAbstractMarkDevice> self(this);
    return store.begin(jobValues.items(), [self](const Wording &why) {
        if (self)
            self->failMark(NotStored, why);
    });
}

void MkAbstractMarkDevice::storeThenSend(const std::function<void()> &send)
{
    if (mode != MarkMode || figureMark) {
        send();
        return;
    }
    // A job whose store was not asked yet asks it now.
    if (!store.isAsked() && !beginStore())
        return;
    // From here the store decides when send runs.
    store.thenSend(send);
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

bool MkAbstractMarkDevice::awaitsMarkDone() const
{
    // A device that keeps no account of its replies takes each one.
    return true;
}

bool MkAbstractMarkDevice::isBusy() const
{
    // Broader than !idle: a delayed trigger, a preparation, a build or an awaited store all count,
    // so stopMark and figureRefusal see work that has not started marking.
    return !idle || triggerDelayTimer->isActive() || preparation->isRunning() || jobs->isRunning()
        || store.isAwaited();
}

bool MkAbstractMarkDevice::readyForMark() const
{
    return idle && !triggerDelayTimer->isActive() && isLinkUp();
}

bool MkAbstractMarkDevice::checksItems() const
{
    return true;
}

int MkAbstractMarkDevice::recordLimit() const
{
    // Zero: launchBuild then sets no limit on the records of a job.
    return 0;
}

float MkAbstractMarkDevice::markStep(int pen) const
{
    return float(MkCoord::getInstance()->speed2ratio(qMax(MinSpeed, double(findPen(pen)->getRunSpeed()))));
}

QList<MkAbstractGraphicsItem *> MkAbstractMarkDevice::jobItems(bool *whole) const
{
    // During triggerMark the list made there is reused, so the job marks exactly the items that
    // were checked and whose values were taken. Otherwise the document is asked again. whole must
    // not be null.
    if (triggerItems) {
        *whole = triggerWhole;
        return *triggerItems;
    }
    return manager ? manager->markItems(whole) : QList<MkAbstractGraphicsItem *>();
}

MkAbstractMarkDevice::Wording MkAbstractMarkDevice::penWording(const QList<int> &pens) const
{
    const QPointer<const MkAbstractMarkDevice> self(this);
    return [self, pens] { return self ? self->penProblem(pens) : QString(); };
}

QString MkAbstractMarkDevice::penProblem(const QList<int> &pens) const
{
    QList<int> sorted = pens;
    // Pens are checked in ascending order, so the same job always names the same bad pen first;
    // pens {7, 2} that are both bad report pen 2.
    std::sort(sorted.begin(), sorted.end());
    for (int pen : qAsConst(sorted)) {
        const int speed = findPen(pen)->getRunSpeed();
        // A preview runs at the red light's speed, not the pen's.
        if (mode != PreviewMode && speed <= 0)
            return tr("pen %1 has a marking speed of %2 mm/s").arg(pen).arg(speed);
        const float step = penSpeedRatio(pen);
        if (!std::isfinite(step) || step <= 0) {
            const int workSize = MkSettingsManager::getInstance()->getGalvoParam()->getWorkSize();
            return tr("pen %1 gives no usable step (speed %2 mm/s, work size %3 mm)")
                    .arg(pen).arg(speed).arg(workSize);
        }
    }
    return QString();
}

int MkAbstractMarkDevice::pending() const
{
    return pendingRequest;
}

bool MkAbstractMarkDevice::holdsTakenTexts() const
{
    return jobValues.holds();
}

void MkAbstractMarkDevice::triggerMark()
{
    // Without a document there is nothing to mark, and no failure is reported.
    if (!manager)
        return;
    // A new mark: what the last refusal held is the operator's no more.
    jobValues.clearHeld();
    // Refused before anything advances: a serial number is used only by a
    // mark that was started.
    if (closing) {
        reportFailure(Closing);
        return;
    }
    if (!isLinkUp()) {
        reportFailure(LinkDown);
        return;
    }
    if (!idle || triggerDelayTimer->isActive()) {
        reportFailure(Busy);
        return;
    }
    // The scene is listed once for the whole mark.
    bool whole = true;
    const QList<MkAbstractGraphicsItem *> items = manager->markItems(&whole);
    QVector<MkShapeBase *> shapes;
    shapes.reserve(items.size());
    for (MkAbstractGraphicsItem *item : items) {
        if (MkShapeBase *shape = item->getShapeBase())
            shapes.append(shape);
    }
    // A job with no shape item ends silently, before any value is taken.
    if (shapes.isEmpty())
        return;
    // What shows already that it cannot be built is refused before anything
    // advances; what shows it once painted, after the graph is built.
    if (checksItems()) {
        const bool real = mode == MarkMode;
        if (!preparation->problem(items, whole, real, true).isEmpty()) {
            jobValues.noteRefused(MkJobPreparation::unbuildable(items));
            reportFailure(UnbuildableItem, preparation->problemWording(items, whole, real, true));
            return;
        }
    }
    // Pens are gathered by MkJobCheck from the items and the handed-over list.
    const QList<int> pens = MkJobCheck(items, whole, preparation->handedOver(), true, nullptr).pens();
    if (!penProblem(pens).isEmpty()) {
        reportFailure(UnusablePen, penWording(pens));
        return;
    }
    // A part is never marked without its device's value, nor with fields of
    // two frames: the mark waits for the operator once a value is there.
    const MkJobValues::DeviceCheck devices = MkJobValues::checkDevices(items);
    if (!devices.gaps.isEmpty()) {
        jobValues.noteRefused(devices.holders);
        reportFailure(NoDeviceValue, deviceGapWording(devices.gaps));
        return;
    }

    // A workbook read beside the screen may not hold yet the row the job
    // would take: nothing advances.
    const QStringList waiting = MkJobValues::waitingSources(items);
    if (!waiting.isEmpty()) {
        reportFailure(UnbuildableItem, [waiting] { return MkJobValues::waitingText(waiting); });
        return;
    }

    // Once for the job: a second trigger while it waits for the preview pass
    // takes no further number.
    jobValues.take(items);

    // During a preview the trigger only records PendingTrigger; the values stay taken.
    if (preview) {
        pendingRequest = PendingTrigger;
        return;
    }
    // A delayed mark starts from slotTriggerDelay without this item list, so its jobItems asks the
    // document again.
    if (triggerDelayOn && triggerDelay > 0) {
        triggerDelayTimer->start(triggerDelay);
        return;
    }
    // Texts changed no item's place in the list: the mark takes it as it is.
    triggerItems = &items;
    triggerWhole = whole;
    startRealMark();
    // Cleared once startRealMark returns, because the pointer refers to a local list.
    triggerItems = nullptr;
}

void MkAbstractMarkDevice::slotTriggerDelay()
{
    // The link is checked again, as it may have dropped during the delay.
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
    // What the job takes is written while it is prepared: it goes once both
    // are done.
    if (!beginStore())
        return;
    // Image items are gathered before the job is prepared, so the pictures callback and
    // launchPrepared find them.
    buildPixmapGraph();
    startMark();
}

void MkAbstractMarkDevice::startAutoMark(bool on)
{
    const MkFlyParam *fly = MkSettingsManager::getInstance()->getFlyParam();
    // With repeat marking set, turning on only starts the repeat timer at the set interval; the
    // first mark waits for a tick. Otherwise one trigger is made if idle, whatever on is.
    if (fly->isRecycleMark() && on) {
        if (!isLinkUp()) {
            reportFailure(LinkDown);
            return;
        }
        repeatTimer->start(fly->getRecycleTime());
        return;
    }
    if (idle)
        triggerMark();
}

void MkAbstractMarkDevice::stopAutoMark()
{
    repeatTimer->stop();
}

void MkAbstractMarkDevice::setClosing(bool on)
{
    closing = on;
    if (!on)
        return;
    if (repeatTimer->isActive()) {
        qCInfo(lcMk) << "repeat marking ended: the program closes";
        stopAutoMark();
    }
    // A trigger that waited for the mark under way takes nothing now.
    if (pendingRequest == PendingTrigger)
        pendingRequest = PendingNone;
}

bool MkAbstractMarkDevice::isAutoMarking() const
{
    return repeatTimer->isActive();
}

int MkAbstractMarkDevice::repeatInterval() const
{
    return repeatTimer->interval();
}

void MkAbstractMarkDevice::repeatTick()
{
    // A tick while a mark runs is skipped; one while the link is down is
    // refused, which ends repeat marking.
    if (idle && !triggerDelayTimer->isActive())
        triggerMark();
    // The timer is fitted to the last mark's duration after every tick, whether it marked or
    // skipped.
    repeatTimer->fitTo(duration);
}

void MkAbstractMarkDevice::stopThread()
{
    {
        // The flag is set under the lock, so a waiter cannot miss the wake between checking the
        // flag and sleeping. wait then blocks until run returns.
        QMutexLocker locker(&pathMutex);
        quitFlag = true;
        pathCondition.wakeAll();
    }
    wait();
}

float MkAbstractMarkDevice::penSpeedRatio(int pen) const
{
    // A preview uses the red light's speed for every pen. Both paths raise the speed to at least
    // MinSpeed, so a speed of 0 still gives a step.
    if (mode != PreviewMode)
        return markStep(pen);
    const double speed = MkSettingsManager::getInstance()->getFlyParam()->getRedRunSpeed();
    return float(MkCoord::getInstance()->speed2ratio(qMax(MinSpeed, speed)));
}

double MkAbstractMarkDevice::curveToleranceFor(double step)
{
    // Half the step: a step of 0.04 gives a tolerance of 0.02.
    return step / 2;
}

double MkAbstractMarkDevice::curveTolerance() const
{
    if (!manager)
        return 0;
    return curveToleranceOf(manager->markItems());
}

double MkAbstractMarkDevice::curveToleranceOf(const QList<MkAbstractGraphicsItem *> &items) const
{
    // The smallest step among the items' distinct pens decides. With no shape item, finest stays 0
    // and so does the tolerance.
    double finest = 0;
    QVarLengthArray<int, 16> pens;
    for (const MkAbstractGraphicsItem *item : items) {
        const MkShapeBase *shape = item->getShapeBase();
        if (!shape)
            continue;
        const int pen = shape->getPenId();
        if (std::find(pens.begin(), pens.end(), pen) != pens.end())
            continue;
        pens.append(pen);
        const double step = penSpeedRatio(pen);
        if (finest == 0 || step < finest)
            finest = step;
    }
    return curveToleranceFor(finest);
}

void MkAbstractMarkDevice::buildGraph(MkMarkGraph *graph)
{
    // Builds synchronously into the building list. A graph over PointCap is only logged, and
    // GraphBuilt is emitted whatever the outcome.
    MkPathBuilder builder = makeBuilder({graph});
    if (lensCorrection)
        builder.setLens(readyLens());
    // The paths of the mark before are written over, not allocated anew.
    spareLines.recycle(buildingList);
    builder.setSpare(&spareLines);
    quint64 points = 0;
    const MkPathBuilder::Outcome outcome = builder.build(graph, nullptr, PointCap, buildingList, &points);
    spareLines.release();
    if (outcome == MkPathBuilder::TooLarge)
        qCWarning(lcMk) << "graph of" << points << "points not built, more than" << PointCap;
    builtPoints = buildingList.pointCount;
    emit sigMarkState(GraphBuilt);
}

bool MkAbstractMarkDevice::buildPixmapGraph()
{
    pixmapGraphOn = false;
    pixmapGraph = MkMarkGraph();
    pixmapItems.clear();
    const MkCoord *coord = MkCoord::getInstance();
    // The image items of the job are marked, each as its own object, in list
    // order: every one handed over, or those of the selection.
    bool whole = true;
    const QList<MkAbstractGraphicsItem *> job = jobItems(&whole);
    for (const QPointer<MkAbstractGraphicsItem> &item : preparation->handedOver()) {
        auto *pixmap = dynamic_cast<MkPixmap *>(item.data());
        if (!pixmap || (!whole && !job.contains(pixmap)))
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
        // The graph's bounds start as a null rectangle, and uniting a null rectangle with another
        // gives the other.
        pixmapGraph.bounds |= object.bounds;
        pixmapGraph.objects.append(object);
        pixmapItems.append(pixmap);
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
    // There is nothing to mark with no document and no handed-over items.
    if (!manager && preparation->handedOver().isEmpty())
        return;
    if (real) {
        startRealMark();
        return;
    }
    // A repeated preview sets the mode directly, without turning the preview switch on.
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
    // Returns the shared lens in this order: a table already loaded, then lens.ctf, then a table
    // made from the lens parameters, which is written back to lens.ctf when possible.
    MkLensCorrection *lens = MkLensCorrection::instance();
    if (lens->loadLens())
        return lens;
    const QString path = MkProgramFolder::path() + QStringLiteral("/lens.ctf");
    if (lens->readFile(path))
        return lens;

    // Only a file that exists counts as damaged; a missing one is simply written from the rebuilt
    // table.
    const bool damaged = QFileInfo::exists(path);
    const QString reason = lens->getErrorString();
    lens->refCorrection();
    lens->setLensLoad(true);
    if (damaged) {
        // A table that does not read is kept for whoever can mend it, never
        // overwritten.
        const QString kept = path + QStringLiteral(".bad");
        QFile::remove(kept);
        // If the rename fails, the file stays in place and the return skips writeFile, so it is
        // never overwritten.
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
    // A counted mark clears the last failure, so lastFailure reads NoFailure again.
    clearFailure();
    emit sigUpdateMarkCount(marks);
}

void MkAbstractMarkDevice::figureMarked()
{
    figureMark = false;
    emit sigFigureMarked();
}

void MkAbstractMarkDevice::slotUpdateNewData()
{
    emit sigUpdateFinish();
}

void MkAbstractMarkDevice::slotMarkState(MkMarkState state)
{
    switch (state) {
    case MarkTrigger:
        // Without a document a trigger has nothing to mark; a test figure
        // needs none.
        if (!autoTrigger || !manager)
            break;
        // Each trigger is a part on the line: one while the controller is
        // gone is a part not marked. One while a mark runs is dropped.
        if (!isLinkUp()) {
            ++missedMarks;
            qCWarning(lcMk) << "trigger while the controller is not connected: missed mark" << missedMarks;
            emit sigMissedMark();
        } else if (readyForMark()) {
            triggerMark();
        }
        break;
    case MarkReady:
        // MarkReady and MarkDone go to stateReadyMark and stateMarkDone, which do nothing here.
        stateReadyMark();
        break;
    case Marking:
        // A test figure is no job: nothing is kept, counted or saved for it.
        if (figureMark)
            break;
        // The job went out: the numbers it took are used.
        store.sent();
        keepTakenTexts();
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
