#ifndef MKPATHGLYPHCALLBACK_H
#define MKPATHGLYPHCALLBACK_H

#include "MkAbstractGlyphCallback.h"
#include "MkDrawEngineLibGlobal.h"

#include <QPainterPath>
#include <QVector>

// Collects the strokes of each character as one painter path, y mirrored
// about the baseline so that SHX's upward y runs down the scene.
class MKDRAWENGINELIB_EXPORT MkPathGlyphCallback : public MkAbstractGlyphCallback
{
public:
    MkPathGlyphCallback() = default;

    void glBegin() override;
    void glVertex2d(double x, double y) override;
    void glEnd() override;
    void next() override;

    // One path per finished character.
    const QVector<QPainterPath> &getPath() const;

private:
    double baseline = 100.0;
    QPainterPath path;
    QVector<QPainterPath> paths;
    bool newStroke = false;
};

#endif // MKPATHGLYPHCALLBACK_H
