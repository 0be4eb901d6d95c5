#ifndef MKSHXFONTPARAM_H
#define MKSHXFONTPARAM_H

#include "MkDrawEngineLibGlobal.h"
#include "MkRegBigFontShxParser.h"

#include <QDataStream>
#include <QMetaType>
#include <QString>

// The SHX font pair of a text: big font, regular font and text height.
// Reading the record binds the pair to the two files and sets its height;
// copying copies the binding.
struct MKDRAWENGINELIB_EXPORT MkShxFontParam
{
    QString zhName;     // big font file (double-byte characters)
    QString enName;     // regular font file
    double height = 100.0;
    MkRegBigFontShxParser parser;

    bool operator==(const MkShxFontParam &other) const;
    bool operator!=(const MkShxFontParam &other) const { return !(*this == other); }
};

MKDRAWENGINELIB_EXPORT QDataStream &operator<<(QDataStream &stream, const MkShxFontParam &param);
MKDRAWENGINELIB_EXPORT QDataStream &operator>>(QDataStream &stream, MkShxFontParam &param);

Q_DECLARE_METATYPE(MkShxFontParam)

#endif // MKSHXFONTPARAM_H
