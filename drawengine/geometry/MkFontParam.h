/*
 * Declares the text font parameters with their equality and QDataStream operators, and registers
 * the type with the meta-type system so a QVariant can carry it.
 */
#ifndef MKFONTPARAM_H
#define MKFONTPARAM_H

#include "MkDrawEngineLibGlobal.h"
#include "MkShapeTypes.h"
#include "MkShxFontParam.h"

#include <QDataStream>
#include <QFont>
#include <QMetaType>

// The font of a text shape. Spacings are in millimetres.
struct MKDRAWENGINELIB_EXPORT MkFontParam
{
    FontType type = FontType::doubleLine;
    double wordSpac = 0.0;   // letter spacing
    double rowSpac = 0.0;    // line spacing
    QFont font;
    // The SHX settings take part in equality and streaming as one member.
    MkShxFontParam shxFont;

    bool operator==(const MkFontParam &other) const;
    bool operator!=(const MkFontParam &other) const { return !(*this == other); }
};

// Fields are written and read in declaration order, with the type as qint32.
MKDRAWENGINELIB_EXPORT QDataStream &operator<<(QDataStream &stream, const MkFontParam &param);
MKDRAWENGINELIB_EXPORT QDataStream &operator>>(QDataStream &stream, MkFontParam &param);

Q_DECLARE_METATYPE(MkFontParam)

#endif // MKFONTPARAM_H
