#ifndef MKSHAPETYPES_H
#define MKSHAPETYPES_H

#include "MkDrawEngineLibGlobal.h"

#include <QDataStream>
#include <QMetaType>

// The kind of a drawable; its name is the key of the item-factory registry.
// Scoped: X11 and Qt headers define None, Rect and friends elsewhere.
enum class ShapeType : quint8 {
    Rect = 0,
    Line = 1,
    Ellipse = 2,
    Point = 3,
    Polygon = 4,
    Text = 5,
    QRCode = 6,
    BarCode = 7,
    Pixmap = 8,
    TDOT = 9,
    VecGraph = 10,
    None = 11
};

// How a shape is hatched; stored as its plain integer.
enum class FillType : int {
    Line = 0,   // parallel hatch lines, serpentine
    ULine = 1,  // hatch lines joined along the outline into runs
    None = 2    // no hatch
};

// Which font a text is drawn with.
enum class FontType : quint8 {
    singleLine = 0,  // SHX stroke font
    doubleLine = 1,  // TrueType outline
    None = 2         // nothing drawn
};

MKDRAWENGINELIB_EXPORT QDataStream &operator<<(QDataStream &stream, FillType type);
MKDRAWENGINELIB_EXPORT QDataStream &operator>>(QDataStream &stream, FillType &type);

Q_DECLARE_METATYPE(FillType)
Q_DECLARE_METATYPE(FontType)

#endif // MKSHAPETYPES_H
