#ifndef MKROUNDINGPARAM_H
#define MKROUNDINGPARAM_H

#include "MkDrawEngineLibGlobal.h"

#include <QDataStream>
#include <QMetaType>

// Placement of a text on an arc.
struct MKDRAWENGINELIB_EXPORT MkRoundingParam
{
    bool isEnableRounding = false;
    double startAngle = 0.0;   // degrees
    double spanAngle = 90.0;   // degrees
    double diameter = 200.0;   // distance of the characters from the arc centre
    double itemRotate = 0.0;
    int reserved = 0;

    bool operator==(const MkRoundingParam &other) const;
    bool operator!=(const MkRoundingParam &other) const { return !(*this == other); }
};

MKDRAWENGINELIB_EXPORT QDataStream &operator<<(QDataStream &stream, const MkRoundingParam &param);
MKDRAWENGINELIB_EXPORT QDataStream &operator>>(QDataStream &stream, MkRoundingParam &param);

Q_DECLARE_METATYPE(MkRoundingParam)

#endif // MKROUNDINGPARAM_H
