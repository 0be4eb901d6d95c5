/*
 * Counts and builds the point paths of a mark job. stream first counts each object, from known
 * figures or with countObject, and refuses a job over the cap. buildFrom then builds each object
 * with buildRecord, which rasterises every segment and fill line, appends dwell points, applies
 * the lens table and hands records out whole or in parts. countObject and buildRecord apply the
 * same rules to the same segments, so the counted size is the built size. quickStart, Lead and
 * Spare let a repeated job skip counting, send its first record at once and reuse buffers.
 */
#include "MkPathBuilder.h"

#include "MkLensCorrection.h"


#include <cmath>
#include <limits>


namespace {
// Step coordinates are held well inside 32 bits so that line lengths and
// error terms cannot overflow, whatever a damaged document holds.
constexpr double StepCoordinateLimit = 1 << 30;

// Writes into points, whose memory it keeps when it can.
MkPolyline rasterize(int x0, int y0, int x1, int y1, int extra, MkPolyline points = MkPolyline())
{
    // The major axis is the one with the larger span, x on a tie; the loop moves one unit along it
    // per point and steps the minor axis from the error term.
    const bool yMajor = qAbs(qint64(y1) - y0) > qAbs(qint64(x1) - x0);
    qint64 a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0;
    qint64 a1 = yMajor ? y1 : x1, b1 = yMajor ? x1 : y1;
    // The walk always runs up the major axis; for a line drawn the other way the points are stored
    // from the back, so the result still starts at (x0, y0).
    const bool reversed = a0 > a1;
    if (reversed) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }

    const qint64 da = a1 - a0;
    const qint64 db = qAbs(b1 - b0);
    const qint64 minorStep = b0 < b1 ? 1 : -1;
    // One point per major step, both ends included.
    const int size = int(da + 1);
    // Room for the dwell points that follow, so that they cost no copy.
    points.clear();
    points.reserve(size + qMax(0, extra));
    points.resize(size);
    // The error term is doubled so it stays integral. Trace (0,0) to (3,1): da 3, db 1; e runs 2,
    // 4 (b steps, e back to -2), 0, 2, giving (0,0), (1,0), (2,1), (3,1).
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
}

void MkPathBuilder::setPreview(bool on)
{
    preview = on;
}

bool MkPathBuilder::isPreview() const
{
    return preview;
}

// Setting a pen again replaces its values.
void MkPathBuilder::setPen(int number, const Pen &values)
{
    pens.insert(number, values);
}

void MkPathBuilder::setMissingPen(const Pen &values)
{
    missingPen = values;
}

MkPathBuilder::Pen MkPathBuilder::pen(int number) const
{
    // A pen never set gets missingPen.
    return pens.value(number, missingPen);
}

void MkPathBuilder::setLens(MkLensCorrection *table)
{
    lens = table;
}

void MkPathBuilder::setCancelFlag(const std::atomic<bool> *flag)
{
    cancelFlag = flag;
}

void MkPathBuilder::setCounts(const MkPathCounts *known, MkPathCounts *fresh)
{
    knownCounts = known;
    freshCounts = fresh;
}

void MkPathBuilder::setLead(const Lead *known, Lead *fresh)
{
    knownLead = known;
    freshLead = fresh;
}

void MkPathBuilder::setSpare(Spare *buffers)
{
    spare = buffers;
}

void MkPathBuilder::Spare::recycle(MkPathRecordList &list)
{
    // Buffers left over from before are dropped first, so take starts at the first polyline of
    // this list.
    release();
    // Only polylines this list alone holds are taken, checked at the list, the group and the
    // polyline, so reaching into them forces no copy and takes no memory another holder still
    // uses. Empty buffers are skipped because they save nothing.
    if (list.records.isDetached()) {
        for (MkPathRecord &record : list.records) {
            for (QVector<MkPolyline> *group : {&record.previewLines, &record.outlineLines, &record.fillLines}) {
                if (!group->isDetached())
                    continue;
                for (MkPolyline &line : *group) {
                    if (line.isDetached() && line.capacity() > 0)
                        lines.append(std::move(line));
                }
            }
        }
    }
    list.clear();
}

