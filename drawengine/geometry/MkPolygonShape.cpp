/*
 * Draws a regular polygon into the shape's path and from it the mark lines and hatch; the side
 * count is stored after the base record.
 */
#include "MkPolygonShape.h"

#include <QDataStream>
#include <QPolygonF>
#include <QtMath>

MkPolygonShape::MkPolygonShape()
    : sideCount(5)
{
    setShapeType(ShapeType::Polygon);
    setUpdate(1);
}

int MkPolygonShape::getSideCount() const
{
    return sideCount;
}

void MkPolygonShape::setSideCount(int count)
{
    sideCount = count;
    setUpdate(1);
}

void MkPolygonShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);

    // Fewer than three sides draw a triangle.
    const int sides = qMax(sideCount, 3);
    // The width is truncated before halving: a width of 25.6 gives r = 12.
    const int r = int(getRect().width()) / 2;
    QPolygonF polygon;
    for (int i = 0; i < sides; ++i) {
        // i = 0 gives -π/2, the point (0, -r), the top when y grows downward.
        const double theta = -2 * M_PI * i / sides - M_PI / 2;
        polygon.append(QPointF(r * qCos(theta), r * qSin(theta)));
    }
    // The repeated first point closes the outline where it started.
    polygon.append(polygon.first());
    polygon.translate(r, r);

    QPainterPath path;
    path.addPolygon(polygon);
    getPath() = path;
    path2Lines(true);
    fill();
}

bool MkPolygonShape::load(QDataStream &stream)
{
    MkShapeBase::load(stream);
    qint32 count = 0;
    stream >> count;
    // Read unchecked; paint raises counts below three.
    sideCount = count;
    return true;
}

void MkPolygonShape::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
    stream << qint32(sideCount);
}
