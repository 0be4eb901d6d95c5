/*
 * Holds the state every shape shares in a private object and turns a shape's path into the lines
 * that are marked. A subclass's paint writes the outline through getPath and calls path2Lines.
 * path2Lines maps the outline through the rounding, shape and mm-to-pixel transforms, sorts the
 * polygons and keeps matching curves for markOutline; fill then hatches those lines. Each change
 * that alters what is drawn takes a fresh revision from a process-wide counter. Changes that need
 * a redraw also set the update flag that paint checks.
 */
#include "MkShapeBase.h"

#include "MkCoord.h"
#include "MkDataStreamUtil.h"
#include "MkHatchFill.h"
#include "MkPointSort.h"
#include "MkShapeBasePrivate.h"

#include <QCoreApplication>
#include <QDataStream>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<quint64> s_revisions{0};

// A value no shape has had before.
void renew(MkShapeBasePrivate *d)
{
    // The counter is atomic and only grows, so it does not hand out the same value twice, even
    // across threads.
    d->revision = ++s_revisions;
}

// Keeps the lines' bounds and, for a single subpath, its polyline.
void linesChanged(MkShapeBasePrivate *d)
{
    // The bounds are kept for every lines path; the polyline only when the lines are one subpath
    // of straight segments.
    d->linesBounds = d->lines.controlPointRect();
    d->linesPolyline.clear();
    const int count = d->lines.elementCount();
    if (count < 2)
        return;
    for (int i = 1; i < count; ++i) {
        // A second moveTo or a curve stops here with an empty polyline: a single rectangle gives a
        // moveTo and four lineTos, five points, while two polygons added by path2Lines give a
        // second moveTo and no polyline.
        if (!d->lines.elementAt(i).isLineTo())
            return;
    }
    d->linesPolyline.reserve(count);
    for (int i = 0; i < count; ++i)
        d->linesPolyline.append(d->lines.elementAt(i));
}

void markDirty(MkShapeBasePrivate *d)
{
    d->update = 1;
    renew(d);
}

} // namespace

MkShapeBase::MkShapeBase()
    : d(new MkShapeBasePrivate)
{
    renew(d);
}

MkShapeBase::MkShapeBase(const MkShapeBase &other)
    : d(new MkShapeBasePrivate(*other.d))
{
    // A copy gets its own revision so it is not taken for the original.
    renew(d);
}

MkShapeBase &MkShapeBase::operator=(const MkShapeBase &other)
{
    if (this != &other) {
        *d = *other.d;
        renew(d);
    }
    return *this;
}

MkShapeBase::~MkShapeBase()
{
    delete d;
}

QString MkShapeBase::text() const
{
    return QString();
}

void MkShapeBase::setText(const QString &)
{
}

void MkShapeBase::fill()
{
    const MkFillParam &param = d->fillParam;
    // Nothing to hatch: drop the old lines so none are marked.
    if (param.fillType == int(FillType::None) || param.spac == 0.0) {
        dropFill();
        return;
    }
    // The spacing is in millimetres and converted to pixels, as the lines it hatches are in
    // pixels.
    fillULine(FillType(param.fillType), MkCoord::getInstance()->mm2pix(param.spac), param.angle);
}

void MkShapeBase::fillLine()
{
    if (d->path.isEmpty())
        return;
    // Rounding applies first, then the shape transform, by Qt's left-to-right product order.
    QTransform mapping = d->transform;
    if (!d->roundingTransform.isIdentity())
        mapping = d->roundingTransform * d->transform;
    // Here the path, not the lines, is hatched, and the spacing goes in unconverted.
    setFillLines(MkHatchFill::scanLines(d->path.toSubpathPolygons(mapping), d->fillParam.spac, &d->fillDeclined));
}

void MkShapeBase::fillULine(FillType type, double spacing, double angle)
{
    setFillLines(MkHatchFill::hatch(d->lines.toSubpathPolygons(), type, spacing, angle, &d->fillDeclined));
}

void MkShapeBase::dropFill()
{
    d->fillLines.clear();
    d->fillDeclined.clear();
    // Clearing changes what is drawn, hence a new revision.
    renew(d);
}

