/*
 * Keeps a straight line as a rectangle plus an item transform and paints it as one open segment.
 * The constructor and load take the line from the rectangle's diagonal and flag a repaint.
 * setAngle and setLength rewrite both rectangle and transform through placeLine.
 */
#include "MkLineShape.h"

#include "MkCoord.h"

#include <QDataStream>
#include <QtMath>

#include <cmath>

MkLineShape::MkLineShape()
    : m_angle(0)
    , m_length(0)
{
    setShapeType(ShapeType::Line);
    const QRectF rect = getRect();
    line = QLineF(rect.topLeft(), rect.bottomRight());
    setUpdate(1);
    paint();
}

double MkLineShape::angle() const
{
    return m_angle;
}

double MkLineShape::length() const
{
    return m_length;
}

void MkLineShape::setAngle(double degrees)
{
    // Editing the mapped line keeps any scale or shear of the old transform, so placeLine can
    // replace the transform whole.
    QLineF mapped = getTransformParam().map(line);
    mapped.setAngle(degrees);
    placeLine(mapped);
    m_angle = degrees;
}

void MkLineShape::setLength(double length)
{
    if (qFuzzyCompare(length, 0.0) || length == 0.0)
        return;
    QLineF mapped = getTransformParam().map(line);
    mapped.setLength(length);
    placeLine(mapped);
    m_length = length;
}

// The record holds no line of its own: the rectangle keeps the length and the
// transform the angle and the first point, so the line is the rectangle's
// diagonal seen through the transform.
void MkLineShape::placeLine(const QLineF &mapped)
{
    const double radians = qDegreesToRadians(mapped.angle());
    const double c = std::cos(radians);
    const double s = -std::sin(radians);   // y points down
    setRect(QRectF(0, 0, mapped.length(), 0));
    line = QLineF(0, 0, mapped.length(), 0);
    // Example: a mapped line from (10,10) to (10,0) has angle 90, so c = 0 and s = -1, and the
    // local end (10,0) maps to (0·10 + 1·0 + 10, -1·10 + 0·0 + 10) = (10,0).
    setTransformParam(QTransform(c, s, -s, c, mapped.p1().x(), mapped.p1().y()));
}

void MkLineShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);

    // The item transform applies first, then the mm-to-pixel mapping, so the angle is in pixels
    // and the length in millimetres.
    const QTransform mapping = getTransformParam() * MkCoord::getInstance()->getMm2pixTransform();
    const QLineF pixels = mapping.map(line);
    m_angle = pixels.angle();
    m_length = getTransformParam().map(line).length();

    QPainterPath lines;
    lines.moveTo(pixels.p1());
    lines.lineTo(pixels.p2());
    setLines(lines);
}

bool MkLineShape::load(QDataStream &stream)
{
    MkShapeBase::load(stream);
    const QRectF rect = getRect();
    line = QLineF(rect.topLeft(), rect.bottomRight());
    setUpdate(1);
    return true;
}

void MkLineShape::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
}
