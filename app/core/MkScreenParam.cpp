/*
 * Writes and reads the screen record's int and three flags in one fixed order, which both
 * operators must keep.
 */
#include "MkScreenParam.h"

#include <QDataStream>

QDataStream &operator<<(QDataStream &stream, const MkScreenParam &param)
{
    return stream << param.value << param.flag1 << param.flag2 << param.flag3;
}

QDataStream &operator>>(QDataStream &stream, MkScreenParam &param)
{
    return stream >> param.value >> param.flag1 >> param.flag2 >> param.flag3;
}
