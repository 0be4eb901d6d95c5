/*
 * Implements comparison, binary streaming and clamping for the galvo record. The stream writes
 * fields in declaration order and the reader mirrors that order. checkGalvoParam bounds the two
 * sizes and the eight paired galvo float values against one snapshot of the galvo range. The swap,
 * reverse and correction flags are left as they are.
 */
#include "MkGalvoParam.h"

#include "MkParamRangeManager.h"

#include <QDataStream>

// Floats are compared exactly, so any difference, however small, makes the records unequal.
bool MkGalvoParam::operator==(const MkGalvoParam &other) const
{
    return workSize == other.workSize
        && fieldSize == other.fieldSize
        && xySwap == other.xySwap
        && xReverse == other.xReverse
        && yReverse == other.yReverse
        && galvoDistor0 == other.galvoDistor0
        && galvoDistor1 == other.galvoDistor1
        && galvoHorver0 == other.galvoHorver0
        && galvoHorver1 == other.galvoHorver1
        && galvoTrapeDistor0 == other.galvoTrapeDistor0
        && galvoTrapeDistor1 == other.galvoTrapeDistor1
        && galvoScale0 == other.galvoScale0
        && galvoScale1 == other.galvoScale1
        && correctionEnabled == other.correctionEnabled;
}

QDataStream &operator<<(QDataStream &stream, const MkGalvoParam &param)
{
    // This order is the layout of saved records; a new field must go into both operators at the
    // same place. Float width follows the stream's floating-point precision setting.
    stream << param.workSize << param.fieldSize
           << param.xySwap << param.xReverse << param.yReverse
           << param.galvoDistor0 << param.galvoDistor1
           << param.galvoHorver0 << param.galvoHorver1
           << param.galvoTrapeDistor0 << param.galvoTrapeDistor1
           << param.galvoScale0 << param.galvoScale1
           << param.correctionEnabled;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkGalvoParam &param)
{
    // Unlike the fly record's reader, this one touches no shared state; it only fills the fields.
    stream >> param.workSize >> param.fieldSize
           >> param.xySwap >> param.xReverse >> param.yReverse
           >> param.galvoDistor0 >> param.galvoDistor1
           >> param.galvoHorver0 >> param.galvoHorver1
           >> param.galvoTrapeDistor0 >> param.galvoTrapeDistor1
           >> param.galvoScale0 >> param.galvoScale1
           >> param.correctionEnabled;
    return stream;
}

void checkGalvoParam(MkGalvoParam &param)
{
    // Copied once, so every clamp below uses the same range.
    const MkGalvoParamRange range = MkParamRangeManager::getInstance()->getGalvoRange();
    clampToRange(param.workSize, range.getWorkSize());
    clampToRange(param.fieldSize, range.getFieldSize());
    clampToRange(param.galvoDistor0, range.getGalvoDistor0());
    clampToRange(param.galvoDistor1, range.getGalvoDistor1());
    clampToRange(param.galvoHorver0, range.getGalvoHorver0());
    clampToRange(param.galvoHorver1, range.getGalvoHorver1());
    clampToRange(param.galvoTrapeDistor0, range.getGalvoTrapeDistor0());
    clampToRange(param.galvoTrapeDistor1, range.getGalvoTrapeDistor1());
    clampToRange(param.galvoScale0, range.getGalvoScale0());
    clampToRange(param.galvoScale1, range.getGalvoScale1());
}
