#ifndef MKFONTFAMILIES_H
#define MKFONTFAMILIES_H

#include "MkDrawEngineLibGlobal.h"

#include <QString>

// Whether Qt draws a TrueType family as itself: a family of the font
// database (the machine's fonts and those the program registered), one the
// program substitutes on purpose (QFont::insertSubstitution), or the
// machine's own default. Any other family Qt would draw in some other font
// without a word. The answer holds until the font database changes.
class MKDRAWENGINELIB_EXPORT MkFontFamilies
{
public:
    static bool isInstalled(const QString &family);

private:
    MkFontFamilies() = delete;
};

#endif // MKFONTFAMILIES_H
