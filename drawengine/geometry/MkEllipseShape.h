#ifndef MKELLIPSESHAPE_H
#define MKELLIPSESHAPE_H

#include "MkShapeBase.h"

// The ellipse inscribed in its rect.
class MKDRAWENGINELIB_EXPORT MkEllipseShape : public MkShapeBase
{
public:
    MkEllipseShape();

    void paint() override;
};

#endif // MKELLIPSESHAPE_H
