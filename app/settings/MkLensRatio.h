#ifndef MKLENSRATIO_H
#define MKLENSRATIO_H

#include <QString>

// The ratio (percent) of one galvo axis after a calibration mark: a figure
// marked at the current ratio came out at the actual size instead of the
// preset size, so the new ratio is current x preset / actual.
class MkLensRatio
{
public:
    // currentText is the axis's ratio field; an empty field, or one not
    // above 0, counts as 100. The result is rounded half up to decimals.
    // False, with result untouched, when the measured ratio (preset /
    // actual) is not above 0, as for the calculator's unusable sizes.
    static bool adjusted(const QString &currentText, double measuredRatio, int decimals, double &result);

private:
    MkLensRatio() = delete;
};

#endif // MKLENSRATIO_H
