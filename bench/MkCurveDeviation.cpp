/*
 * Measures, in micrometres, how far marked outlines stray from exact curves, for an ellipse and
 * for text bent on an arc. Each measure builds its own shape document and takes the object's
 * mark-graph outline and the item's canvas polygon in mark units. largest then finds the worst
 * vertex or chord-midpoint distance from a reference curve. sentAt flattens the same object again
 * at each pen speed's curve tolerance and passes it through that pen's step grid. It records the
 * farthest sent point for each speed and sets the tolerance back to 0 at the end.
 */
#include "MkCurveDeviation.h"

#include "MkAbstractGraphicsItem.h"
#include "MkAbstractMarkDevice.h"
#include "MkCoord.h"
#include "MkGraphicsTextItem.h"
#include "MkReferenceJob.h"
#include "MkSentPoints.h"
#include "MkRoundingParam.h"
#include "MkShapeBase.h"
#include "MkShapeManager.h"

#include <QtMath>

#include <cmath>
#include <functional>

namespace {

double markScale()
{
    return MkCoord::getInstance()->screen2mark();
}

// Micrometres per mark unit.
double micrometresPerUnit()
{
    // One mark unit is 1/(scale × pixels per mm) millimetres; with scale 2 and 10 pixels per mm it
    // is 1000/20 = 50 µm.
    return 1000.0 / (markScale() * MkCoord::getInstance()->mm2pix(1.0));
}

QTransform toMark(const MkAbstractGraphicsItem *item)
{
    const double s = markScale();
    // The translation is applied first and then the scale, so a point p maps to (p + pos) × s.
    return QTransform::fromTranslate(item->pos().x(), item->pos().y()) * QTransform::fromScale(s, s);
}

// Largest distance of the outline's vertices and chord midpoints by the
// given distance function (mark units).
double largest(const QList<QPolygonF> &outline, const std::function<double(int, const QPointF &)> &distance,
               int *vertices = nullptr)
{
    // Starting at 0 means an empty outline gives 0, not the -1 of Result's defaults.
    double worst = 0;
    int count = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const QPolygonF &polygon = outline.at(i);
        for (int j = 0; j < polygon.size(); ++j) {
            // The distance function is also given the subpath index, so arcText can measure each
            // subpath against its own curve.
            worst = qMax(worst, distance(i, polygon.at(j)));
            // A midpoint is taken only between consecutive stored points; there is none between
            // the last and first points. count counts vertices only.
            if (j > 0)
                worst = qMax(worst, distance(i, (polygon.at(j - 1) + polygon.at(j)) / 2));
            ++count;
        }
    }
    if (vertices)
        *vertices = count;
    return worst;
}

// The step (mark units per point) of a pen of this speed.
double stepOf(double speed)
{
    return MkCoord::getInstance()->speed2ratio(speed);
}

// The points sent for the outline at each speed, with the curves flattened
// for that speed's step; distance gives a point's distance from the curve.
QVector<MkCurveDeviation::Sent> sentAt(MkShapeManager &document, int object, const QVector<double> &speeds,
                                       const std::function<double(const QPointF &)> &distance)
{
    QVector<MkCurveDeviation::Sent> result;
    for (double speed : speeds) {
        const double step = stepOf(speed);
        // The tolerance is set before getShapeLines, so each speed gets the outline flattened for
        // its own step.
        document.setCurveTolerance(MkAbstractMarkDevice::curveToleranceFor(step));
        // An object that is not in the graph gives an empty outline, which leaves zero vertices
        // and zero points.
        const QList<QPolygonF> outline = document.getShapeLines().objects.value(object).outline;
        MkCurveDeviation::Sent sent;
        sent.speed = speed;
        sent.stepUm = step * micrometresPerUnit();
        for (const QPolygonF &polygon : outline)
            sent.vertices += polygon.size();
        const QVector<QPointF> points = MkSentPoints::ofOutline(outline, float(step), 0);
        sent.points = points.size();
        double worst = 0;
        for (const QPointF &p : points)
            worst = qMax(worst, distance(p));
        // With no points, the farthest distance stays 0 rather than the default -1.
        sent.farthestUm = worst * micrometresPerUnit();
        result.append(sent);
    }
    document.setCurveTolerance(0);
    return result;
}

} // namespace

