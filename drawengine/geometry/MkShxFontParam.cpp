/*
 * Compares, writes and reads the SHX font pair of a text. Reading a record also loads the parser
 * from the two file names and sets its height. Equality looks only at the names and the height,
 * never at the parser.
 */
#include "MkShxFontParam.h"

bool MkShxFontParam::operator==(const MkShxFontParam &other) const
{
    return zhName == other.zhName && enName == other.enName && height == other.height;
}

QDataStream &operator<<(QDataStream &stream, const MkShxFontParam &param)
{
    stream << param.zhName << param.enName << param.height;
    return stream;
}

QDataStream &operator>>(QDataStream &stream, MkShxFontParam &param)
{
    stream >> param.zhName >> param.enName >> param.height;
    // The names reach the parser as local 8-bit bytes, regular font first and big font second.
    const QByteArray regular = param.enName.toLocal8Bit();
    const QByteArray big = param.zhName.toLocal8Bit();
    param.parser.init(regular.constData(), big.constData());
    param.parser.setTextHeight(param.height);
    return stream;
}
