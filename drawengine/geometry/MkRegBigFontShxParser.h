#ifndef MKREGBIGFONTSHXPARSER_H
#define MKREGBIGFONTSHXPARSER_H

#include "MkDrawEngineLibGlobal.h"

#include <QVector>

class MkAbstractGlyphCallback;
class MkShxParser;

// A regular and a big SHX font drawing one GBK byte string together: ASCII
// bytes with the regular font, double-byte characters with the big font, on
// one pen line. Without a big font the regular font draws alone, character
// by character: a unifont every character it holds, by its Unicode code, a
// shapes font by its GBK code. The parsers belong to MkShxFontManager.
// Without a regular font the pair draws nothing and measures 0.
class MKDRAWENGINELIB_EXPORT MkRegBigFontShxParser
{
public:
    MkRegBigFontShxParser();
    MkRegBigFontShxParser(const char *regular, const char *big);
    ~MkRegBigFontShxParser();

    // Binds the pair when a regular font is named; an empty or null big
    // name binds the regular font alone. Without a regular name the binding
    // stays as it was.
    void init(const char *regular, const char *big);
    void cleanup() const;

    // Scales the fonts so that a regular "W" and a big font's double-byte
    // character are each h wide.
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
    // Characters of the last text drawn or measured that no bound font
    // holds; they were skipped (a space the font lacks only moves the pen).
    int skippedCharacters() const;

    MkShxParser *regularParser() const;
    MkShxParser *bigParser() const;

private:
    double drawAlone(MkAbstractGlyphCallback *cb, const QVector<uint> &characters, double x, double y,
                     double spacing);

    MkShxParser *regular = nullptr;
    MkShxParser *big = nullptr;
    int skipped = 0;
};

#endif // MKREGBIGFONTSHXPARSER_H
