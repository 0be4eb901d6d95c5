/*
 * Holds fifteen MkRange values for the laser settings, each behind a getter that returns a copy
 * and a setter that replaces it, with no checks of their own. checkLaserParam copies the whole
 * group from MkParamRangeManager and tests MkLaserParam's fields against these ranges.
 */
#ifndef MKLASERPARAMRANGE_H
#define MKLASERPARAMRANGE_H

#include "MkRange.h"

// Ranges of the laser source parameters, group "laser" of Range.xml.
class MkLaserParamRange
{
public:
    MkRange getPulseWidth() const { return pulseWidth; }
    void setPulseWidth(const MkRange &range) { pulseWidth = range; }
    // checkLaserParam resets a frequency outside this range to its minimum, while the other ranges
    // go to clampToRange.
    MkRange getPulseFreq() const { return pulseFreq; }
    void setPulseFreq(const MkRange &range) { pulseFreq = range; }
    MkRange getFirstStartPower() const { return firstStartPower; }
    void setFirstStartPower(const MkRange &range) { firstStartPower = range; }
    MkRange getFspIncrement() const { return fspIncrement; }
    void setFspIncrement(const MkRange &range) { fspIncrement = range; }
    // Open and close times come as one pair per laser type; checkLaserParam lists them as CO2,
    // YAG, fiber, MOPA, UV to match MkLaserParam's type indices 0 to 4.
    MkRange getOpenTimeCO2() const { return openTimeCO2; }
    void setOpenTimeCO2(const MkRange &range) { openTimeCO2 = range; }
    MkRange getCloseTimeCO2() const { return closeTimeCO2; }
    void setCloseTimeCO2(const MkRange &range) { closeTimeCO2 = range; }
    MkRange getOpenTimeYag() const { return openTimeYag; }
    void setOpenTimeYag(const MkRange &range) { openTimeYag = range; }
    MkRange getCloseTimeYag() const { return closeTimeYag; }
    void setCloseTimeYag(const MkRange &range) { closeTimeYag = range; }
    MkRange getOpenTimeFiber() const { return openTimeFiber; }
    void setOpenTimeFiber(const MkRange &range) { openTimeFiber = range; }
    MkRange getCloseTimeFiber() const { return closeTimeFiber; }
    void setCloseTimeFiber(const MkRange &range) { closeTimeFiber = range; }
    MkRange getOpenTimeMOPA() const { return openTimeMOPA; }
    void setOpenTimeMOPA(const MkRange &range) { openTimeMOPA = range; }
    MkRange getCloseTimeMOPA() const { return closeTimeMOPA; }
    void setCloseTimeMOPA(const MkRange &range) { closeTimeMOPA = range; }
    MkRange getOpenTimeUV() const { return openTimeUV; }
    void setOpenTimeUV(const MkRange &range) { openTimeUV = range; }
    MkRange getCloseTimeUV() const { return closeTimeUV; }
    void setCloseTimeUV(const MkRange &range) { closeTimeUV = range; }
    MkRange getEndPulseWidth() const { return endPulseWidth; }
    void setEndPulseWidth(const MkRange &range) { endPulseWidth = range; }
private:
    // No range is kept for laserType, beepTime or triggerEdge, so those fields go unchecked.
    MkRange pulseWidth;
    MkRange pulseFreq;
    MkRange firstStartPower;
    MkRange fspIncrement;
    MkRange openTimeCO2;
    MkRange closeTimeCO2;
    MkRange openTimeYag;
    MkRange closeTimeYag;
    MkRange openTimeFiber;
    MkRange closeTimeFiber;
    MkRange openTimeMOPA;
    MkRange closeTimeMOPA;
    MkRange openTimeUV;
    MkRange closeTimeUV;
    MkRange endPulseWidth;
};

#endif // MKLASERPARAMRANGE_H
