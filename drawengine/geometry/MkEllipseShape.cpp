#include "MkEllipseShape.h"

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
    QPainterPath path;
    path.addEllipse(getRect());
    getPath() = path;
    path2Lines(true);
    fill();
}
