/*
 * FillType streams as a qint32, so its stored width is fixed regardless of enum type.
 */
#include "MkShapeTypes.h"

QDataStream &operator<<(QDataStream &stream, FillType type)
{
    return stream << qint32(type);
}

QDataStream &operator>>(QDataStream &stream, FillType &type)
{
    qint32 value = 0;
    stream >> value;
    type = FillType(value);
    return stream;
}
