#include "MkRectShape.h"

// Draws a rectangle filling the shape's rect, then turns it into sorted mark lines and hatches it.
MkRectShape::MkRectShape()
{
    setShapeType(ShapeType::Rect);
    setUpdate(1);
}

void MkRectShape::paint()
{
    if (!isUpdate())
        return;
    setUpdate(0);
    QPainterPath path;
    path.addRect(getRect());
    getPath() = path;
    path2Lines(true);
    fill();
}
