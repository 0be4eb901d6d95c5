/*
 * Compares and streams a system parameter set. Equality and both stream operators cover the same
 * three fields, in the same order.
 */
#include "MkSystemParam.h"

#include <QDataStream>

bool MkSystemParam::operator==(const MkSystemParam &other) const
{
    return language == other.language
        && askSaveOnClose == other.askSaveOnClose
        && BatteryVisible == other.BatteryVisible;
}

QDataStream &operator<<(QDataStream &stream, const MkSystemParam &param)
{
    return stream << param.language << param.askSaveOnClose << param.BatteryVisible;
}

QDataStream &operator>>(QDataStream &stream, MkSystemParam &param)
{
    // Must read the fields in exactly the order operator<< writes them.
    return stream >> param.language >> param.askSaveOnClose >> param.BatteryVisible;
}
