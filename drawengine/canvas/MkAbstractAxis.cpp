/*
 * Keeps a ruler's offset and length in millimetres, dividing the pixels given to the setters by
 * the pixels-per-millimetre unit. A non-finite result is logged and the old value kept; only
 * offset and scale changes schedule a repaint. ticks() turns these values, with a step from
 * tickStep(), into the tick indices a derived ruler paints.
 */
#include "MkAbstractAxis.h"

#include "MkCoord.h"
#include "MkLogging.h"

#include <cmath>

MK_LOGGING_CATEGORY(MkAbstractAxis)

namespace {
// Beyond this, tick numbers no longer fit a 64-bit count exactly.
constexpr double maxTickIndex = 1e15;
// Ticks closer than this many pixels would paint the ruler black.
constexpr double minTickSpacing = 0.1;
}

double tickStep(double value)
{
    if (!(value > 0) || !qIsFinite(value))
        return 1;
    double m = 1;
    // Brings value into [1, 10) while m keeps the power of ten: 37 becomes 3.7 with m 10, so 5
    // gives 50; 9.7 matches no candidate and yields 10.
    while (value >= 10) {
        value /= 10;
        m *= 10;
    }
    while (value < 1) {
        value *= 10;
        m /= 10;
    }
    for (double candidate : {1.0, 2.0, 2.5, 5.0}) {
        if (candidate >= value)
            return m * candidate;
    }
    return m * 10;
}

MkAbstractAxis::MkAbstractAxis(QWidget *parent)
    : QWidget(parent)
{
    unit = MkCoord::getInstance()->mm2pix(1);
}

MkAbstractAxis::~MkAbstractAxis() = default;

void MkAbstractAxis::setOffset(double pixels)
{
    const double mm = pixels / unit;
    if (!qIsFinite(mm)) {
        qCWarning(lcMk) << "ruler offset" << pixels << "ignored";
        return;
    }
    offset = mm;
    update();
}

double MkAbstractAxis::getOffset() const
{
    return offset;
}

void MkAbstractAxis::setLength(double pixels)
{
    const double mm = pixels / unit;
    if (!qIsFinite(mm)) {
        qCWarning(lcMk) << "ruler length" << pixels << "ignored";
        return;
    }
    length = mm;
}

double MkAbstractAxis::getLength() const
{
    return length;
}

void MkAbstractAxis::setAxisScale(double value)
{
    if (!qIsFinite(value)) {
        qCWarning(lcMk) << "ruler scale" << value << "ignored";
        return;
    }
    scale = value;
    update();
}

double MkAbstractAxis::getAxisScale() const
{
    return scale;
}

void MkAbstractAxis::setUnit(double pixelsPerMm)
{
    if (!qIsFinite(pixelsPerMm)) {
        qCWarning(lcMk) << "ruler unit" << pixelsPerMm << "ignored";
        return;
    }
    unit = pixelsPerMm;
}

double MkAbstractAxis::getUnit() const
{
    return unit;
}

bool MkAbstractAxis::ticks(int extent, Ticks &out) const
{
    out.step = tickStep(scale);
    // k is the scale over its step, in (0.5, 1] for a positive finite scale; a scale of 0 makes
    // start non-finite and is rejected below.
    out.k = scale / out.step;
    out.unit = unit;
    out.start = offset / out.k;
    const double end = length / out.k + out.start;
    const double spacing = unit * out.k;
    // Fails when ticks would stand under 0.1 pixel apart, or when indices pass what a qint64 holds
    // exactly.
    if (!qIsFinite(out.start) || !qIsFinite(end) || !qIsFinite(spacing) || spacing < minTickSpacing
        || qAbs(out.start) > maxTickIndex || qAbs(end) > maxTickIndex)
        return false;
    // trunc rounds toward zero: start 2.3 gives first tick 2, at a negative pos, while -2.3 gives
    // -2.
    out.first = static_cast<qint64>(std::trunc(out.start));
    // i < end, and no further than the ruler reaches.
    out.last = qMin(static_cast<qint64>(std::ceil(end)) - 1,
                    static_cast<qint64>(std::floor(out.start + extent / spacing)));
    return out.first <= out.last;
}