QString MkShapeBase::fillDeclinedReason() const
{
    // Kept as the hatch worded it, shown in the interface's language.
    return d->fillDeclined.isEmpty() ? QString()
                                     : QCoreApplication::translate("MkHatchFill", d->fillDeclined.toUtf8().constData());
}

const QPainterPath &MkShapeBase::getLines() const
{
    return d->lines;
}

const QPolygonF &MkShapeBase::linesPolyline() const
{
    return d->linesPolyline;
}

QList<QPolygonF> MkShapeBase::markOutline(const QTransform &toMark, double tolerance) const
{
    // A non-positive or NaN tolerance also falls back to the straight lines.
    if (d->curves.isEmpty() || !(tolerance > 0.0))
        return d->lines.toSubpathPolygons(toMark);
    // Qt polygonises a curve until its control points lie within 0.5 units
    // of the chord, which keeps the curve within 0.375 units of it: work in
    // units of tolerance / 0.375 and scale back.
    const double unit = tolerance / 0.375;
    // Example: a tolerance of 0.03 gives unit 0.08; the curves are shrunk by 1 / 0.08 = 12.5,
    // polygonised at Qt's fixed flatness, and the points multiplied by 0.08 again.
    QList<QPolygonF> polygons = d->curves.toSubpathPolygons(toMark * QTransform::fromScale(1.0 / unit, 1.0 / unit));
    for (QPolygonF &polygon : polygons) {
        for (QPointF &point : polygon)
            point *= unit;
    }
    return polygons;
}

void MkShapeBase::setTransformParam(const QTransform &transform)
{
    d->transform = transform;
    markDirty(d);
    // A new transform repaints at once, unlike setRect, setFillParam and
    // setRoundingTransformParam, which leave the redraw to the next paint.
    paint();
}

QTransform &MkShapeBase::getTransformParam()
{
    return d->transform;
}

QTransform &MkShapeBase::getRoundingTransformParam()
{
    return d->roundingTransform;
}

void MkShapeBase::setRoundingTransformParam(const QTransform &transform)
{
    d->roundingTransform = transform;
    // The update flag stays as it is, so lines drawn under the old rounding remain until something
    // else marks the shape dirty.
    renew(d);
}

QRectF MkShapeBase::getRect() const
{
    return d->rect;
}

void MkShapeBase::setRect(const QRectF &rect)
{
    // An equal rect leaves the revision and the update flag alone.
    if (rect != d->rect) {
        d->rect = rect;
        markDirty(d);
    }
}

QRectF MkShapeBase::controlPointRect() const
{
    return d->linesBounds;
}

void MkShapeBase::scale(double sx, double sy)
{
    // Width and height scale while the top-left stays; the update flag is not set, so paint does
    // not redraw the lines for this alone.
    d->rect.setSize(QSizeF(d->rect.width() * sx, d->rect.height() * sy));
    renew(d);
}

MkFillParam MkShapeBase::getFillParam() const
{
    return d->fillParam;
}

void MkShapeBase::setFillParam(const MkFillParam &param)
{
    d->fillParam = param;
    markDirty(d);
}

ShapeType MkShapeBase::getShapeType() const
{
    return d->shapeType;
}

void MkShapeBase::setShapeType(const ShapeType &type)
{
    d->shapeType = type;
    renew(d);
}

const QVector<QLineF> &MkShapeBase::getFillLines() const
{
    return d->fillLines;
}

bool MkShapeBase::load(QDataStream &stream)
{
    qint32 shapeType = 0;
    qint32 update = 0;
    qint32 id = 0;
    qint32 penId = 0;
    // The read order matches save exactly; changing one needs the same change in the other.
    stream >> d->rect >> d->transform >> d->roundingTransform >> d->fillParam
           >> shapeType >> update >> id >> d->lockAspectRatio >> penId;
    d->shapeType = ShapeType(shapeType);
    // Every load marks the shape dirty (below); the stored flag only
    // writes back as it was read.
    d->storedUpdate = update;
    d->id = id;
    d->penId = penId;
    // The shape redraws on its next paint, whatever flag was stored.
    markDirty(d);
    return true;
}

QByteArray MkShapeBase::record() const
{
    return MkDataStreamUtil::record(*this);
}

void MkShapeBase::save(QDataStream &stream) const
{
    stream << d->rect << d->transform << d->roundingTransform << d->fillParam
           << qint32(d->shapeType) << d->storedUpdate << qint32(d->id)
           << d->lockAspectRatio << qint32(d->penId);
}