MkPolyline MkPathBuilder::Spare::take(int wanted)
{
    if (next >= lines.size())
        return MkPolyline();
    MkPolyline line = std::move(lines[next++]);
    // An oversized buffer is dropped rather than handed back: with wanted 100, one of capacity
    // above 216 is released, so a long line's memory is not held for short ones.
    if (line.capacity() > 2 * wanted + 16)
        return MkPolyline();
    return line;
}

void MkPathBuilder::Spare::release()
{
    lines.clear();
    next = 0;
}

void MkPathBuilder::setPartPoints(quint64 points)
{
    partPoints = points;
}

bool MkPathBuilder::cancelled() const
{
    // Relaxed order is enough, since the flag only stops the build and publishes no data.
    return cancelFlag && cancelFlag->load(std::memory_order_relaxed);
}

template<typename Visit>
bool MkPathBuilder::forEachSegment(const MkMarkObject &object, double step, Visit visit)
{
    for (const QPolygonF &polygon : object.outline) {
        for (int i = 1; i < polygon.size(); ++i) {
            // Points are divided by the pen step here, so visitors get coordinates in step units.
            const QPointF p0 = polygon.at(i - 1) / step;
            const QPointF p1 = polygon.at(i) / step;
            // next is the point after p1 in the same polygon. The last segment of a polygon gets
            // null and so no corner dwell, and a polygon of fewer than two points yields no
            // segment.
            const QPointF next = i + 1 < polygon.size() ? polygon.at(i + 1) / step : QPointF();
            if (!visit(p0, p1, i + 1 < polygon.size() ? &next : nullptr))
                return false;
        }
    }
    return true;
}

// Mirrors buildRecord point by point: the same raster sizes, corner copies only where a next point
// exists, the preview dwell per segment, and fill lines only outside preview. Lens correction
// keeps sizes, so it needs no counting. A change to how buildRecord makes points must be made here
// too, or the cap check and the part sizes go wrong.
quint64 MkPathBuilder::countObject(const MkMarkObject &object, bool shortenFill, quint64 *packets) const
{
    const Pen values = pen(object.penId);
    const double step = values.step;
    quint64 count = 0;
    quint64 packetCount = 0;
    auto add = [&](quint64 size) {
        count += size;
        // Packets are counted per polyline and rounded up: a segment of 600 points takes 3 packets
        // of at most 255.
        packetCount += (size + MaxPacketPoints - 1) / MaxPacketPoints;
    };
    forEachSegment(object, step, [&](const QPointF &p0, const QPointF &p1, const QPointF *next) {
        quint64 size = rasterSize(toStep(p0.x()), toStep(p0.y()), toStep(p1.x()), toStep(p1.y()));
        if (next)
            size += quint64(cornerCopies(cornerAngle(p0, p1, *next), values.cornerDelay));
        if (preview)
            size += PreviewDwell;
        add(size);
        return true;
    });
    if (!preview) {
        for (const QLineF &fill : object.fillLines) {
            QLineF line = fill;
            if (shortenFill)
                shortenLine(line);
            add(rasterSize(toStep(line.x1() / step), toStep(line.y1() / step), toStep(line.x2() / step),
                           toStep(line.y2() / step)));
        }
    }
    if (packets)
        *packets += packetCount;
    return count;
}

quint64 MkPathBuilder::buildObject(const MkMarkObject &object, bool shortenFill, MkPathRecordList &list) const
{
    // With partSize 0, buildRecord hands out exactly one record, and that record is appended.
    const quint64 count = buildRecord(object, shortenFill, 0, 0,
                                      [&list](MkPathRecord &record) { list.records.append(record); });
    list.pointCount += count;
    return count;
}

