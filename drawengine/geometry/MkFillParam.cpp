/*
 * Equality and stream serialisation for hatch parameters; the read order must match the write
 * order, field for field.
 */
#include "MkFillParam.h"

#include <QtGlobal>

bool MkFillParam::operator==(const MkFillParam &other) const
{
    // qFuzzyCompare counts zero as equal only to exact zero, so an angle of 0 differs from 1e-20.
    return fillType == other.fillType
            && qFuzzyCompare(spac, other.spac)
            && qFuzzyCompare(angle, other.angle)
            && isEnableBorder == other.isEnableBorder;
}

QDataStream &operator<<(QDataStream &stream, const MkFillParam &param)
{
    // The type goes out as a 32-bit integer whatever the size of int.
    stream << qint32(param.fillType) << param.spac << param.angle << param.isEnableBorder;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkFillParam &param)
{
    qint32 fillType = 0;
    stream >> fillType >> param.spac >> param.angle >> param.isEnableBorder;
    param.fillType = fillType;
    return stream;
}
