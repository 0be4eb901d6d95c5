#ifndef MKDRAWENGINELIB_H
#define MKDRAWENGINELIB_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"

#include <QColor>
#include <QStringList>

// The library's own class; it holds nothing.
class MKDRAWENGINELIB_EXPORT MkDrawEngineLib
{
public:
    MkDrawEngineLib();
    MkDrawEngineLib(const MkDrawEngineLib &) = default;
    MkDrawEngineLib(MkDrawEngineLib &&) = default;
    MkDrawEngineLib &operator=(const MkDrawEngineLib &) = default;
    MkDrawEngineLib &operator=(MkDrawEngineLib &&) = default;
};

// Name of a shape type ("Rect" ... "None"), "unknown" for other values; the
// key under which item factories are registered.
MKDRAWENGINELIB_EXPORT const char *ShapeType2String(ShapeType type);
// The name as the interface shows it, in its language ("Rect" reads 矩形 in
// Chinese); a name of no shape type comes back as it is.
MKDRAWENGINELIB_EXPORT QString ShapeTypeDisplayName(const QString &name);
MKDRAWENGINELIB_EXPORT QString ShapeTypeDisplayName(ShapeType type);

// The 16 pen colour names, pen id 1 first.
MKDRAWENGINELIB_EXPORT const QStringList &MkPenColorTable();

// The colour of a pen id; ids below 1 take the first entry, ids above 16 the
// last one.
MKDRAWENGINELIB_EXPORT QColor MkPenColor(int penId);

#endif // MKDRAWENGINELIB_H