quint64 MkPathBuilder::buildRecord(const MkMarkObject &object, bool shortenFill, quint64 partSize,
                                   quint64 wholePoints, const std::function<void(MkPathRecord &)> &handOut) const
{
    MkPathRecord record;
    record.pen = object.penId;
    if (partSize > 0)
        record.wholePoints = wholePoints;
    const Pen values = pen(object.penId);
    const double step = values.step;
    quint64 count = 0;
    quint64 partCount = 0;

    // A kept buffer for the next polyline, when there is one.
    auto reuse = [this](int x0, int y0, int x1, int y1, int extra) {
        if (!spare)
            return MkPolyline();
        // The wanted size is capped at a quarter of int's range, so take's 2 * wanted + 16 cannot
        // overflow.
        return spare->take(int(qMin<quint64>(rasterSize(x0, y0, x1, y1) + quint64(qMax(0, extra)),
                                             std::numeric_limits<int>::max() / 4)));
    };

    // Outline polylines come before fill polylines, so a part that ends
    // after either keeps the order of the whole record.
    auto append = [&](const MkPolyline &line, bool fill) {
        // A new part starts before a polyline only once the current part has reached partSize, so
        // parts split between polylines and a part can exceed partSize by up to one polyline. Only
        // the first part carries wholePoints; later parts are marked continued.
        if (partSize > 0 && partCount >= partSize) {
            handOut(record);
            record = MkPathRecord();
            record.pen = object.penId;
            record.continued = true;
            partCount = 0;
        }
        // Fill lines always go to fillLines; outline polylines go to previewLines in preview and
        // to outlineLines otherwise.
        QVector<MkPolyline> &target = fill ? record.fillLines : preview ? record.previewLines : record.outlineLines;
        // Points are counted before lens correction, which keeps each polyline's size.
        count += quint64(line.size());
        partCount += quint64(line.size());
        if (lens)
            appendCorrectedPolyline(line, target, step, lens);
        else
            target.append(line);
    };

    // whole turns false when the cancel flag stops the outline, and then no fill line is built.
    const bool whole = forEachSegment(object, step, [&](const QPointF &p0, const QPointF &p1, const QPointF *next) {
        if (cancelled())
            return false;
        const double angle = next ? cornerAngle(p0, p1, *next) : 0.0;
        const int dwell = (next ? cornerCopies(angle, values.cornerDelay) : 0) + (preview ? PreviewDwell : 0);
        const int x0 = toStep(p0.x()), y0 = toStep(p0.y()), x1 = toStep(p1.x()), y1 = toStep(p1.y());
        // rasterize is told the dwell count, so the copies appended next fit in the room it
        // reserves.
        MkPolyline line = rasterize(x0, y0, x1, y1, dwell, reuse(x0, y0, x1, y1, dwell));
        if (next)
            appendCornerDelay(angle, values.cornerDelay, line);
        // The preview dwell comes after any corner dwell; a rasterised line holds at least one
        // point, so last() is valid.
        if (preview)
            line.insert(line.size(), PreviewDwell, line.last());
        append(line, false);
        return true;
    });

    if (whole && !preview) {
        for (const QLineF &fill : object.fillLines) {
            if (cancelled())
                break;
            QLineF line = fill;
            if (shortenFill)
                shortenLine(line);
            const int x0 = toStep(line.x1() / step), y0 = toStep(line.y1() / step);
            const int x1 = toStep(line.x2() / step), y1 = toStep(line.y2() / step);
            append(rasterize(x0, y0, x1, y1, 0, reuse(x0, y0, x1, y1, 0)), true);
        }
    }

    // The last or only record is handed out even after a cancel; callers check the flag
    // themselves.
    handOut(record);
    return count;
}

MkPathBuilder::Outcome MkPathBuilder::build(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap,
                                            MkPathRecordList &list, quint64 *points) const
{
    list.clear();
    quint64 total = 0;
    // build ignores the count callback and gathers every record into the list.
    const Outcome outcome = stream(graph, image, cap, [](const Count &) {},
                                   [&list](QVector<MkPathRecord> &records) { list.records += records; }, &total);
    if (points)
        *points = total;
    // Only a Built job leaves records and a point count; a refused or cancelled one leaves the
    // list empty, though *points still gets the size when counting finished.
    if (outcome == Built)
        list.pointCount = total;
    else
        list.clear();
    return outcome;
}

bool MkPathBuilder::sameLead(const Lead &lead, const MkMarkObject &object, const MkPathCounts::Context &context)
{
    // isSharedWith compares the data held, not its contents: an equal outline made separately does
    // not match, so only an object copied from the one in the lead qualifies.
    return lead.object.outline.isSharedWith(object.outline) && lead.object.fillLines.isSharedWith(object.fillLines)
           && lead.object.penId == object.penId && lead.context == context;
}

