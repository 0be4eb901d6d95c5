#ifndef MKABSTRACTGLYPHCALLBACK_H
#define MKABSTRACTGLYPHCALLBACK_H

#include "MkDrawEngineLibGlobal.h"

// Receives the pen strokes of SHX glyphs. Callbacks live on the stack of the
// drawing code and are never deleted through this interface.
class MKDRAWENGINELIB_EXPORT MkAbstractGlyphCallback
{
public:
    // A new stroke begins.
    virtual void glBegin() = 0;
    // The next point of the current stroke.
    virtual void glVertex2d(double x, double y) = 0;
    // The current stroke ends.
    virtual void glEnd() = 0;
    // The current character is finished.
    virtual void next() = 0;

protected:
    ~MkAbstractGlyphCallback() = default;
};

#endif // MKABSTRACTGLYPHCALLBACK_H
