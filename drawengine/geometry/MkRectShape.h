#ifndef MKRECTSHAPE_H
#define MKRECTSHAPE_H

#include "MkShapeBase.h"

// A rectangle filling its rect.
class MKDRAWENGINELIB_EXPORT MkRectShape : public MkShapeBase
{
public:
    MkRectShape();

    void paint() override;
};

#endif // MKRECTSHAPE_H
