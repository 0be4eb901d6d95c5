/*
 * Holds the screen and field sizes and derives the conversion factors from them. mm2pix scales
 * millimetres by screen pixels per physical millimetre and by the display ratio; pix2mm and the
 * two transforms invert or wrap that factor. The distance fixes unitLength and speedDivisor, which
 * speed2ratio and screen2mark use, so every change to it goes through setDistance.
 */
#include "MkCoord.h"

#include "MkLogging.h"

MK_LOGGING_CATEGORY(MkCoord)

MkCoord::MkCoord()
    : physicalWidth(343.126)
    , physicalHeight(193.0)
    , width(1600.0)
    , height(900.0)
    , displayRatio(1.0)
    , speedFactor(10.0)
    , fullScale(65535.0)
    , distance(131070.0)
{
    // With the defaults, speedScale is 655350, unitLength is 131070 / 65535 = 2, and speedDivisor
    // is 131070 / 655350 * 1000 = 200.
    speedScale = fullScale * speedFactor;
    unitLength = distance / fullScale;
    speedDivisor = distance / speedScale * 1000.0;
    displayRatio = 1.0;
    setDistance(131070.0);
}

MkCoord::~MkCoord() = default;

double MkCoord::mm2pix(double mm) const
{
    // With the defaults, 900 / 193 gives about 4.663 pixels per millimetre, so 10 mm at ratio 1 is
    // about 46.6 pixels.
    return height / physicalHeight * mm * displayRatio;
}

double MkCoord::pix2mm(double pix) const
{
    const double factor = mm2pix(1.0);
    // A zero factor returns a tiny value instead of dividing by zero.
    if (factor == 0.0)
        return 1e-8;
    return pix / factor;
}

QTransform MkCoord::getMm2pixTransform() const
{
    const double factor = mm2pix(1.0);
    return QTransform::fromScale(factor, factor);
}

QTransform MkCoord::getPix2MmTransform() const
{
    const double factor = 1.0 / mm2pix(1.0);
    return QTransform::fromScale(factor, factor);
}

double MkCoord::speed2ratio(double speed) const
{
    // With speedDivisor 200, a speed of 1000 gives 5.
    return speed / speedDivisor;
}

double MkCoord::screen2mark() const
{
    if (displayRatio == 0.0) {
        // A zero ratio would divide by zero, so the factor is computed as at ratio 1.
        qCWarning(lcMk) << "display ratio 0, screen to mark factor taken at ratio 1";
        return (1000.0 / unitLength) / (height / physicalHeight);
    }
    // With the defaults: 1000 / 2 / (900 / 193) is about 107.2 mark units per pixel at ratio 1.
    return (1000.0 / unitLength) / (height / physicalHeight) / displayRatio;
}

void MkCoord::setDistance(double um)
{
    // unitLength and speedDivisor follow the distance; for example, 65535 gives 1 and 100.
    distance = um;
    unitLength = distance / fullScale;
    speedDivisor = distance / speedScale * 1000.0;
}

double MkCoord::getDistance() const { return distance; }
double MkCoord::getDisplayRatio() const { return displayRatio; }
void MkCoord::setDisplayRatio(double ratio) { displayRatio = ratio; }
double MkCoord::getWidth() const { return width; }
void MkCoord::setWidth(double w) { width = w; }
double MkCoord::getHeight() const { return height; }
void MkCoord::setHeight(double h) { height = h; }
double MkCoord::getPhysicalWidth() const { return physicalWidth; }
void MkCoord::setPhysicalWidth(double w) { physicalWidth = w; }
double MkCoord::getPhysicalHeight() const { return physicalHeight; }
void MkCoord::setPhysicalHeight(double h) { physicalHeight = h; }
