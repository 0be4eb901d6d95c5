#include "MkLineShape.h"

#include "MkCoord.h"

#include <QDataStream>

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
    m_angle = degrees;
    line = getTransformParam().map(line);
    line.setAngle(degrees);
    setTransformParam(QTransform());
}

void MkLineShape::setLength(double length)
{
    if (qFuzzyCompare(length, 0.0) || length == 0.0)
        return;
    m_length = length;
    line = getTransformParam().map(line);
    line.setLength(length);
    setTransformParam(QTransform());
}

void MkLineShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);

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
    stream >> line >> m_angle >> m_length;
    return true;
}

void MkLineShape::save(QDataStream &stream) const
{
    MkShapeBase::save(stream);
    stream << line << m_angle << m_length;
}
