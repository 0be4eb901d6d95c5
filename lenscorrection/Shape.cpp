/*
 * Builds field-test figures as polygons and rasterises polygons into integer points. addShape
 * stores a rectangle and scale for paint, which draws a frame, a centre cross and labels on the
 * rectangle divided by the scale, flattens the path and multiplies each point back by the scale.
 * The grid from addGridShape is rasterised by PathToPoint, edge by edge through LineToPoint into
 * m_points, and then handed to getCorrection.
 */
#include "Shape.h"

#include "MkLogging.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <ctime>

MK_LOGGING_CATEGORY(Shape)

namespace {

const char *const LabelFamily = "Simsun";
// From fonts-dejavu-core, which the build installs.
const char *const FallbackLabelFamily = "DejaVu Sans";
constexpr int LabelPointSize = 3;
constexpr double LabelMargin = 5.0;

} // namespace

Shape::Shape() = default;

Shape::~Shape() = default;

// Checks installed families without regard to case. When neither family is found it warns and
// still returns the preferred name, leaving Qt's font matching to substitute one.
QString Shape::labelFontFamily()
{
    const QStringList families = QFontDatabase().families();
    if (families.contains(QLatin1String(LabelFamily), Qt::CaseInsensitive))
        return QLatin1String(LabelFamily);
    if (families.contains(QLatin1String(FallbackLabelFamily), Qt::CaseInsensitive))
        return QLatin1String(FallbackLabelFamily);
    qCWarning(lcMk) << "no label font installed, neither" << LabelFamily << "nor"
                    << FallbackLabelFamily;
    return QLatin1String(LabelFamily);
}

QList<QPolygonF> Shape::addShape(QRectF rect, double scale)
{
    m_rect = rect;
    m_scale = scale;
    return paint();
}

QList<QPolygonF> Shape::paint()
{
    // A zero or broken scale has no figure; never hand out infinite points.
    if (m_scale == 0.0 || !std::isfinite(m_scale)) {
        qCWarning(lcMk) << "field-test figure with scale" << m_scale;
        return {};
    }

    // With the default 100 x 100 rectangle and scale 500, the frame is drawn 0.2 units wide. The
    // fixed label size and margins are large next to it until the loop below multiplies every
    // point by 500.
    m_rect = QRectF(m_rect.x() / m_scale, m_rect.y() / m_scale, m_rect.width() / m_scale,
                    m_rect.height() / m_scale);
    const QRectF &r = m_rect;
    const QPointF c = r.center();
    const double w = r.width();
    const double h = r.height();

    QPainterPath path;
    path.addRect(r);
    path.moveTo(c.x(), c.y() - h / 2);
    path.lineTo(c.x(), r.y() + h);
    path.moveTo(c.x() - w / 2, c.y());
    path.lineTo(r.x() + w, c.y());

    const QFont font(labelFontFamily(), LabelPointSize, -1, false);
    // Each position is a text baseline. Y+ stands 5 units left of the centre line and 5 below the
    // top edge; X+ stands 5 units left of the right edge and 5 above the centre.
    path.addText(QPointF(c.x() - LabelMargin, c.y() - (h / 2 - LabelMargin)), font,
                 QStringLiteral("Y+"));
    path.addText(QPointF(c.x() + w / 2 - LabelMargin, c.y() - LabelMargin), font,
                 QStringLiteral("X+"));

    QList<QPolygonF> polygons = path.toSubpathPolygons(QTransform());
    for (QPolygonF &polygon : polygons) {
        for (QPointF &point : polygon)
            point *= m_scale;
    }
    return polygons;
}

QList<QPolygonF> Shape::addGridShape(double size)
{
    // Written as a negated comparison so that NaN, which compares false, is refused along with
    // zero and negative sizes.
    if (!(size > 0.0))
        return {};

    // For size 100, b is 98 and c is 49, and d runs from -49 to 49 in steps of 98 / 32 = 3.0625,
    // with i = 16 on the axes.
    const float b = float(size - size / 100 * 2);
    const float c = b / 2;
    QPainterPath path;
    for (int i = 0; i <= 32; ++i) {
        const float d = float(b * 0.03125 * (i - 16));
        path.moveTo(d, c);
        path.lineTo(d, -c);
        path.moveTo(-c, d);
        path.lineTo(c, d);
    }
    return getCorrection(PathToPoint(path.toSubpathPolygons(QTransform())));
}

void Shape::LineToPoint(double x0, double y0, double x1, double y1)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        qCWarning(lcMk) << "line with a non-finite end not rasterised";
        return;
    }

    // Bresenham scheme: x becomes the axis that changes most, and the ends are ordered so that x
    // rises; steep lines swap back as each point is stored.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }

    const double major = std::trunc(x1 - x0);
    const double minor = std::trunc(std::abs(y1 - y0));
    const double step = y0 < y1 ? 1.0 : -1.0;
    double e = std::trunc(x0);
    double f = std::trunc(y0);
    double error = 0.0;
    // From (0,0) to (4,2), major is 4 and minor is 2. The error reaches 8 on every second step, so
    // the points are (0,0), (1,0), (2,1), (3,1) and (4,2).
    while (x1 >= e) {
        m_points.append(steep ? QPointF(f, e) : QPointF(e, f));
        error += 2 * minor;
        if (error > major) {
            error -= 2 * major;
            f += step;
        }
        e += 1.0;
    }
}

QVector<QPointF> Shape::PathToPoint(const QList<QPolygonF> &polygons)
{
    // An empty list returns before the clear, so the points of the previous call stay in m_points.
    if (polygons.isEmpty())
        return {};

    m_points.clear();
    for (const QPolygonF &polygon : polygons) {
        // Only consecutive vertices are joined, and a vertex shared by two edges is stored once
        // for each edge.
        for (int k = 0; k + 1 < polygon.size(); ++k)
            LineToPoint(polygon[k].x(), polygon[k].y(), polygon[k + 1].x(), polygon[k + 1].y());
    }
    return m_points;
}

QList<QPolygonF> Shape::PointToLine(QVector<double> xs, QVector<double> ys)
{
    if (xs.isEmpty() && ys.isEmpty())
        return {};

    QPolygonF polygon;
    const int count = qMin(xs.size(), ys.size());
    for (int k = 0; k < count; ++k)
        polygon.append(QPointF(xs[k], ys[k]));
    if (polygon.isEmpty())
        return {};
    return {polygon};
}

QList<QPolygonF> Shape::getCorrection(QVector<QPointF> points)
{
    if (points.isEmpty())
        return {};

    const std::clock_t start = std::clock();
    QList<QPolygonF> result{QPolygonF()};
    qCDebug(lcMk) << "correction time: " << double(std::clock() - start) / 1000;
    return result;
}

QVector<QPointF> Shape::getPoints() const
{
    return m_points;
}
