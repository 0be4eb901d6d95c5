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

#include <QMutexLocker>
#include <QTimer>

#include <cmath>
#include <limits>

MK_LOGGING_CATEGORY_NAMED("Z540.MkAbstractMarkDevice")

namespace {

// Step coordinates are held well inside 32 bits so that line lengths and
// error terms cannot overflow, whatever a damaged document holds.
constexpr double StepCoordinateLimit = 1 << 30;

int toStep(double value)
{
    if (std::isnan(value))
        return 0;
    return int(qBound(-StepCoordinateLimit, std::trunc(value), StepCoordinateLimit));
}

quint64 rasterSize(int x0, int y0, int x1, int y1)
{
    const qint64 dx = qAbs(qint64(x1) - x0);
    const qint64 dy = qAbs(qint64(y1) - y0);
    return quint64(qMax(dx, dy)) + 1;
}

const MkPenParam *findPen(int pen)
{
    const MkPenMap *pens = MkSettingsManager::getInstance()->getPens();
    const auto it = pens->find(pen);
    return it == pens->end() ? nullptr : &it->second;
}

} // namespace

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
    , shortenFillLines(true)
{
    qRegisterMetaType<MkMarkState>("MkMarkState");
    connect(this, &MkAbstractMarkDevice::sigMarkState, this, &MkAbstractMarkDevice::slotMarkState);
}

MkAbstractMarkDevice::~MkAbstractMarkDevice()
{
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
        buildGraph(markGraph);
        emit sigMarkState(MarkReady);
        markGraphOn = false;
        return;
    }

    MkMarkGraph graph;
    if (manager) {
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
        buildGraphs(manager ? &graph : nullptr, &pixmapGraph);
        pixmapGraphOn = false;
        pixmapGraph = MkMarkGraph();
    } else if (manager) {
        buildGraphs(&graph, nullptr);
    }
    emit sigMarkState(MarkReady);
}

void MkAbstractMarkDevice::stopMark()
{
    stopFlag = true;
}

void MkAbstractMarkDevice::setPreview(bool on)
{
    preview = on;
    if (on) {
        setWorkMode(PreviewMode);
        startMark();
    } else {
        setWorkMode(IdleMode);
        stopMark();
    }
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
    MkPathRecord record;
    record.pen = object.penId;

    // A pen missing from the map marks with no corner dwell at the lowest
    // speed; the live pen map is left as it is.
    const MkPenParam *pen = findPen(object.penId);
    const int cornerDelay = pen ? pen->getCornerDelay() : 0;
    const double step = penSpeedRatio(object.penId);
    MkLensCorrection *lens = lensCorrection ? readyLens() : nullptr;

    const bool inPreview = mode == PreviewMode;
    QVector<MkPolyline> &outlineTarget = inPreview ? record.previewLines : record.outlineLines;
    quint64 count = 0;
    bool capped = false;

    auto reachedCap = [&](quint64 more) {
        return builtPoints + count + more >= PointCap;
    };

    for (const QPolygonF &polygon : object.outline) {
        if (polygon.size() < 2)
            continue;
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF p0 = polygon.at(i - 1) / step;
            const QPointF p1 = polygon.at(i) / step;
            const int x0 = toStep(p0.x()), y0 = toStep(p0.y());
            const int x1 = toStep(p1.x()), y1 = toStep(p1.y());
            // A segment that alone would pass the cap is not rasterised.
            if (builtPoints + count + rasterSize(x0, y0, x1, y1) > PointCap) {
                qCDebug(lcMk) << "graph...";
                capped = true;
                break;
            }
            MkPolyline line = rasterizeLine(x0, y0, x1, y1);
            if (i + 1 < polygon.size())
                appendCornerDelay(cornerAngle(p0, p1, polygon.at(i + 1) / step), cornerDelay, line);
            if (inPreview)
                line.insert(line.size(), PreviewDwell, line.last());
            count += quint64(line.size());
            if (lens)
                appendCorrectedPolyline(line, outlineTarget, step, lens);
            else
                outlineTarget.append(line);
            if (reachedCap(0)) {
                qCDebug(lcMk) << "graph...";
                capped = true;
                break;
            }
        }
        if (capped)
            break;
    }

    if (!inPreview && !capped) {
        for (const QLineF &fill : object.fillLines) {
            QLineF line = fill;
            if (shortenFillLines)
                shortenLine(line);
            const int x0 = toStep(line.x1() / step), y0 = toStep(line.y1() / step);
            const int x1 = toStep(line.x2() / step), y1 = toStep(line.y2() / step);
            if (builtPoints + count + rasterSize(x0, y0, x1, y1) > PointCap) {
                qCDebug(lcMk) << "graph...";
                break;
            }
            const MkPolyline points = rasterizeLine(x0, y0, x1, y1);
            count += quint64(points.size());
            if (lens)
                appendCorrectedPolyline(points, record.fillLines, step, lens);
            else
                record.fillLines.append(points);
            if (reachedCap(0)) {
                qCDebug(lcMk) << "graph...";
                break;
            }
        }
    }

    buildingList.records.append(record);
    return int(count);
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

void MkAbstractMarkDevice::setShapeManager(MkShapeManager *value)
{
    manager = value;
    if (manager) {
        const float factor = float(MkCoord::getInstance()->screen2mark());
        manager->setScale(factor, factor);
    }
    const bool rightToLeft = MkSettingsManager::getInstance()->getFlyParam()->isRightToLeft();
    MkPointSort::getInstance()->setShapeMarkSort(rightToLeft ? RightToLeft : LeftToRight);
}

MkShapeManager *MkAbstractMarkDevice::shapeManager() const
{
    return manager;
}

