/*
 * Equality and stream serialisation for text font parameters, written and read in the same field
 * order.
 */
#include "MkFontParam.h"

bool MkFontParam::operator==(const MkFontParam &other) const
{
    // The spacings compare exactly, without the fuzzy tolerance used for fill parameters.
    return type == other.type
            && wordSpac == other.wordSpac
            && rowSpac == other.rowSpac
            && font == other.font
            && shxFont == other.shxFont;
}

QDataStream &operator<<(QDataStream &stream, const MkFontParam &param)
{
    // The type is written as qint32, so its width in the stream is fixed.
    stream << qint32(param.type) << param.wordSpac << param.rowSpac << param.font << param.shxFont;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkFontParam &param)
{
    qint32 type = 0;
    stream >> type >> param.wordSpac >> param.rowSpac >> param.font >> param.shxFont;
    param.type = FontType(type);
    return stream;
}
