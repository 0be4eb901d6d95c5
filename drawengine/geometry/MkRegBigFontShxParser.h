#ifndef MKREGBIGFONTSHXPARSER_H
#define MKREGBIGFONTSHXPARSER_H

#include "MkDrawEngineLibGlobal.h"

class MkAbstractGlyphCallback;
class MkShxParser;

// A regular and a big SHX font drawing one GBK byte string together: ASCII
// bytes with the regular font, double-byte characters with the big font, on
// one pen line. The parsers belong to MkShxFontManager. Unbound, the pair
// draws nothing and measures 0.
class MKDRAWENGINELIB_EXPORT MkRegBigFontShxParser
{
public:
    MkRegBigFontShxParser();
    MkRegBigFontShxParser(const char *regular, const char *big);
    ~MkRegBigFontShxParser();

    // Binds the pair when both names are given; otherwise keeps the binding.
    void init(const char *regular, const char *big);
    void cleanup() const;

    // Scales both fonts so that a regular "W" and a double-byte character
    // are each h wide.
    void setTextHeight(double h);
    double getTextHeight() const;
    double getDescendHeight() const;

    double getTextExtent(const char *text);
    double getTextExtent(const wchar_t *text);
    // Draws from (x, y); with a callback each character ends with next()
    // and adds spacing. Returns the advance in x.
    double drawText(MkAbstractGlyphCallback *cb, const char *text, double x, double y,
                    double spacing);
    double drawText(MkAbstractGlyphCallback *cb, const wchar_t *text, double x, double y,
                    double spacing);

    MkShxParser *regularParser() const;
    MkShxParser *bigParser() const;

private:
    MkShxParser *regular = nullptr;
    MkShxParser *big = nullptr;
};

#endif // MKREGBIGFONTSHXPARSER_H
