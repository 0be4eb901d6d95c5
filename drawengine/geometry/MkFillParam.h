#ifndef MKFILLPARAM_H
#define MKFILLPARAM_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QDataStream>
#include <QMetaType>

// Hatch parameters of a shape.
struct MKDRAWENGINELIB_EXPORT MkFillParam
{
    int fillType = int(FillType::None);
    double spac = 2.0;         // line spacing, millimetres
    double angle = 0.0;        // degrees
    bool isEnableBorder = true; // the outline is marked as well as the hatch

    // Doubles compare by the relative fuzzy compare (about twelve digits).
    bool operator==(const MkFillParam &other) const;
    bool operator!=(const MkFillParam &other) const { return !(*this == other); }
};

MKDRAWENGINELIB_EXPORT QDataStream &operator<<(QDataStream &stream, const MkFillParam &param);
MKDRAWENGINELIB_EXPORT QDataStream &operator>>(QDataStream &stream, MkFillParam &param);

Q_DECLARE_METATYPE(MkFillParam)

#endif // MKFILLPARAM_H
