#ifndef MKLINESHAPE_H
#define MKLINESHAPE_H

#include "MkShapeBase.h"

// A straight line, drawn as one open segment and never hatched: the diagonal
// of the rectangle, from its top-left to its bottom-right, seen through the
// item transform. Setting the angle or length folds the line into the
// rectangle (its length) and the transform (its angle and first point).
class MKDRAWENGINELIB_EXPORT MkLineShape : public MkShapeBase
{
public:
    MkLineShape();

    // Degrees, counter-clockwise with y down, as QLineF measures it; in
    // screen pixels, as of the last paint.
    double angle() const;
    // Millimetres, as of the last paint.
    double length() const;
    void setAngle(double degrees);
    // A length of 0 is ignored.
    void setLength(double length);

    void paint() override;
    // The shape record only.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

private:
    void placeLine(const QLineF &mapped);

    QLineF line;
    double m_angle;
    double m_length;
};

#endif // MKLINESHAPE_H
