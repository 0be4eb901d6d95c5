/*
 * Sets the pen range defaults and looks up a pen range by its property name.
 */
#include "MkPenParamRange.h"

MkPenParamRange::MkPenParamRange()
{
    // Only RunSpeed gets a starting minimum; every other range keeps MkRange's 0 to 0 with 0
    // decimals until it is set.
    runSpeed.setMin(200.0f);
}

MkRange MkPenParamRange::getRange(const QString &name) const
{
    // Names are matched exactly and case-sensitively against the Q_PROPERTY names of MkPenParam,
    // one test after another, so "laserpower" gives the unset range.
    if (name == QLatin1String("LaserPower"))
        return laserPower;
    if (name == QLatin1String("PulseWidth"))
        return pulseWidth;
    if (name == QLatin1String("RunSpeed"))
        return runSpeed;
    if (name == QLatin1String("LaserFrequency"))
        return laserFrequency;
    if (name == QLatin1String("OpenDelay"))
        return openDelay;
    if (name == QLatin1String("ShutDelay"))
        return shutDelay;
    if (name == QLatin1String("EffectWaitTime"))
        return effectWaitTime;
    if (name == QLatin1String("CornerDelay"))
        return cornerDelay;
    if (name == QLatin1String("OpenBehind"))
        return openBehind;
    if (name == QLatin1String("MopaPulse"))
        return mopaPulse;
    if (name == QLatin1String("JumpSpeed"))
        return jumpSpeed;
    if (name == QLatin1String("MaxJumpDelay"))
        return maxJumpDelay;
    if (name == QLatin1String("FirstJumpDelay"))
        return firstJumpDelay;
    if (name == QLatin1String("StartLineDelay"))
        return startLineDelay;
    if (name == QLatin1String("LineEndsDelay"))
        return lineEndsDelay;
    if (name == QLatin1String("ShapeEndDelay"))
        return shapeEndDelay;
    if (name == QLatin1String("MinJumpDelay"))
        return minJumpDelay;
    if (name == QLatin1String("ChangeCornerDelay"))
        return openBehind;
    // An unset range is 0 to 0, so any value clamped against it becomes 0.
    return MkRange();
}