QVector<QPair<const MkMarkObject *, bool>> MkPathBuilder::jobObjects(const MkMarkGraph *graph,
                                                                      const MkMarkGraph *image)
{
    QVector<QPair<const MkMarkObject *, bool>> objects;
    for (const MkMarkGraph *part : {graph, image}) {
        if (!part)
            continue;
        // The flag is true for the graph's objects and false for the image's, whose fill lines
        // stay whole.
        for (const MkMarkObject &object : part->objects)
            objects.append(qMakePair(&object, part != image));
    }
    return objects;
}

MkPathCounts::Context MkPathBuilder::contextOf(const MkMarkObject &object, bool shortenFill) const
{
    const Pen values = pen(object.penId);
    // Everything an object's count depends on besides its own data; it is the key into the known
    // and fresh figures.
    return {values.step, values.cornerDelay, preview, shortenFill};
}

namespace {
const QVector<MkMarkObject> &objectsOf(const MkMarkGraph *graph)
{
    // A static empty vector lets a null graph be returned by reference.
    static const QVector<MkMarkObject> none;
    return graph ? graph->objects : none;
}
}

QHash<int, MkPathCounts::Context> MkPathBuilder::penContexts() const
{
    QHash<int, MkPathCounts::Context> contexts;
    for (auto it = pens.constBegin(); it != pens.constEnd(); ++it)
        contexts.insert(it.key(), {it->step, it->cornerDelay, preview, true});
    return contexts;
}

void MkPathBuilder::keepJob(const MkMarkGraph *graph, const MkMarkGraph *image,
                            const QVector<MkPathCounts::Figures> &figures) const
{
    // Without fresh figures there is nowhere to keep the job.
    if (!freshCounts)
        return;
    MkPathCounts::Job job;
    job.graph = objectsOf(graph);
    job.image = objectsOf(image);
    job.pens = penContexts();
    job.otherPens = {missingPen.step, missingPen.cornerDelay, preview, true};
    job.figures = figures;
    freshCounts->keepJob(job);
}

bool MkPathBuilder::countsReused() const
{
    return reusedCounts;
}

bool MkPathBuilder::quickStart(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap, Count *count,
                               MkPathRecord *first)
{
    const QVector<QPair<const MkMarkObject *, bool>> objects = jobObjects(graph, image);
    // Any missing piece sends the caller to stream's full count: no objects, no known figures or
    // lead, or a lead that does not hold this job's first object built alike.
    if (objects.isEmpty() || !knownCounts || !knownLead || !knownLead->held
        || !sameLead(*knownLead, *objects.first().first, contextOf(*objects.first().first, objects.first().second)))
        return false;
    Count total;
    total.records = objects.size();
    // The same job again: its figures are known whole.
    const QVector<MkPathCounts::Figures> *knownJob = knownCounts->findJob(
            objectsOf(graph), objectsOf(image), penContexts(),
            {missingPen.step, missingPen.cornerDelay, preview, true});
    QVector<MkPathCounts::Figures> figures;
    // A known whole job supplies every figure; otherwise each object is looked up on its own.
    if (knownJob) {
        figures = *knownJob;
    } else {
        figures.resize(objects.size());
        int budget = QuickCountElements;
        for (int i = 0; i < objects.size(); ++i) {
            const auto &object = objects.at(i);
            if (!knownCounts->find(*object.first, contextOf(*object.first, object.second), &figures[i])) {
                // An object not known is counted here while the job's new ones are small.
                int elements = object.first->fillLines.size();
                for (const QPolygonF &polygon : object.first->outline)
                    elements += polygon.size();
                // Unknown objects are counted here only while their outline points and fill lines
                // fit the budget. With 20000, an unknown object of 15000 outline points and 6000
                // fill lines leaves -1000, and the quick start is refused before any member
                // changes.
                budget -= elements;
                if (budget < 0)
                    return false;
                figures[i].points = countObject(*object.first, object.second, &figures[i].packets);
            }
        }
    }
    for (const MkPathCounts::Figures &figure : qAsConst(figures)) {
        total.points += figure.points;
        total.packets += figure.packets;
    }
    // A job over the cap is refused here with nothing changed.
    if (total.points > cap)
        return false;

    // Figures go to fresh only when they did not come whole from known; a reused job leaves fresh
    // empty, as countsReused reports.
    if (!knownJob) {
        for (int i = 0; freshCounts && i < objects.size(); ++i)
            freshCounts->insert(*objects.at(i).first, contextOf(*objects.at(i).first, objects.at(i).second),
                                figures.at(i));
        keepJob(graph, image, figures);
    }
    reusedCounts = knownJob != nullptr;
    // The known lead is passed on, so the next job can start quickly too.
    if (freshLead)
        *freshLead = *knownLead;
    // These members make the next stream skip counting and skip the first object.
    started = true;
    startCount = total;
    startSizes.clear();
    startSizes.reserve(figures.size());
    for (const MkPathCounts::Figures &figure : qAsConst(figures))
        startSizes.append(figure.points);
    *count = total;
    *first = knownLead->record;
    return true;
}

