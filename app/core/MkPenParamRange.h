/*
 * Holds the seventeen limits that pen values are checked against, one MkRange per pen value except
 * the ChangeCornerDelay flag. Getters hand out copies, and setters replace a whole range at once.
 */
#ifndef MKPENPARAMRANGE_H
#define MKPENPARAMRANGE_H

#include "MkRange.h"

#include <QString>

// Ranges of the pen parameters, group "pen" of Range.xml.
class MkPenParamRange
{
public:
    // Starts every range at 0 to 0 except RunSpeed, whose minimum is 200 while its maximum stays 0
    // until a setter replaces it.
    MkPenParamRange();

    // Getters return copies, so changing a returned range has no effect on this set.
    MkRange getLaserPower() const { return laserPower; }
    // Setters store the range as given, without checking min against max.
    void setLaserPower(const MkRange &range) { laserPower = range; }
    MkRange getPulseWidth() const { return pulseWidth; }
    void setPulseWidth(const MkRange &range) { pulseWidth = range; }
    MkRange getRunSpeed() const { return runSpeed; }
    void setRunSpeed(const MkRange &range) { runSpeed = range; }
    MkRange getLaserFrequency() const { return laserFrequency; }
    void setLaserFrequency(const MkRange &range) { laserFrequency = range; }
    MkRange getOpenDelay() const { return openDelay; }
    void setOpenDelay(const MkRange &range) { openDelay = range; }
    MkRange getShutDelay() const { return shutDelay; }
    void setShutDelay(const MkRange &range) { shutDelay = range; }
    MkRange getEffectWaitTime() const { return effectWaitTime; }
    void setEffectWaitTime(const MkRange &range) { effectWaitTime = range; }
    MkRange getCornerDelay() const { return cornerDelay; }
    void setCornerDelay(const MkRange &range) { cornerDelay = range; }
    MkRange getOpenBehind() const { return openBehind; }
    void setOpenBehind(const MkRange &range) { openBehind = range; }
    MkRange getMopaPulse() const { return mopaPulse; }
    void setMopaPulse(const MkRange &range) { mopaPulse = range; }
    MkRange getJumpSpeed() const { return jumpSpeed; }
    void setJumpSpeed(const MkRange &range) { jumpSpeed = range; }
    MkRange getMaxJumpDelay() const { return maxJumpDelay; }
    void setMaxJumpDelay(const MkRange &range) { maxJumpDelay = range; }
    MkRange getFirstJumpDelay() const { return firstJumpDelay; }
    void setFirstJumpDelay(const MkRange &range) { firstJumpDelay = range; }
    MkRange getStartLineDelay() const { return startLineDelay; }
    void setStartLineDelay(const MkRange &range) { startLineDelay = range; }
    MkRange getLineEndsDelay() const { return lineEndsDelay; }
    void setLineEndsDelay(const MkRange &range) { lineEndsDelay = range; }
    MkRange getShapeEndDelay() const { return shapeEndDelay; }
    void setShapeEndDelay(const MkRange &range) { shapeEndDelay = range; }
    MkRange getMinJumpDelay() const { return minJumpDelay; }
    void setMinJumpDelay(const MkRange &range) { minJumpDelay = range; }

    // The range of the pen property of that name; "ChangeCornerDelay" shares
    // the range of OpenBehind, an unknown name gives an unset range.
    MkRange getRange(const QString &name) const;
private:
    // Field names match the pen property names with a lower-case first letter, the same names
    // getRange tests.
    MkRange laserPower;
    MkRange pulseWidth;
    MkRange runSpeed;
    MkRange laserFrequency;
    MkRange openDelay;
    MkRange shutDelay;
    MkRange effectWaitTime;
    // cornerDelay's minimum also decides the initial ChangeCornerDelay flag in initPenParams.
    MkRange cornerDelay;
    MkRange openBehind;
    MkRange mopaPulse;
    MkRange jumpSpeed;
    MkRange maxJumpDelay;
    MkRange firstJumpDelay;
    MkRange startLineDelay;
    MkRange lineEndsDelay;
    MkRange shapeEndDelay;
    // There is no field for ChangeCornerDelay, because that flag has no limits of its own.
    MkRange minJumpDelay;
};

#endif // MKPENPARAMRANGE_H