void MkAbstractMarkDevice::setItemList(const QList<MkAbstractGraphicsItem *> &items)
{
    itemList = items;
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

int MkAbstractMarkDevice::pending() const
{
    return pendingRequest;
}

void MkAbstractMarkDevice::triggerMark()
{
    if (!manager)
        return;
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
        QTimer::singleShot(triggerDelay, this, &MkAbstractMarkDevice::slotTriggerDelay);
        return;
    }
    startRealMark();
}

void MkAbstractMarkDevice::slotTriggerDelay()
{
    startRealMark();
}

void MkAbstractMarkDevice::startRealMark()
{
    idle = false;
    setWorkMode(MarkMode);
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
    if (idle)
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

void MkAbstractMarkDevice::buildGraph(MkMarkGraph *graph)
{
    buildGraphs(graph, nullptr);
}

void MkAbstractMarkDevice::buildGraphs(const MkMarkGraph *graph, const MkMarkGraph *image)
{
    builtPoints = 0;
    buildingList.clear();
    if (graph) {
        for (const MkMarkObject &object : graph->objects)
            builtPoints += quint64(buildPath(object));
    }
    if (image) {
        shortenFillLines = false;
        for (const MkMarkObject &object : image->objects)
            builtPoints += quint64(buildPath(object));
        shortenFillLines = true;
    }
    buildingList.pointCount = builtPoints;
    emit sigMarkState(GraphBuilt);
}

bool MkAbstractMarkDevice::buildPixmapGraph()
{
    pixmapGraphOn = false;
    pixmapGraph = MkMarkGraph();
    MkPixmap *pixmap = nullptr;
    for (MkAbstractGraphicsItem *item : qAsConst(itemList)) {
        pixmap = dynamic_cast<MkPixmap *>(item);
        if (pixmap)
            break;
    }
    if (!pixmap)
        return false;

    const MkCoord *coord = MkCoord::getInstance();
    const QRectF scene = pixmap->sceneBoundingRect();
    const QRectF bounds(coord->pix2mm(scene.x()) * 500.0, coord->pix2mm(scene.y()) * 500.0,
                        coord->pix2mm(scene.width()) * 500.0, coord->pix2mm(scene.height()) * 500.0);

    MkMarkObject object;
    object.penId = pixmap->getPenId();
    const QVector<QPointF> points = pixmap->points(0);
    object.fillLines.reserve(points.size());
    for (const QPointF &point : points)
        object.fillLines.append(QLineF(point, point));
    object.bounds = bounds;

    pixmapGraph.objects.append(object);
    pixmapGraph.bounds = bounds;
    pixmapGraphOn = true;
    return true;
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
        idle = false;
        setWorkMode(MarkMode);
        buildPixmapGraph();
    } else {
        setWorkMode(PreviewMode);
    }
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
    const bool yMajor = qAbs(qint64(y1) - y0) > qAbs(qint64(x1) - x0);
    qint64 a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0;
    qint64 a1 = yMajor ? y1 : x1, b1 = yMajor ? x1 : y1;
    const bool reversed = a0 > a1;
    if (reversed) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }

    const qint64 da = a1 - a0;
    const qint64 db = qAbs(b1 - b0);
    const qint64 minorStep = b0 < b1 ? 1 : -1;
    const int size = int(da + 1);
    MkPolyline points(size);
    qint64 e = 0;
    qint64 b = b0;
    for (qint64 a = a0, n = 0; a <= a1; ++a, ++n) {
        e += 2 * db;
        const QPoint point = yMajor ? QPoint(int(b), int(a)) : QPoint(int(a), int(b));
        points[reversed ? int(size - 1 - n) : int(n)] = point;
        if (e > da) {
            b += minorStep;
            e -= 2 * da;
        }
    }
    return points;
}

void MkAbstractMarkDevice::shortenLine(QLineF &line)
{
    const double length = line.length();
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    const QPointF unit = (line.p2() - line.p1()) / length;
    const double inner = double(float(length - 0.5));
    const QPointF first = line.p2() - unit * inner;
    const QPointF second = line.p1() + unit * inner;
    line.setPoints(first, second);
}

double MkAbstractMarkDevice::cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    return QLineF(p0, p1).angleTo(QLineF(p2, p1));
}

void MkAbstractMarkDevice::appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline)
{
    if (polyline.isEmpty())
        return;
    const double folded = angle > 180.0 ? 360.0 - angle : angle;
    double factor = 0.5;
    if (folded < 46.0)
        factor = 4.0;
    else if (folded < 91.0)
        factor = 2.0;
    else if (folded <= 135.0)
        factor = 1.0;
    const int dwell = int(cornerDelay * factor);
    const int copies = dwell / 10;
    if (copies < 1)
        return;
    polyline.insert(polyline.size(), copies, polyline.last());
}

void MkAbstractMarkDevice::appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list,
                                                   double step, MkLensCorrection *lens)
{
    MkPolyline corrected(polyline.size());
    for (int i = 0; i < polyline.size(); ++i) {
        const QPointF &point = lens->linearInterpolation(QPointF(polyline.at(i)), step);
        corrected[i] = QPoint(toStep(point.x()), toStep(point.y()));
    }
    list.append(corrected);
}

MkLensCorrection *MkAbstractMarkDevice::readyLens()
{
    MkLensCorrection *lens = MkLensCorrection::instance();
    if (!lens->loadLens()) {
        const QString path = MkProgramFolder::path() + QStringLiteral("/lens.ctf");
        if (!lens->readFile(path)) {
            lens->refCorrection();
            lens->setLensLoad(true);
            if (!lens->writeFile(path))
                qCWarning(lcMk) << "lens table rebuilt but not written to" << path;
        }
    }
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
        if (idle && autoTrigger)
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
