/*
 * Streams the red-light pointer record and checks it against the red ranges held by the range
 * manager. Both stream operators use the same field order: flag, speed, offset, open delay, scale
 * X, scale Y. The settings manager's load runs checkRedParam after it has taken in the records.
 */
#include "MkRedParam.h"

#include "MkLogging.h"
#include "MkParamRangeManager.h"

#include <QDataStream>

MK_LOGGING_CATEGORY(MkRedParam)

QDataStream &operator<<(QDataStream &stream, const MkRedParam &param)
{
    stream << param.redFlag << param.redSpeed << param.redOffset << param.redOpenDelay
           << param.redScaleX << param.redScaleY;
    return stream;
}

// Reads in exactly the write order, so changing either operator alone shifts every later field of
// the stream.
QDataStream &operator>>(QDataStream &stream, MkRedParam &param)
{
    stream >> param.redFlag >> param.redSpeed >> param.redOffset >> param.redOpenDelay
           >> param.redScaleX >> param.redScaleY;
    return stream;
}

void checkRedParam(MkRedParam &param)
{
    const MkRedParamRange range = MkParamRangeManager::getInstance()->getRedRange();
    clampToRange(param.redSpeed, range.getRedSpeed());

    // Speed, offset and scales go through clampToRange, but the integer open delay is compared
    // with the float bounds directly; out of range, it is reset to the minimum rather than the
    // nearer bound, so a stored 700 against 10..500 becomes the minimum, not 500, and a warning is
    // logged.
    const MkRange openDelay = range.getRedOpenDelay();
    const float delay = static_cast<float>(param.redOpenDelay);
    if (openDelay.getMin() > delay || delay > openDelay.getMax()) {
        param.redOpenDelay = truncatedToInt(openDelay.getMin());
        qCWarning(lcMk) << "check red param wrong";
    }

    clampToRange(param.redOffset.rx(), range.getRedOffset_x());
    clampToRange(param.redOffset.ry(), range.getRedOffset_y());
    clampToRange(param.redScaleX, range.getRedScaleX());
    clampToRange(param.redScaleY, range.getRedScaleY());
}