MkCurveDeviation::Result MkCurveDeviation::ellipse(double widthMm, const QVector<double> &speeds)
{
    MkShapeManager document;
    document.setScale(float(markScale()), float(markScale()));
    // A width of 40 gives a 40 × 20 mm ellipse placed at (-20, -10), which centres it on the scene
    // origin.
    MkAbstractGraphicsItem *item = document.addShape(ShapeType::Ellipse, QRectF(0, 0, widthMm, widthMm / 2));
    MkReferenceJob::fitSize(item, widthMm, widthMm / 2);
    item->setPos(MkReferenceJob::mmToScene(-widthMm / 2, -widthMm / 4));

    const MkMarkGraph graph = document.getShapeLines();
    const QList<QPolygonF> marked = graph.objects.value(0).outline;
    const QList<QPolygonF> canvas = item->getShapeBase()->getLines().toSubpathPolygons(toMark(item));
    // The sixteen arcs meet at the ellipse's extremes, so the marked
    // outline's box is the ellipse's.
    QRectF box;
    for (const QPolygonF &polygon : marked)
        box |= polygon.boundingRect();
    const QPointF centre = box.center();
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    // The ellipse is a single curve, so the subpath index is ignored.
    auto distance = [&](int, const QPointF &p) { return MkSentPoints::fromEllipse(p, centre, a, b); };
    Result result;
    result.mark = largest(marked, distance, &result.vertices) * micrometresPerUnit();
    result.canvas = largest(canvas, distance) * micrometresPerUnit();
    result.sent = sentAt(document, 0, speeds, [&](const QPointF &p) { return distance(0, p); });
    return result;
}

MkCurveDeviation::Result MkCurveDeviation::arcText(const QVector<double> &speeds)
{
    MkShapeManager document;
    document.setScale(float(markScale()), float(markScale()));
    auto *text = static_cast<MkGraphicsTextItem *>(document.addShape(ShapeType::Text, QRectF(0, 0, 10, 3)));
    text->setFontType(FontType::doubleLine);
    text->setFont(QFont(QStringLiteral("DejaVu Sans")));
    text->setFixedText(QStringLiteral("Z540 ARC TEXT 0123456789"));
    MkRoundingParam arc;
    arc.isEnableRounding = true;
    arc.startAngle = 200;
    arc.spanAngle = 140;
    arc.diameter = 200;
    text->setRoundingParam(arc);
    MkReferenceJob::fitSize(text, 0, 10);
    text->setPos(MkReferenceJob::mmToScene(-20, -10));

    const MkShapeBase *shape = text->getShapeBase();
    const MkMarkGraph graph = document.getShapeLines();
    const QList<QPolygonF> marked = graph.objects.value(0).outline;
    const QList<QPolygonF> canvas = shape->getLines().toSubpathPolygons(toMark(text));
    // The glyphs' curves, polygonised a thousand times finer than marked.
    const QList<QPolygonF> curves = shape->markOutline(toMark(text), 1e-3 * MkShapeManager::MarkTolerance * markScale()
                                                                         * MkCoord::getInstance()->mm2pix(1.0));
    Result result;
    // Distances are paired subpath by subpath, so when the counts differ the result keeps its
    // defaults of -1.
    if (curves.size() != marked.size() || curves.size() != canvas.size())
        return result;
    // Each vertex is measured only against the curve of its own subpath.
    auto distance = [&](int subpath, const QPointF &p) { return MkSentPoints::fromPolylines(p, {curves.at(subpath)}); };
    result.mark = largest(marked, distance, &result.vertices) * micrometresPerUnit();
    result.canvas = largest(canvas, distance) * micrometresPerUnit();
    // A sent point belongs to no subpath of its own: the nearest curve counts.
    result.sent = sentAt(document, 0, speeds, [&](const QPointF &p) { return MkSentPoints::fromPolylines(p, curves); });
    return result;
}
