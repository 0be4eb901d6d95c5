/*
 * Turns glyph stroke callbacks into painter paths: glBegin starts a stroke, vertices move then
 * draw, and next stores the character's path.
 */
#include "MkPathGlyphCallback.h"

void MkPathGlyphCallback::glBegin()
{
    newStroke = true;
}

void MkPathGlyphCallback::glVertex2d(double x, double y)
{
    // Mirrored about the baseline: with baseline 100, y 30 becomes 170.
    const double mirroredY = 2.0 * baseline - y;
    if (newStroke) {
        newStroke = false;
        path.moveTo(x, mirroredY);
    } else {
        path.lineTo(x, mirroredY);
    }
}

void MkPathGlyphCallback::glEnd()
{
}

void MkPathGlyphCallback::next()
{
    paths.append(path);
    path = QPainterPath();
}

const QVector<QPainterPath> &MkPathGlyphCallback::getPath() const
{
    return paths;
}
