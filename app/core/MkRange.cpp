/*
 * Converts range limits to int without overflow and resets values that fall outside a range.
 */
#include "MkRange.h"

#include "MkLogging.h"

#include <cmath>
#include <limits>

MK_LOGGING_CATEGORY_NAMED("Z540.LogMkFlyParam")

MkRange::MkRange(float min, float max, int decimal)
    : min(min), max(max), decimal(decimal)
{
}

int truncatedToInt(double value)
{
    // NaN and out-of-range inputs are handled before the cast, whose result C++ leaves undefined
    // for them. For example, 3.9 gives 3, -2.7 gives -2, and 1e10 gives INT_MAX.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

void clampToRange(int &value, MkRange range)
{
    const float v = static_cast<float>(value);
    // The comparison is done in float, and any comparison with NaN is false, so a NaN limit leaves
    // the value alone.
    if (range.getMin() > v || v > range.getMax()) {
        value = truncatedToInt(range.getMin());
        qCWarning(lcMk) << "check fly param wrong";
    }
}

void clampToRange(float &value, MkRange range)
{
    if (range.getMin() > value || value > range.getMax()) {
        value = range.getMin();
        qCWarning(lcMk) << "check fly param wrong";
    }
}

void clampToRange(double &value, MkRange range)
{
    const double min = range.getMin();
    const double max = range.getMax();
    if (min > value || value > max) {
        value = min;
        qCWarning(lcMk) << "check fly param wrong";
    }
}
