/*
 * Measures what a marked outline becomes once sent. ofOutline runs the outline through
 * MkPathBuilder as pen 1, with the given step and corner delay, and flattens every outline
 * polyline of every record. fromEllipse and fromPolylines give how far such a point lies from the
 * ideal curve.
 */
#include "MkSentPoints.h"

#include "MkPathBuilder.h"

#include <QtMath>

#include <cmath>
#include <limits>

QVector<QPointF> MkSentPoints::ofOutline(const QList<QPolygonF> &outline, float step, int cornerDelay)
{
    MkPathBuilder builder;
    MkPathBuilder::Pen pen;
    pen.step = step;
    pen.cornerDelay = cornerDelay;
    builder.setMissingPen(pen);
    MkMarkObject object;
    object.penId = 1;
    object.outline = outline;
    MkPathRecordList list;
    builder.buildObject(object, true, list);
    QVector<QPointF> sent;
    for (const MkPathRecord &record : qAsConst(list.records)) {
        for (const MkPolyline &line : record.outlineLines) {
            // int truncates toward zero: a point at 7 with a step of 0.3 gives 2.1 and is sent as
            // 2.
            for (const QPoint &p : line)
                sent.append(QPointF(int(float(p.x()) * step), int(float(p.y()) * step)));
        }
    }
    return sent;
}

double MkSentPoints::fromEllipse(const QPointF &p, const QPointF &centre, double a, double b)
{
    auto at = [&](double t) { return centre + QPointF(a * std::cos(t), b * std::sin(t)); };
    auto distance = [&](double t) {
        const QPointF d = at(t) - p;
        return std::hypot(d.x(), d.y());
    };
    // Nearest parameter: a coarse scan, then a narrowing search.
    const int samples = 720;
    double best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < samples; ++i) {
        const double t = 2 * M_PI * i / samples;
        if (distance(t) < bestDistance) {
            bestDistance = distance(t);
            best = t;
        }
    }
    double low = best - 2 * M_PI / samples;
    double high = best + 2 * M_PI / samples;
    for (int i = 0; i < 60; ++i) {
        const double m1 = low + (high - low) / 3;
        const double m2 = high - (high - low) / 3;
        if (distance(m1) < distance(m2))
            high = m2;
        else
            low = m1;
    }
    return distance((low + high) / 2);
}

double MkSentPoints::fromPolylines(const QPointF &p, const QList<QPolygonF> &lines)
{
    double best = std::numeric_limits<double>::max();
    for (const QPolygonF &line : lines) {
        if (line.size() == 1)
            best = qMin(best, std::hypot(p.x() - line.first().x(), p.y() - line.first().y()));
        for (int i = 1; i < line.size(); ++i) {
            const QPointF a = line.at(i - 1);
            const QPointF ab = line.at(i) - a;
            const double length2 = QPointF::dotProduct(ab, ab);
            // t is clamped to [0, 1], which keeps the foot on the segment; a zero-length segment
            // uses its start. A single-point polyline counts as that point, and with no points at
            // all the result is the largest double.
            const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
            const QPointF d = p - (a + t * ab);
            best = qMin(best, std::hypot(d.x(), d.y()));
        }
    }
    return best;
}
