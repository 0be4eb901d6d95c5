/*
 * Implements index-checked access to the per-laser-type arrays, equality, binary streaming and a
 * correction pass over MkLaserParam against the laser ranges held by MkParamRangeManager. The
 * stream operators write and read the fields in one fixed order, with the per-type entries placed
 * between scalar fields, so the two must change together. checkLaserParam copies the range group
 * once and corrects param in place.
 */
#include "MkLaserParam.h"

#include "MkLogging.h"
#include "MkParamRangeManager.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkLaserParam)

namespace {
// Valid indices are 0 to laserTypeCount - 1; every per-type accessor goes through this, so an
// out-of-range type never touches the arrays.
bool isLaserType(int type)
{
    return type >= 0 && type < MkLaserParam::laserTypeCount;
}
} // namespace

int MkLaserParam::getOpenTime(int type) const
{
    return isLaserType(type) ? openTime[type] : 0;
}

void MkLaserParam::setOpenTime(int type, int value)
{
    if (isLaserType(type))
        openTime[type] = value;
}

int MkLaserParam::getCloseTime(int type) const
{
    return isLaserType(type) ? closeTime[type] : 0;
}

void MkLaserParam::setCloseTime(int type, int value)
{
    if (isLaserType(type))
        closeTime[type] = value;
}

bool MkLaserParam::isLeakyDispose(int type) const
{
    return isLaserType(type) && leakyDispose[type];
}

void MkLaserParam::setLeakyDispose(int type, bool value)
{
    if (isLaserType(type))
        leakyDispose[type] = value;
}

// The trigger edge takes no part in the comparison.
bool MkLaserParam::operator==(const MkLaserParam &other) const
{
    // All five types are compared, whatever laserType currently selects.
    for (int type = 0; type < laserTypeCount; ++type) {
        if (leakyDispose[type] != other.leakyDispose[type]
            || openTime[type] != other.openTime[type]
            || closeTime[type] != other.closeTime[type])
            return false;
    }
    return laserType == other.laserType
        && preionization == other.preionization
        && pulseWidth == other.pulseWidth
        && pulseFreq == other.pulseFreq
        && firstPulseSuppression == other.firstPulseSuppression
        && firstStartPower == other.firstStartPower
        && fspIncrement == other.fspIncrement
        && reversePulseWidth == other.reversePulseWidth
        && pwmSignal == other.pwmSignal
        && reversePulseWidth2 == other.reversePulseWidth2
        && outputHighLevel == other.outputHighLevel
        && endPulseWidth == other.endPulseWidth
        && beepEnabled == other.beepEnabled
        && beepTime == other.beepTime;
}

QDataStream &operator<<(QDataStream &stream, const MkLaserParam &param)
{
    // This order is the stored layout: triggerEdge comes last and the per-type entries sit between
    // other fields, so a field added anywhere but the end shifts everything read after it.
    // operator>> must keep exactly this sequence.
    stream << param.laserType << param.preionization << param.pulseWidth << param.pulseFreq
           << param.firstPulseSuppression << param.firstStartPower << param.fspIncrement
           << param.openTime[0] << param.closeTime[0] << param.leakyDispose[0]
           << param.reversePulseWidth << param.pwmSignal
           << param.openTime[1] << param.closeTime[1] << param.leakyDispose[1]
           << param.openTime[2] << param.closeTime[2] << param.leakyDispose[2]
           << param.openTime[3] << param.closeTime[3] << param.leakyDispose[3]
           << param.reversePulseWidth2
           << param.openTime[4] << param.closeTime[4] << param.leakyDispose[4]
           << param.outputHighLevel << param.endPulseWidth
           << param.beepEnabled << param.beepTime << param.triggerEdge;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkLaserParam &param)
{
    // Values go straight into the fields with no range check; checkLaserParam is the pass that
    // corrects them.
    stream >> param.laserType >> param.preionization >> param.pulseWidth >> param.pulseFreq
           >> param.firstPulseSuppression >> param.firstStartPower >> param.fspIncrement
           >> param.openTime[0] >> param.closeTime[0] >> param.leakyDispose[0]
           >> param.reversePulseWidth >> param.pwmSignal
           >> param.openTime[1] >> param.closeTime[1] >> param.leakyDispose[1]
           >> param.openTime[2] >> param.closeTime[2] >> param.leakyDispose[2]
           >> param.openTime[3] >> param.closeTime[3] >> param.leakyDispose[3]
           >> param.reversePulseWidth2
           >> param.openTime[4] >> param.closeTime[4] >> param.leakyDispose[4]
           >> param.outputHighLevel >> param.endPulseWidth
           >> param.beepEnabled >> param.beepTime >> param.triggerEdge;
    return stream;
}

void checkLaserParam(MkLaserParam &param)
{
    // One copy of the ranges serves every check below, so all fields are tested against the same
    // snapshot.
    const MkLaserParamRange range = MkParamRangeManager::getInstance()->getLaserRange();
    clampToRange(param.pulseWidth, range.getPulseWidth());

    const MkRange pulseFreq = range.getPulseFreq();
    // An out-of-range frequency is not handed to clampToRange but reset to the minimum and logged:
    // with a range of 20 to 200, both 5 and 250 become 20.
    if (pulseFreq.getMin() > param.pulseFreq || param.pulseFreq > pulseFreq.getMax()) {
        param.pulseFreq = pulseFreq.getMin();
        qCWarning(lcMk) << "check laser param wrong";
    }

    clampToRange(param.firstStartPower, range.getFirstStartPower());
    clampToRange(param.fspIncrement, range.getFspIncrement());
    // These arrays must stay in laser-type order (CO2, YAG, fiber, MOPA, UV) so that index type
    // picks the matching range for openTime and closeTime.
    const MkRange openTimes[MkLaserParam::laserTypeCount] = {
        range.getOpenTimeCO2(), range.getOpenTimeYag(), range.getOpenTimeFiber(),
        range.getOpenTimeMOPA(), range.getOpenTimeUV()};
    const MkRange closeTimes[MkLaserParam::laserTypeCount] = {
        range.getCloseTimeCO2(), range.getCloseTimeYag(), range.getCloseTimeFiber(),
        range.getCloseTimeMOPA(), range.getCloseTimeUV()};
    for (int type = 0; type < MkLaserParam::laserTypeCount; ++type) {
        clampToRange(param.openTime[type], openTimes[type]);
        clampToRange(param.closeTime[type], closeTimes[type]);
    }
    // laserType, beepTime, triggerEdge and all boolean fields are left as they are.
    clampToRange(param.endPulseWidth, range.getEndPulseWidth());
}
