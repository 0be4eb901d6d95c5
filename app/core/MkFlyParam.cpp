/*
 * Implements the fly parameter record: comparison of every field, a binary QDataStream form, and
 * clamping of the ranged fields to limits held by the range manager. Setting or reading the
 * marking direction also pushes it into the shared MkPointSort singleton, so the sorter follows
 * whichever record was set or loaded last.
 */
#include "MkFlyParam.h"

#include "MkParamRangeManager.h"
#include "MkPointSort.h"

#include <QDataStream>

// Stores the flag before applying it, so the sorter sees the new value.
void MkFlyParam::setRightToLeft(bool value)
{
    rightToLeft = value;
    applyMarkSort();
}

// Const because only the singleton changes, not this record; false maps to LeftToRight, true to
// RightToLeft.
void MkFlyParam::applyMarkSort() const
{
    MkSingletonTemplate<MkPointSort>::getInstance()->setShapeMarkSort(rightToLeft ? RightToLeft : LeftToRight);
}

// Floats are compared exactly, so a value reached by different arithmetic counts as a change.
bool MkFlyParam::operator==(const MkFlyParam &other) const
{
    return rightToLeft == other.rightToLeft
        && triggerDelayEnabled == other.triggerDelayEnabled
        && triggerDelaySpace == other.triggerDelaySpace
        && triggerDelayTime == other.triggerDelayTime
        && minTriggerSpaceEnabled == other.minTriggerSpaceEnabled
        && triggerIntervalSpace == other.triggerIntervalSpace
        && triggerIntervalTime == other.triggerIntervalTime
        && startPointEnabled == other.startPointEnabled
        && startPoint == other.startPoint
        && upTrigger == other.upTrigger
        && bufferCount == other.bufferCount
        && minInterval == other.minInterval
        && fixedLineSpeed == other.fixedLineSpeed
        && encoderReverse == other.encoderReverse
        && encoderDiameter == other.encoderDiameter
        && encoderPulse == other.encoderPulse
        && encoderSpeed == other.encoderSpeed
        && triggerMode == other.triggerMode
        && triggerDistance == other.triggerDistance
        && fixedSpeed == other.fixedSpeed
        && assistFocus == other.assistFocus
        && recycleMark == other.recycleMark
        && recycleTime == other.recycleTime
        && photoelectricDynamic == other.photoelectricDynamic
        && triggerTest == other.triggerTest
        && batteryEnabled == other.batteryEnabled
        && redRunSpeed == other.redRunSpeed
        && redType == other.redType;
}

// This order is the layout of saved records: redRunSpeed goes before batteryEnabled here, unlike
// the field order, and operator>> reads in exactly this order. A field added, moved or removed
// must change both operators together, or every field after it reads shifted. Float width follows
// the stream's floating-point precision setting, which writer and reader must share.
QDataStream &operator<<(QDataStream &stream, const MkFlyParam &param)
{
    stream << param.rightToLeft << param.triggerDelayEnabled
           << param.triggerDelaySpace << param.triggerDelayTime
           << param.minTriggerSpaceEnabled << param.triggerIntervalSpace << param.triggerIntervalTime
           << param.startPointEnabled << param.startPoint
           << param.upTrigger << param.bufferCount << param.minInterval
           << param.fixedLineSpeed << param.encoderReverse
           << param.encoderDiameter << param.encoderPulse << param.encoderSpeed
           << param.triggerMode << param.triggerDistance << param.fixedSpeed
           << param.assistFocus << param.recycleMark << param.recycleTime
           << param.photoelectricDynamic << param.triggerTest
           << param.redRunSpeed << param.batteryEnabled << param.redType;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkFlyParam &param)
{
    stream >> param.rightToLeft >> param.triggerDelayEnabled
           >> param.triggerDelaySpace >> param.triggerDelayTime
           >> param.minTriggerSpaceEnabled >> param.triggerIntervalSpace >> param.triggerIntervalTime
           >> param.startPointEnabled >> param.startPoint
           >> param.upTrigger >> param.bufferCount >> param.minInterval
           >> param.fixedLineSpeed >> param.encoderReverse
           >> param.encoderDiameter >> param.encoderPulse >> param.encoderSpeed
           >> param.triggerMode >> param.triggerDistance >> param.fixedSpeed
           >> param.assistFocus >> param.recycleMark >> param.recycleTime
           >> param.photoelectricDynamic >> param.triggerTest
           >> param.redRunSpeed >> param.batteryEnabled >> param.redType;
    // Runs whether or not the direction changed, so loading a record always resets the shared
    // sorter to it.
    param.applyMarkSort();
    return stream;
}

void checkFlyParam(MkFlyParam &param)
{
    // The range is copied once, so every clamp below uses the same snapshot.
    const MkFlyParamRange range = MkParamRangeManager::getInstance()->getFlyRange();
    // Only the fields listed here are bounded; the flags and the ints triggerMode, assistFocus,
    // recycleTime and redType keep whatever value they hold.
    clampToRange(param.triggerDelaySpace, range.getTriggerDelaySpace());
    clampToRange(param.triggerDelayTime, range.getTriggerDelayTime());
    clampToRange(param.triggerIntervalSpace, range.getTriggerIntervalSpace());
    clampToRange(param.triggerIntervalTime, range.getTriggerIntervalTime());
    // rx() and ry() return references, so each coordinate of the start point is clamped in place
    // against its own axis range.
    clampToRange(param.startPoint.rx(), range.getStartPoint_x());
    clampToRange(param.startPoint.ry(), range.getStartPoint_y());
    clampToRange(param.bufferCount, range.getBufferCount());
    clampToRange(param.minInterval, range.getMinInterval());
    clampToRange(param.encoderDiameter, range.getEncoderDiameter());
    clampToRange(param.encoderPulse, range.getEncoderPulse());
    clampToRange(param.encoderSpeed, range.getEncoderSpeed());
    clampToRange(param.triggerDistance, range.getTriggerDistance());
    clampToRange(param.fixedSpeed, range.getFixedSpeed());
    // redRunSpeed is an int, yet it is clamped with the same MkRange type as the float fields.
    clampToRange(param.redRunSpeed, range.getRedRunSpeed());
}
