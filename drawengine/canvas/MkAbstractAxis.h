#ifndef MKABSTRACTAXIS_H
#define MKABSTRACTAXIS_H

#include "MkDrawEngineLibGlobal.h"

#include <QWidget>

// The step between ruler ticks for a display scale: 1, 2, 2.5, 5 or 10
// times a power of ten, the first at least the value; 1 for a value that
// is not above 0 or not finite.
MKDRAWENGINELIB_EXPORT double tickStep(double value);

// Base of the millimetre rulers a host may place beside a view and feed
// with its scroll offset, visible length and display scale. Draws nothing
// itself.
class MKDRAWENGINELIB_EXPORT MkAbstractAxis : public QWidget
{
    Q_OBJECT

public:
    explicit MkAbstractAxis(QWidget *parent = nullptr);
    ~MkAbstractAxis() override;

    // Offset and length are given in pixels and kept in millimetres.
    void setOffset(double pixels);
    double getOffset() const;
    // Takes effect at the next repaint.
    void setLength(double pixels);
    double getLength() const;
    void setAxisScale(double scale);
    double getAxisScale() const;
    // Pixels per millimetre.
    void setUnit(double pixelsPerMm);
    double getUnit() const;

protected:
    // The ticks that fall inside a ruler of extent pixels: tick i, from
    // first to last, stands at pos(i) pixels; every tenth is labelled
    // i / step millimetres.
    struct Ticks
    {
        double step = 1;
        double k = 1;
        double unit = 1;
        double start = 0;
        qint64 first = 0;
        qint64 last = -1;
        double pos(qint64 i) const { return i * unit * k - start * unit * k; }
    };
    // False when there is nothing to draw.
    bool ticks(int extent, Ticks &out) const;

private:
    double offset = 0;
    double length = 0;
    double scale = 1;
    double unit = 10;
};

#endif // MKABSTRACTAXIS_H
