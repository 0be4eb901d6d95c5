#ifndef MKSHXPARSER_H
#define MKSHXPARSER_H

#include "MkDrawEngineLibGlobal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class MkAbstractGlyphCallback;

// Kind of a loaded SHX file.
enum SHX_TYPE : int32_t {
    SHX_SHAPES = 0,        // shapes file with a font header (shape 0)
    SHX_UNIFONT = 1,       // 16-bit character codes
    SHX_BIGFONT = 2,       // double-byte codes after escape bytes
    SHX_SHAPES_NOHEAD = 3, // shapes file without shape 0
    SHX_NONE = 4           // nothing loaded
};

// One compiled SHX font held in memory. Interprets the shape codes of its
// glyphs into pen strokes handed to a MkAbstractGlyphCallback.
//
// The file is outside input: every read is bounds-checked, and a file whose
// header, index or records run past its end is refused at load.
class MKDRAWENGINELIB_EXPORT MkShxParser
{
    friend class MkRegBigFontShxParser;

public:
    MkShxParser();
    explicit MkShxParser(const char *fileName);
    ~MkShxParser();

    // Loads a font file whole. False when the file is missing, unreadable,
    // damaged or of an unknown kind (see getErrorString).
    bool init(const char *fileName);
    // The same for a file already in memory (the data is copied).
    bool initFromMemory(const unsigned char *data, size_t size, const char *fileName);
    void cleanup();

    SHX_TYPE GetType() const;
    // True when the font has a glyph for the character code.
    bool hasGlyph(int code) const;
    // True when the last load refused a damaged file.
    bool isDamaged() const;
    const std::string &getErrorString() const;

    // Draws a zero-terminated text from pen position (x, y); cb may be null
    // to measure only. Returns the advance of the pen in x.
    double drawText(MkAbstractGlyphCallback *cb, const char *text, double x, double y);
    double drawText(MkAbstractGlyphCallback *cb, const wchar_t *text, double x, double y);
    double getTextExtent(const char *text);
    double getTextExtent(const wchar_t *text);

    double getTextHeight() const;
    void setTextHeight(double h);

    // Walks the glyphs of the file one by one in file order.
    void resetNextGlyph();
    bool showNextGlyph(MkAbstractGlyphCallback *cb, double x, double y);

    static std::wstring localToWide(const std::string &text);
    static std::string wideToLocal(const std::wstring &text);

private:
    struct Glyph
    {
        uint16_t code;
        size_t offset; // start of the definition (its name) in the buffer
        size_t length; // definition length, within the buffer
    };

    MkShxParser(const MkShxParser &) = delete;
    MkShxParser &operator=(const MkShxParser &) = delete;

    bool load();
    bool refuse(const std::string &error);
    bool initShapes();
    bool initBigfont();
    bool initUnifont();

    void parseGlyph(MkAbstractGlyphCallback *cb, int code);
    void parseGlyphAt(MkAbstractGlyphCallback *cb, size_t glyphIndex);
    void parseDefBytes(MkAbstractGlyphCallback *cb, const unsigned char *bytes, int count);
    void parseOneCode(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count);
    // The first glyph of the code, or glyphs.size() when there is none.
    size_t findGlyph(int code) const;
    void indexGlyphs();
    static bool readVector(const unsigned char *&cursor, int &count, int &dx, int &dy);
    bool caseCode8(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count);
    bool caseCodeC(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count);
    void parseLenDirByte(MkAbstractGlyphCallback *cb, unsigned char b);
    bool isEscapeChar(unsigned char b) const;
    void drawLine(MkAbstractGlyphCallback *cb) const;

    // text height / font height, the scale each text starts with.
    double baseScale() const;
    void beginText(MkAbstractGlyphCallback *cb, double x, double y);

    static void drawArc(MkAbstractGlyphCallback *cb, double cx, double cy, double r,
                        double start, double sweep);
    static bool bulgeCentre(double x0, double y0, double x1, double y1, double h,
                            double &cx, double &cy, double &r);

    double textHeight = 0.0;
    uint32_t belowHeight = 0;
    uint32_t fontHeight = 0;
    double scale = 0.0;
    SHX_TYPE type = SHX_NONE;
    std::vector<std::pair<unsigned char, unsigned char>> escapes;
    bool penDown = false;
    double penX = 0.0;
    double penY = 0.0;
    std::vector<double> stack;
    std::vector<unsigned char> buffer;
    size_t indexStart = 0;
    int32_t glyphCount = 0;
    std::string fileName;

    // Glyph-by-glyph walk.
    size_t walkCursor = 0;
    int32_t walkCounter = 0;

    std::vector<Glyph> glyphs;
    std::unordered_map<int, size_t> glyphByCode;
    std::string errorString;
    bool damaged = false;
    int depth = 0;
    long budget = 0;
};

#endif // MKSHXPARSER_H
