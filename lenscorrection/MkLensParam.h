#ifndef MKLENSPARAM_H
#define MKLENSPARAM_H

#include "MkLensCorrectionGlobal.h"

#include <QRectF>

// Lens parameters of the field correction; index 0 is X, index 1 is Y.
struct MKLENSCORRECTION_EXPORT MkLensParam
{
    float barrel[2] = {0.0f, 0.0f};    // barrel (bucket) distortion
    float skew[2] = {0.0f, 0.0f};      // skew angles in degrees
    float trapezoid[2] = {0.0f, 0.0f}; // trapezoid distortion
    float scale[2] = {0.0f, 0.0f};     // scale factors, 1 = unscaled; 0 becomes 1 in setParam
    QRectF fieldRect;                  // carried along, used by no calculation
};

#endif // MKLENSPARAM_H