int MkShapeBase::getId() const
{
    return d->id;
}

void MkShapeBase::setId(int id)
{
    d->id = id;
}

bool MkShapeBase::isUpdate() const
{
    return d->update != 0;
}

void MkShapeBase::setUpdate(int update)
{
    d->update = update;
    // Clearing the flag, as paint does before drawing, keeps the revision.
    if (update != 0)
        renew(d);
}

quint64 MkShapeBase::revision() const
{
    return d->revision;
}

int MkShapeBase::getPenId() const
{
    return d->penId;
}

void MkShapeBase::setPenId(int penId)
{
    d->penId = penId;
}

bool MkShapeBase::getLockAspectRatio() const
{
    return d->lockAspectRatio;
}

void MkShapeBase::setLockAspectRatio(bool lock)
{
    d->lockAspectRatio = lock;
}

QPainterPath &MkShapeBase::getPath()
{
    // Writes through this reference do not renew the revision; path2Lines does that when the lines
    // are rebuilt.
    return d->path;
}

namespace {

// The subpaths of a path, each as a path of its own.
QList<QPainterPath> subpaths(const QPainterPath &path)
{
    QList<QPainterPath> list;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A subpath that begins without a moveTo still starts a new part at its first point.
        if (e.isMoveTo() || list.isEmpty()) {
            list.append(QPainterPath(QPointF(e.x, e.y)));
            if (e.isMoveTo())
                continue;
        }
        if (e.isLineTo()) {
            list.last().lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            list.last().cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
        }
    }
    // Polygonising drops a subpath of a single point.
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPainterPath &part) { return part.elementCount() < 2; }),
               list.end());
    return list;
}

bool hasCurves(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo())
            return true;
    }
    return false;
}

} // namespace

void MkShapeBase::path2Lines(bool sort)
{
    renew(d);
    d->lines = QPainterPath();
    d->curves = QPainterPath();
    QTransform mapping = d->transform;
    if (!d->roundingTransform.isIdentity())
        mapping = d->roundingTransform * d->transform;
    // The mm-to-pixel mapping comes last, so lines, curves and bounds are in pixels.
    mapping = mapping * MkCoord::getInstance()->getMm2pixTransform();

    const QList<QPolygonF> unsorted = d->path.toSubpathPolygons(mapping);
    QList<QPolygonF> polygons = unsorted;
    // The singleton orders by the x of each polygon's first point, ascending only for LeftToRight.
    if (sort)
        MkPointSort::getInstance()->sort(polygons);
    for (const QPolygonF &polygon : qAsConst(polygons))
        d->lines.addPolygon(polygon);
    linesChanged(d);

    // The curves follow the polygons' order; a polygon is matched to the
    // first unused subpath that gives it. Straight outlines need none.
    if (!hasCurves(d->path))
        return;
    const QPainterPath mapped = mapping.map(d->path);
    const QList<QPainterPath> parts = subpaths(mapped);
    // When the split gives a different count than the polygons, the curves stay empty and
    // markOutline falls back to the lines.
    if (parts.size() != unsorted.size())
        return;
    QVector<bool> used(unsorted.size(), false);
    for (const QPolygonF &polygon : qAsConst(polygons)) {
        int match = -1;
        for (int i = 0; i < unsorted.size() && match < 0; ++i) {
            // Exact point equality finds the subpath; used lets duplicate polygons take successive
            // subpaths.
            if (!used.at(i) && unsorted.at(i) == polygon)
                match = i;
        }
        if (match < 0) {
            // One unmatched polygon drops all curves rather than leave them out of step with the
            // lines.
            d->curves = QPainterPath();
            return;
        }
        used[match] = true;
        d->curves.addPath(parts.at(match));
    }
}

void MkShapeBase::setLines(const QPainterPath &lines)
{
    renew(d);
    d->lines = lines;
    linesChanged(d);
    // Lines set from outside have no curves, so markOutline uses these lines.
    d->curves = QPainterPath();
}

void MkShapeBase::setFillLines(const QVector<QLineF> &fillLines)
{
    // New fill lines change what is marked, so the revision moves on.
    renew(d);
    d->fillLines = fillLines;
}
