/*
 * Compares and serialises the arc placement of a text, field by field, in one fixed order that
 * writing and reading share.
 */
#include "MkRoundingParam.h"

bool MkRoundingParam::operator==(const MkRoundingParam &other) const
{
    // Angles and diameter are compared exactly, without tolerance.
    return isEnableRounding == other.isEnableRounding
            && startAngle == other.startAngle
            && spanAngle == other.spanAngle
            && diameter == other.diameter
            && itemRotate == other.itemRotate
            && reserved == other.reserved;
}

QDataStream &operator<<(QDataStream &stream, const MkRoundingParam &param)
{
    // reserved goes out as qint32 so its size in the stream does not depend on the platform's int.
    stream << param.isEnableRounding << param.startAngle << param.spanAngle
           << param.diameter << param.itemRotate << qint32(param.reserved);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkRoundingParam &param)
{
    qint32 reserved = 0;
    stream >> param.isEnableRounding >> param.startAngle >> param.spanAngle
           >> param.diameter >> param.itemRotate >> reserved;
    param.reserved = reserved;
    return stream;
}
