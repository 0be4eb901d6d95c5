/*
 * Holds one MkRange per bounded fly parameter, copied in and out by value. Nothing here checks one
 * bound against another. checkFlyParam takes a copy from the range manager and clamps the matching
 * MkFlyParam fields against these ranges.
 */
#ifndef MKFLYPARAMRANGE_H
#define MKFLYPARAMRANGE_H

#include "MkRange.h"

// Ranges of the assembly line, triggers and encoder parameters, group "fly" of Range.xml.
class MkFlyParamRange
{
public:
    // Getters return a copy, so changing the returned range leaves this object unchanged; only the
    // setter stores a new one.
    MkRange getTriggerDelaySpace() const { return triggerDelaySpace; }
    void setTriggerDelaySpace(const MkRange &range) { triggerDelaySpace = range; }
    MkRange getTriggerDelayTime() const { return triggerDelayTime; }
    void setTriggerDelayTime(const MkRange &range) { triggerDelayTime = range; }
    MkRange getTriggerIntervalSpace() const { return triggerIntervalSpace; }
    void setTriggerIntervalSpace(const MkRange &range) { triggerIntervalSpace = range; }
    MkRange getTriggerIntervalTime() const { return triggerIntervalTime; }
    void setTriggerIntervalTime(const MkRange &range) { triggerIntervalTime = range; }
    // The start point is bounded per axis, so x and y may have different limits.
    MkRange getStartPoint_x() const { return startPoint_x; }
    void setStartPoint_x(const MkRange &range) { startPoint_x = range; }
    MkRange getStartPoint_y() const { return startPoint_y; }
    void setStartPoint_y(const MkRange &range) { startPoint_y = range; }
    MkRange getBufferCount() const { return bufferCount; }
    void setBufferCount(const MkRange &range) { bufferCount = range; }
    MkRange getMinInterval() const { return minInterval; }
    void setMinInterval(const MkRange &range) { minInterval = range; }
    MkRange getTriggerDistance() const { return triggerDistance; }
    void setTriggerDistance(const MkRange &range) { triggerDistance = range; }
    MkRange getEncoderDiameter() const { return encoderDiameter; }
    void setEncoderDiameter(const MkRange &range) { encoderDiameter = range; }
    MkRange getEncoderPulse() const { return encoderPulse; }
    void setEncoderPulse(const MkRange &range) { encoderPulse = range; }
    MkRange getPulseLen() const { return pulseLen; }
    void setPulseLen(const MkRange &range) { pulseLen = range; }
    MkRange getEncoderSpeed() const { return encoderSpeed; }
    void setEncoderSpeed(const MkRange &range) { encoderSpeed = range; }
    MkRange getFixedSpeed() const { return fixedSpeed; }
    void setFixedSpeed(const MkRange &range) { fixedSpeed = range; }
    MkRange getRedRunSpeed() const { return redRunSpeed; }
    void setRedRunSpeed(const MkRange &range) { redRunSpeed = range; }
private:
    // Each member starts as a default-built MkRange and keeps it until its setter is called.
    MkRange triggerDelaySpace;
    MkRange triggerDelayTime;
    MkRange triggerIntervalSpace;
    MkRange triggerIntervalTime;
    MkRange startPoint_x;
    MkRange startPoint_y;
    MkRange bufferCount;
    MkRange minInterval;
    MkRange triggerDistance;
    MkRange encoderDiameter;
    MkRange encoderPulse;
    MkRange pulseLen;
    MkRange encoderSpeed;
    MkRange fixedSpeed;
    MkRange redRunSpeed;
};

#endif // MKFLYPARAMRANGE_H
