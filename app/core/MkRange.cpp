#include "MkRange.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY_NAMED("Z540.LogMkFlyParam")

MkRange::MkRange(float min, float max, int decimal)
    : min(min), max(max), decimal(decimal)
{
}

void clampToRange(int &value, MkRange range)
{
    const float v = static_cast<float>(value);
    if (range.getMin() > v || v > range.getMax()) {
        value = static_cast<int>(range.getMin());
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
