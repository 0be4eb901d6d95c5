#include "MkCurveDeviation.h"

#include "MkAbstractGraphicsItem.h"
#include "MkCoord.h"
#include "MkGraphicsTextItem.h"
#include "MkReferenceJob.h"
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
    return 1000.0 / (markScale() * MkCoord::getInstance()->mm2pix(1.0));
}

QTransform toMark(const MkAbstractGraphicsItem *item)
{
    const double s = markScale();
    return QTransform::fromTranslate(item->pos().x(), item->pos().y()) * QTransform::fromScale(s, s);
}

// Largest distance of the outline's vertices and chord midpoints by the
// given distance function (mark units).
double largest(const QList<QPolygonF> &outline, const std::function<double(int, const QPointF &)> &distance,
               int *vertices = nullptr)
{
    double worst = 0;
    int count = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const QPolygonF &polygon = outline.at(i);
        for (int j = 0; j < polygon.size(); ++j) {
            worst = qMax(worst, distance(i, polygon.at(j)));
            if (j > 0)
                worst = qMax(worst, distance(i, (polygon.at(j - 1) + polygon.at(j)) / 2));
            ++count;
        }
    }
    if (vertices)
        *vertices = count;
    return worst;
}

double segmentDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = qBound(0.0, t, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double polylineDistance(const QPointF &p, const QPolygonF &line)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 1; i < line.size(); ++i)
        best = qMin(best, segmentDistance(p, line.at(i - 1), line.at(i)));
    return line.size() == 1 ? std::hypot(p.x() - line.first().x(), p.y() - line.first().y()) : best;
}

} // namespace

MkCurveDeviation::Result MkCurveDeviation::ellipse(double widthMm)
{
    MkShapeManager document;
    document.setScale(float(markScale()), float(markScale()));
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
    auto onEllipse = [&](double t) { return centre + QPointF(a * std::cos(t), b * std::sin(t)); };
    auto distance = [&](int, const QPointF &p) {
        // Nearest parameter: a coarse scan, then a narrowing search.
        const int samples = 720;
        double best = 0;
        double bestDistance = std::numeric_limits<double>::max();
        for (int i = 0; i < samples; ++i) {
            const double t = 2 * M_PI * i / samples;
            const QPointF d = onEllipse(t) - p;
            const double length = std::hypot(d.x(), d.y());
            if (length < bestDistance) {
                bestDistance = length;
                best = t;
            }
        }
        double low = best - 2 * M_PI / samples;
        double high = best + 2 * M_PI / samples;
        for (int i = 0; i < 60; ++i) {
            const double m1 = low + (high - low) / 3;
            const double m2 = high - (high - low) / 3;
            const QPointF d1 = onEllipse(m1) - p;
            const QPointF d2 = onEllipse(m2) - p;
            if (std::hypot(d1.x(), d1.y()) < std::hypot(d2.x(), d2.y()))
                high = m2;
            else
                low = m1;
        }
        const QPointF d = onEllipse((low + high) / 2) - p;
        return std::hypot(d.x(), d.y());
    };
    Result result;
    result.mark = largest(marked, distance, &result.vertices) * micrometresPerUnit();
    result.canvas = largest(canvas, distance) * micrometresPerUnit();
    return result;
}

MkCurveDeviation::Result MkCurveDeviation::arcText()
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
    if (curves.size() != marked.size() || curves.size() != canvas.size())
        return result;
    auto distance = [&](int subpath, const QPointF &p) { return polylineDistance(p, curves.at(subpath)); };
    result.mark = largest(marked, distance, &result.vertices) * micrometresPerUnit();
    result.canvas = largest(canvas, distance) * micrometresPerUnit();
    return result;
}
