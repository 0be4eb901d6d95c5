#ifndef MKPOLYGONSHAPE_H
#define MKPOLYGONSHAPE_H

#include "MkShapeBase.h"

// A regular polygon inscribed in the circle of diameter 2r, r being half the
// rect's width in whole millimetres, with its box at (0, 0) and its first
// vertex at the top. Fewer than three sides draw a triangle.
class MKDRAWENGINELIB_EXPORT MkPolygonShape : public MkShapeBase
{
public:
    MkPolygonShape();

    int getSideCount() const;
    // Stores the count and marks dirty.
    void setSideCount(int count);

    void paint() override;
    // The shape record, then the side count.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

private:
    int sideCount;
};

#endif // MKPOLYGONSHAPE_H