MkPathBuilder::Outcome MkPathBuilder::stream(const MkMarkGraph *graph, const MkMarkGraph *image, quint64 cap,
                                             const std::function<void(const Count &)> &counted,
                                             const std::function<void(QVector<MkPathRecord> &)> &built,
                                             quint64 *points) const
{
    // The objects in job order, and whether their fill lines are shortened.
    const QVector<QPair<const MkMarkObject *, bool>> objects = jobObjects(graph, image);

    // Counted and its first record handed out already (quickStart).
    if (started) {
        if (points)
            *points = startCount.points;
        // Starting at index 1 skips the record quickStart already handed out; startSizes carries
        // the sizes counted there for splitting into parts.
        return buildFrom(objects, 1, startSizes, built);
    }

    Count total;
    total.records = objects.size();
    QVector<quint64> sizes;
    sizes.reserve(objects.size());
    QVector<MkPathCounts::Figures> jobFigures;
    jobFigures.reserve(objects.size());
    for (const auto &object : qAsConst(objects)) {
        // A cancel during counting returns before *points is set.
        if (cancelled())
            return Cancelled;
        const MkPathCounts::Context context = contextOf(*object.first, object.second);
        MkPathCounts::Figures figures;
        // Known figures spare the count; every object's figures go to fresh either way.
        if (!knownCounts || !knownCounts->find(*object.first, context, &figures))
            figures.points = countObject(*object.first, object.second, &figures.packets);
        if (freshCounts)
            freshCounts->insert(*object.first, context, figures);
        jobFigures.append(figures);
        sizes.append(figures.points);
        total.points += figures.points;
        total.packets += figures.packets;
    }
    // The job is kept before the cap check, so even a refused job's figures are known next time.
    keepJob(graph, image, jobFigures);
    if (points)
        *points = total.points;
    if (total.points > cap)
        return TooLarge;
    // counted() runs only for a job within the cap, and before the first record is built.
    counted(total);
    return buildFrom(objects, 0, sizes, built);
}

MkPathBuilder::Outcome MkPathBuilder::buildFrom(const QVector<QPair<const MkMarkObject *, bool>> &objects, int from,
                                                const QVector<quint64> &sizes,
                                                const std::function<void(QVector<MkPathRecord> &)> &built) const
{
    // Each record is handed out as soon as it is built, a large one in parts;
    // the first one may be the one built for the job before.
    for (int i = from; i < objects.size(); ++i) {
        const auto &object = objects.at(i);
        const bool first = i == 0;
        const MkPathCounts::Context context = contextOf(*object.first, object.second);
        // An object is split only when it is larger than partPoints: with 100000 and an object of
        // 250000 points, it goes out in parts of about 100000, the first announcing 250000.
        const quint64 partSize = partPoints > 0 && sizes.at(i) > partPoints ? partPoints : 0;
        QVector<MkPathRecord> records;
        // The first object reuses the kept record when the lead holds the same object built alike,
        // which skips its build.
        if (first && knownLead && knownLead->held && sameLead(*knownLead, *object.first, context)) {
            records.append(knownLead->record);
        } else {
            buildRecord(*object.first, object.second, partSize, sizes.at(i), [&](MkPathRecord &record) {
                records.append(record);
                // Each finished part is handed out at once and the list emptied, so after a split
                // object records is empty; after a cancel the last part stays unsent.
                if (partSize > 0 && !cancelled()) {
                    built(records);
                    records.clear();
                }
            });
        }
        if (cancelled())
            return Cancelled;
        // Only a first object built whole, as one record of at most LeadPoints points, becomes the
        // next lead; a reused lead record is kept again the same way.
        if (first && freshLead && partSize == 0 && records.size() == 1
                && records.first().pointCount(preview) <= LeadPoints) {
            freshLead->object = *object.first;
            freshLead->context = context;
            freshLead->record = records.first();
            freshLead->held = true;
        }
        if (!records.isEmpty())
            built(records);
    }
    return Built;
}

