#include "MkEllipseShape.h"

#include <QtMath>

#include <cmath>

MkEllipseShape::MkEllipseShape()
{
    setShapeType(ShapeType::Ellipse);
    setUpdate(1);
}

void MkEllipseShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);
    // Sixteen arcs, clockwise from 3 o'clock: each stays within a millionth
    // of the radius of the true ellipse (the four addEllipse draws are off
    // by 0.03 %). Each arc starts exactly where the last one ended.
    const QRectF rect = getRect();
    const QPointF centre = rect.center();
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    const int arcs = 16;
    const double sweep = -2.0 * M_PI / arcs;
    const double k = 4.0 / 3.0 * std::tan(sweep / 4.0);
    auto at = [&](double t) { return centre + QPointF(rx * std::cos(t), -ry * std::sin(t)); };
    auto tangent = [&](double t) { return QPointF(-rx * std::sin(t), -ry * std::cos(t)); };
    const QPointF start = at(0.0);
    QPainterPath path(start);
    QPointF from = start;
    for (int i = 0; i < arcs; ++i) {
        const double t0 = sweep * i;
        const double t1 = sweep * (i + 1);
        const QPointF to = i + 1 == arcs ? start : at(t1);
        path.cubicTo(from + k * tangent(t0), to - k * tangent(t1), to);
        from = to;
    }
    path.closeSubpath();
    getPath() = path;
    path2Lines(true);
    fill();
}
