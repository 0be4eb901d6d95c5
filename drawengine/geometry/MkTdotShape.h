#ifndef MKTDOTSHAPE_H
#define MKTDOTSHAPE_H

#include "MkShapeBase.h"

// The test pattern: a frame with diagonals and axes, fixed squares and
// circles, and the labels up, down, left and right.
class MKDRAWENGINELIB_EXPORT MkTdotShape : public MkShapeBase
{
public:
    MkTdotShape();

    void paint() override;
};

#endif // MKTDOTSHAPE_H
