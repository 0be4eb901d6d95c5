#ifndef MKLINESHAPE_H
#define MKLINESHAPE_H

#include "MkShapeBase.h"

// A straight line, drawn as one open segment and never hatched. Angle and
// length are set on the line itself: the item transform is folded into the
// line and reset.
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
    // The shape record, then the line, its angle and its length.
    bool load(QDataStream &stream) override;
    void save(QDataStream &stream) const override;

private:
    QLineF line;
    double m_angle;
    double m_length;
};

#endif // MKLINESHAPE_H
