/*
 * Derives a galvo axis's new ratio from its field and a measured ratio.
 */
#include "MkLensRatio.h"

#include <QtMath>

bool MkLensRatio::adjusted(const QString &currentText, double measuredRatio, int decimals, double &result)
{
    if (!(measuredRatio > 0) || !qIsFinite(measuredRatio))
        return false;
    bool ok = false;
    double current = currentText.toDouble(&ok);
    if (!ok || !(current > 0) || !qIsFinite(current))
        current = 100.0;
    const double scale = qPow(10.0, qMax(0, decimals));
    // For current 100, ratio 0.9876 and 1 decimal: 987.6 + 0.5 floors to 988, giving 98.8.
    result = std::floor(current * measuredRatio * scale + 0.5) / scale;
    return true;
}