int MkPathBuilder::toStep(double value)
{
    // NaN becomes 0 and huge values or infinities clamp to ±2^30; truncation is toward zero, so
    // -2.7 becomes -2.
    if (std::isnan(value))
        return 0;
    return int(qBound(-StepCoordinateLimit, std::trunc(value), StepCoordinateLimit));
}

quint64 MkPathBuilder::rasterSize(int x0, int y0, int x1, int y1)
{
    const qint64 dx = qAbs(qint64(x1) - x0);
    const qint64 dy = qAbs(qint64(y1) - y0);
    // For (0,0) to (3,1): max(3, 1) + 1 = 4, the number of points rasterize gives.
    return quint64(qMax(dx, dy)) + 1;
}

MkPolyline MkPathBuilder::rasterizeLine(int x0, int y0, int x1, int y1)
{
    return rasterize(x0, y0, x1, y1, 0);
}

void MkPathBuilder::shortenLine(QLineF &line)
{
    // Lengths of zero, NaN or infinity leave the line unchanged.
    const double length = line.length();
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    const QPointF unit = (line.p2() - line.p1()) / length;
    // Each end moves 0.5 inward: (0,0) to (10,0) becomes (0.5,0) to (9.5,0), and a line of length
    // 1 collapses to its middle. The inner length is rounded to float precision.
    const double inner = double(float(length - 0.5));
    const QPointF first = line.p2() - unit * inner;
    const QPointF second = line.p1() + unit * inner;
    line.setPoints(first, second);
}

double MkPathBuilder::cornerAngle(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    // Both lines point into p1, so a straight run gives 180 and a full turn back gives 0: (0,0),
    // (1,0), (2,0) gives 180.
    return QLineF(p0, p1).angleTo(QLineF(p2, p1));
}

int MkPathBuilder::cornerCopies(double angle, int cornerDelay)
{
    // Angles past 180 are folded, so a corner bent either way counts the same; a smaller folded
    // angle is a sharper corner.
    const double folded = angle > 180.0 ? 360.0 - angle : angle;
    double factor = 0.5;
    if (folded < 46.0)
        factor = 4.0;
    else if (folded < 91.0)
        factor = 2.0;
    else if (folded <= 135.0)
        factor = 1.0;
    // The delay is scaled by sharpness, then one copy per 10: a delay of 30 at 90° gives 60 and 6
    // copies, at 180° 15 and 1 copy; a delay of 15 at 180° gives 7, under 10, so none.
    const double dwell = std::trunc(cornerDelay * factor);
    if (dwell < 10.0)
        return 0;
    return int(qMin(std::trunc(dwell / 10.0), double(std::numeric_limits<int>::max())));
}

void MkPathBuilder::appendCornerDelay(double angle, int cornerDelay, MkPolyline &polyline)
{
    const int copies = cornerCopies(angle, cornerDelay);
    // An empty polyline has no last point to copy.
    if (polyline.isEmpty() || copies < 1)
        return;
    polyline.insert(polyline.size(), copies, polyline.last());
}

void MkPathBuilder::appendCorrectedPolyline(const MkPolyline &polyline, QVector<MkPolyline> &list, double step,
                                            MkLensCorrection *lens)
{
    // The corrected polyline has as many points as the input, which keeps the counted sizes right.
    MkPolyline corrected(polyline.size());
    for (int i = 0; i < polyline.size(); ++i)
        corrected[i] = correctedPoint(polyline.at(i), step, lens);
    list.append(corrected);
}

QPoint MkPathBuilder::correctedPoint(const QPoint &point, double step, MkLensCorrection *lens)
{
    // The moved point is truncated into step units with the same bounds as every other point.
    const QPointF &moved = lens->linearInterpolation(QPointF(point), step);
    return QPoint(toStep(moved.x()), toStep(moved.y()));
}
