/*
 * Reads a whole SHX font file (shapes, bigfont or unifont) into a buffer and lists its glyphs as
 * code, offset and length records, indexed by code. It then replays glyph definitions as pen moves
 * and sends the resulting polylines to a glyph callback. init or initFromMemory reset all state
 * and call load, which picks the font kind from the header word. drawText and getTextExtent turn
 * the text into the encoding that kind expects and pass each code through parseGlyph. A definition
 * is a zero-ended name followed by codes: bytes above 15 are length and direction moves, and 0 to
 * 15 are commands. Pen position, pen state, scale and the code 5 stack are shared by all glyphs of
 * one text, while depth and budget bound subshape calls.
 */
#include "MkShxParser.h"

#include "MkAbstractGlyphCallback.h"
#include "MkTextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <locale>

namespace {

const double kPi = 3.14159265358979323846;

// Subshapes nest at most this deep; a cycle stops here.
const int kMaxSubshapeDepth = 16;
// Codes one top-level glyph may run, subshapes included; stops a subshape
// that calls itself many times from growing exponentially.
const long kCodeBudget = 20000;
// Values the code 5 stack holds at most.
const size_t kMaxStack = 1024;
// Font files are far smaller; anything larger is not read.
const std::streamoff kMaxFileSize = 64 * 1024 * 1024;

// Unit steps for the 16 directions of a length and direction byte, turning counterclockwise from
// +x. Even entries are multiples of 45 degrees and odd entries lie between them, so direction 1
// moves (1, 0.5) per unit of length.
const double kDirections[16][2] = {
    { 1, 0 }, { 1, 0.5 }, { 1, 1 }, { 0.5, 1 }, { 0, 1 }, { -0.5, 1 }, { -1, 1 }, { -1, 0.5 },
    { -1, 0 }, { -1, -0.5 }, { -1, -1 }, { -0.5, -1 }, { 0, -1 }, { 0.5, -1 }, { 1, -1 }, { 1, -0.5 }
};

// The user's environment locale is built once. When the environment names a locale the library
// cannot make, the classic locale is used instead.
const std::locale &userLocale()
{
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (...) {
            return std::locale::classic();
        }
    }();
    return locale;
}

typedef std::codecvt<wchar_t, char, std::mbstate_t> WideCodecvt;

// Text shapes hand us GBK bytes; when the user's locale is not GBK (a UTF-8
// desktop, say) its conversion fails on them, so GBK is tried next.
bool gbkToWide(const std::string &text, std::wstring &out)
{
    // Returns false and leaves out untouched when the strict decode fails.
    QString decoded;
    if (!MkTextEncoding::fromLocal8BitStrict(QByteArray(text.data(), int(text.size())), decoded))
        return false;
    out = decoded.toStdWString();
    return true;
}

} // namespace

MkShxParser::MkShxParser() = default;

MkShxParser::MkShxParser(const char *fileName)
{
    init(fileName);
}

MkShxParser::~MkShxParser() = default;

// Every field is reset before anything else, so a failed open leaves a parser of type SHX_NONE
// that draws nothing. Text height also goes back to 1, so callers set it after init, as the stream
// reader does. On success the whole file is held in buffer and load parses it.
bool MkShxParser::init(const char *name)
{
    textHeight = 1.0;
    scale = 1.0;
    belowHeight = 0;
    fontHeight = 0;
    penDown = true;
    penX = 0.0;
    penY = 0.0;
    indexStart = 0;
    glyphCount = 0;
    type = SHX_NONE;
    escapes.clear();
    stack.clear();
    buffer.clear();
    glyphs.clear();
    glyphByCode.clear();
    fileName.clear();
    errorString.clear();
    damaged = false;
    walkCursor = 0;
    walkCounter = 0;

    if (!name || !*name) {
        errorString = "no font file name";
        return false;
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        errorString = std::string("cannot open font file ") + name;
        return false;
    }
    // The size is found by seeking to the end; tellg gives -1 on failure, which the size < 0 test
    // catches.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) {
        errorString = std::string("cannot read font file ") + name;
        return false;
    }
    if (size > kMaxFileSize) {
        errorString = std::string("font file too large: ") + name;
        return false;
    }
    buffer.resize(static_cast<size_t>(size));
    // A zero-byte file skips the read and reaches load, which refuses it as shorter than its
    // header.
    if (size > 0 && !file.read(reinterpret_cast<char *>(buffer.data()), size)) {
        buffer.clear();
        errorString = std::string("cannot read font file ") + name;
        return false;
    }
    fileName = name;
    return load();
}

bool MkShxParser::initFromMemory(const unsigned char *data, size_t size, const char *name)
{
    // init(nullptr) clears all state and fails with an error string, which is dropped here. A null
    // or empty data block leaves the buffer empty, and load then refuses it.
    init(nullptr);
    errorString.clear();
    if (data && size > 0)
        buffer.assign(data, data + size);
    fileName = name ? name : "";
    return load();
}

// Frees the buffer and glyph tables but keeps fileName, height and pen. It returns at once when
// fileName is empty. Afterwards type is SHX_NONE, so drawing produces nothing until init runs
// again.
void MkShxParser::cleanup()
{
    if (fileName.empty())
        return;
    buffer.clear();
    buffer.shrink_to_fit();
    glyphs.clear();
    glyphByCode.clear();
    escapes.clear();
    glyphCount = 0;
    type = SHX_NONE;
}

// Marks the parser damaged and drops everything loaded so far, so a half-parsed font never draws.
// It always returns false, so the init functions can return its result directly.
bool MkShxParser::refuse(const std::string &error)
{
    errorString = "damaged font file " + fileName + ": " + error;
    damaged = true;
    type = SHX_NONE;
    buffer.clear();
    glyphs.clear();
    glyphByCode.clear();
    escapes.clear();
    glyphCount = 0;
    fontHeight = 0;
    belowHeight = 0;
    return false;
}

bool MkShxParser::load()
{
    // At least 18 bytes are needed so that the 7-byte kind word at offset 11 can be compared.
    if (buffer.size() < 11 + 7)
        return refuse("shorter than its header");

    const char *word = reinterpret_cast<const char *>(buffer.data()) + 11;
    bool loaded = false;
    if (std::memcmp(word, "unifont", 7) == 0)
        loaded = initUnifont();
    else if (std::memcmp(word, "bigfont", 7) == 0)
        loaded = initBigfont();
    else if (std::memcmp(word, "shapes", 6) == 0)
        loaded = initShapes();
    else
        errorString = "unknown font kind in " + fileName;
    // indexGlyphs runs only after a successful parse. An unknown kind word leaves type SHX_NONE
    // with damaged still false, unlike refuse.
    if (loaded)
        indexGlyphs();
    return loaded;
}

// Builds the code-to-index map that findGlyph consults; glyphs itself keeps file order, which
// showNextGlyph walks.
void MkShxParser::indexGlyphs()
{
    glyphByCode.clear();
    glyphByCode.reserve(glyphs.size());
    // A code listed twice draws its first glyph.
    for (size_t i = 0; i < glyphs.size(); ++i)
        glyphByCode.emplace(glyphs[i].code, i);
}

// Returns glyphs.size() as the not-found value, so callers test index < glyphs.size().
size_t MkShxParser::findGlyph(int code) const
{
    const auto found = glyphByCode.find(code);
    return found == glyphByCode.end() ? glyphs.size() : found->second;
}

bool MkShxParser::hasGlyph(int code) const
{
    // Also false after refuse or cleanup, since both leave type SHX_NONE.
    return type != SHX_NONE && findGlyph(code) < glyphs.size();
}

namespace {

// Little-endian reads; callers have checked the range.
inline unsigned u16At(const std::vector<unsigned char> &b, size_t off)
{
    // Example: bytes 0x34 0x12 give 0x1234.
    return b[off] | (b[off + 1] << 8);
}

inline uint32_t u32At(const std::vector<unsigned char> &b, size_t off)
{
    return uint32_t(b[off]) | (uint32_t(b[off + 1]) << 8) | (uint32_t(b[off + 2]) << 16)
            | (uint32_t(b[off + 3]) << 24);
}

} // namespace

// Layout: a 16-bit glyph count at offset 28, then from offset 30 one 4-byte index entry (code,
// length) per glyph, then the definitions back to back in index order. Each glyph's offset is
// therefore the running sum of the earlier lengths. Example: with n = 2 and lengths 10 and 6, the
// definitions start at 38, the first at 38 and the second at 48.
bool MkShxParser::initShapes()
{
    const size_t size = buffer.size();
    if (size < 30)
        return refuse("shorter than its header");
    const unsigned n = u16At(buffer, 28);
    indexStart = 30;
    size_t offset = indexStart + 4 * size_t(n);
    if (offset > size)
        return refuse("glyph index runs past the end");
    glyphs.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        const size_t entry = indexStart + 4 * size_t(i);
        const uint16_t code = uint16_t(u16At(buffer, entry));
        const size_t length = u16At(buffer, entry + 2);
        if (offset + length > size)
            return refuse("glyph definitions run past the end");
        glyphs.push_back({ code, offset, length });
        offset += length;
    }
    glyphCount = int32_t(n);

    // Without a code-0 header glyph the font records no height, so 4 is used as the font height.
    if (glyphs.empty() || glyphs.front().code != 0) {
        type = SHX_SHAPES_NOHEAD;
        fontHeight = 4;
        return true;
    }
    const Glyph &header = glyphs.front();
    if (header.length < 4)
        return refuse("font header too short");
    // The above and below values sit 4 and 3 bytes before the end of the header glyph. An above of
    // 0 falls back to below for the font height.
    const unsigned above = buffer[header.offset + header.length - 4];
    const unsigned below = buffer[header.offset + header.length - 3];
    fontHeight = above ? above : below;
    belowHeight = below;
    type = SHX_SHAPES;
    return true;
}

// Layout: glyph count at 27, escape range count at 29, then from 31 four bytes per range, then
// 8-byte index entries (code, length, 32-bit absolute offset). Example: with 2 ranges the index
// starts at 39.
bool MkShxParser::initBigfont()
{
    const size_t size = buffer.size();
    if (size < 31)
        return refuse("shorter than its header");
    const unsigned n = u16At(buffer, 27);
    const unsigned ranges = u16At(buffer, 29);
    indexStart = 31 + 4 * size_t(ranges);
    if (indexStart > size)
        return refuse("escape ranges run past the end");
    if (indexStart + 8 * size_t(n) > size)
        return refuse("glyph index runs past the end");
    // Each range keeps the bytes at +0 and +2 of its 4-byte record as its first and last lead
    // byte, which isEscapeChar tests against.
    for (unsigned i = 0; i < ranges; ++i)
        escapes.emplace_back(buffer[31 + 4 * size_t(i)], buffer[33 + 4 * size_t(i)]);

    glyphs.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        const size_t entry = indexStart + 8 * size_t(i);
        const uint16_t code = uint16_t(u16At(buffer, entry));
        const size_t length = u16At(buffer, entry + 2);
        const size_t offset = u32At(buffer, entry + 4);
        // An entry that points past the end draws nothing; one that starts
        // inside the file but runs past its end means a truncated file.
        if (offset < size && offset + length > size)
            return refuse("glyph definitions run past the end");
        // An entry whose offset lies past the end is kept with length 0, so parseGlyphAt and
        // showNextGlyph skip it while index positions stay aligned.
        glyphs.push_back({ code, offset, offset < size ? length : 0 });
    }
    glyphCount = int32_t(n);

    // The first entry must be a header glyph with at least 4 bytes inside the file, since the
    // height is read from it.
    if (glyphs.empty() || glyphs.front().offset >= size || glyphs.front().length < 4)
        return refuse("font header missing");
    const Glyph &header = glyphs.front();
    const size_t heightAt = header.offset + header.length - 4;
    fontHeight = buffer[heightAt] ? buffer[heightAt] : buffer[heightAt + 1];
    belowHeight = 0;
    type = SHX_BIGFONT;
    return true;
}

// Layout: glyph count at 25, a zero-ended name from offset 31, then six header bytes whose first
// two are the above and below heights. After that come records of code, length and definition, one
// after another, with no separate index.
bool MkShxParser::initUnifont()
{
    const size_t size = buffer.size();
    if (size < 31)
        return refuse("shorter than its header");
    const unsigned n = u16At(buffer, 25);
    const auto nameEnd = std::find(buffer.begin() + 31, buffer.end(), 0);
    if (nameEnd == buffer.end())
        return refuse("font name not terminated");
    const size_t aboveAt = size_t(nameEnd - buffer.begin()) + 1;
    if (aboveAt + 6 > size)
        return refuse("font header runs past the end");
    const unsigned above = buffer[aboveAt];
    const unsigned below = buffer[aboveAt + 1];
    indexStart = aboveAt + 6;

    // The count includes the header record, so the records may end one short.
    size_t pos = indexStart;
    glyphs.reserve(n);
    // pos < size ends the loop early at the end of the file, while a record that starts but does
    // not fit is refused.
    for (unsigned i = 0; i < n && pos < size; ++i) {
        if (pos + 4 > size)
            return refuse("glyph record runs past the end");
        const uint16_t code = uint16_t(u16At(buffer, pos));
        const size_t length = u16At(buffer, pos + 2);
        if (pos + 4 + length > size)
            return refuse("glyph record runs past the end");
        glyphs.push_back({ code, pos + 4, length });
        pos += 4 + length;
    }
    // glyphCount keeps the stored count even when fewer records were read; showNextGlyph's end
    // test uses it.
    glyphCount = int32_t(n);
    fontHeight = above ? above : below;
    belowHeight = below;
    type = SHX_UNIFONT;
    return true;
}

SHX_TYPE MkShxParser::GetType() const
{
    return type;
}

bool MkShxParser::isDamaged() const
{
    return damaged;
}

const std::string &MkShxParser::getErrorString() const
{
    return errorString;
}

double MkShxParser::getTextHeight() const
{
    return textHeight;
}

// Example: a height of -5 is stored as 5, so the scale stays positive.
void MkShxParser::setTextHeight(double h)
{
    textHeight = std::fabs(h);
}

// Example: a text height of 100 on a font height of 25 gives scale 4, so one unit in a definition
// covers 4 drawing units.
double MkShxParser::baseScale() const
{
    // A font height of 0 counts as 1 so that the scale stays finite.
    return fontHeight ? textHeight / fontHeight : textHeight;
}

// Each text starts at the base scale, so scale changes made by codes 3 and 4 last only until the
// next text. The first polyline is opened at the start point, so the first move draws from there.
void MkShxParser::beginText(MkAbstractGlyphCallback *cb, double x, double y)
{
    scale = baseScale();
    penX = x;
    penY = y;
    if (cb) {
        cb->glBegin();
        cb->glVertex2d(x, y);
    }
}

// Unifont texts are turned into wide characters and drawn by the wide overload; the other kinds
// read bytes directly. The return value is the advance in x: the pen's final x minus the start.
double MkShxParser::drawText(MkAbstractGlyphCallback *cb, const char *text, double x, double y)
{
    if (!text)
        text = "";
    switch (type) {
    case SHX_UNIFONT:
        return drawText(cb, localToWide(text).c_str(), x, y);
    case SHX_BIGFONT:
    case SHX_SHAPES:
    case SHX_SHAPES_NOHEAD: {
        beginText(cb, x, y);
        const bool escaped = type == SHX_BIGFONT;
        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        while (*p) {
            int code = *p++;
            // Example: if 0xB0 lies in an escape range, bytes 0xB0 0xA1 form code 0xB0A1 = 45217,
            // looked up as one glyph.
            if (escaped && isEscapeChar(static_cast<unsigned char>(code))) {
                // A lone escape byte at the end has no second byte to take.
                if (!*p)
                    break;
                code = code * 256 + *p++;
            }
            parseGlyph(cb, code);
        }
        if (cb)
            cb->glEnd();
        break;
    }
    default:
        // Nothing loaded: nothing drawn, and no advance left from an earlier text.
        penX = x;
        penY = y;
        break;
    }
    return penX - x;
}

// Unifont looks up each wide character as its code. The other kinds convert to local bytes and use
// the byte overload, so the two overloads call each other at most once.
double MkShxParser::drawText(MkAbstractGlyphCallback *cb, const wchar_t *text, double x, double y)
{
    if (!text)
        text = L"";
    switch (type) {
    case SHX_UNIFONT:
        beginText(cb, x, y);
        for (const wchar_t *p = text; *p; ++p) {
            // Codes beyond 16 bits are not in any unifont.
            if (static_cast<unsigned long>(*p) <= 0xFFFF)
                parseGlyph(cb, static_cast<int>(*p));
        }
        if (cb)
            cb->glEnd();
        break;
    case SHX_BIGFONT:
    case SHX_SHAPES:
    case SHX_SHAPES_NOHEAD:
        return drawText(cb, wideToLocal(text).c_str(), x, y);
    default:
        penX = x;
        penY = y;
        break;
    }
    return penX - x;
}

// Measures by drawing with no callback: the pen moves run but nothing is sent out.
double MkShxParser::getTextExtent(const char *text)
{
    return drawText(nullptr, text, 0.0, 0.0);
}

double MkShxParser::getTextExtent(const wchar_t *text)
{
    return drawText(nullptr, text, 0.0, 0.0);
}

// A code not in the font is skipped without moving the pen.
void MkShxParser::parseGlyph(MkAbstractGlyphCallback *cb, int code)
{
    if (type == SHX_NONE)
        return;
    const size_t index = findGlyph(code);
    if (index < glyphs.size())
        parseGlyphAt(cb, index);
}

// Skips the zero-ended name at the head of the definition and runs the remaining bytes; a
// definition with no zero byte draws nothing. The budget is refilled only at depth 0, so subshapes
// called through code 7 share their caller's budget.
void MkShxParser::parseGlyphAt(MkAbstractGlyphCallback *cb, size_t glyphIndex)
{
    if (glyphIndex >= glyphs.size() || depth >= kMaxSubshapeDepth)
        return;
    const Glyph &glyph = glyphs[glyphIndex];
    if (glyph.offset >= buffer.size() || glyph.length == 0)
        return;
    const unsigned char *def = buffer.data() + glyph.offset;
    const unsigned char *nameEnd = static_cast<const unsigned char *>(
            std::memchr(def, 0, glyph.length));
    if (!nameEnd)
        return;
    // Example: a length of 10 with the name's zero at byte 3 leaves 6 code bytes.
    const int count = int(glyph.length - size_t(nameEnd - def) - 1);

    if (depth == 0)
        budget = kCodeBudget;
    ++depth;
    parseDefBytes(cb, nameEnd + 1, count);
    --depth;
}

// Each definition, subshapes included, starts with the pen down.
void MkShxParser::parseDefBytes(MkAbstractGlyphCallback *cb, const unsigned char *bytes, int count)
{
    penDown = true;
    while (count > 0 && budget > 0)
        parseOneCode(cb, bytes, count);
}

// Reads one code with its operands, moving cursor forward and lowering count by the bytes used.
// Each code costs one unit of budget; operands cost none.
void MkShxParser::parseOneCode(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count)
{
    const unsigned char b = *cursor++;
    --count;
    --budget;
    if (b > 15) {
        parseLenDirByte(cb, b);
        return;
    }

    // Takes the next operand byte; false (and nothing left) when the
    // definition ends before it.
    auto take = [&cursor, &count](unsigned char &value) {
        if (count <= 0)
            return false;
        value = *cursor++;
        --count;
        return true;
    };

    unsigned char op = 0;
    switch (b) {
    case 1:
        penDown = true;
        break;
    case 2:
        penDown = false;
        break;
    case 3:
        // Dividing by 0 would make the scale infinite: ignored.
        if (take(op) && op != 0)
            scale /= op;
        break;
    case 4:
        if (take(op))
            scale *= op;
        break;
    case 5:
        // Pushes the pen position as an x, y pair. Pushes beyond kMaxStack values are dropped, and
        // a pop with fewer than two values does nothing.
        if (stack.size() + 2 <= kMaxStack) {
            stack.push_back(penX);
            stack.push_back(penY);
        }
        break;
    case 6:
        if (stack.size() >= 2) {
            penY = stack.back();
            stack.pop_back();
            penX = stack.back();
            stack.pop_back();
            // A pop moves without drawing: the current polyline is closed and a new one opened at
            // the restored point.
            if (cb) {
                cb->glEnd();
                cb->glBegin();
                cb->glVertex2d(penX, penY);
            }
        }
        break;
    case 7: {
        int code = 0;
        // Unifont subshape codes take two operand bytes, low byte first, so 0x21 0x4E gives
        // 0x4E21; the other kinds take one byte.
        if (type == SHX_UNIFONT) {
            unsigned char hi = 0;
            if (!take(op) || !take(hi))
                break;
            code = op | (hi << 8);
        } else {
            if (!take(op))
                break;
            code = op;
        }
        parseGlyph(cb, code);
        break;
    }
    case 8:
        caseCode8(cb, cursor, count);
        break;
    case 9:
        // Repeats code 8 pairs until the (0, 0) pair, the end of the glyph, or an empty budget.
        while (budget-- > 0 && caseCode8(cb, cursor, count)) {
        }
        break;
    // Octant arc: a radius byte, then a byte whose top bit makes the sweep negative, whose bits 4
    // to 6 give the start octant and whose bits 0 to 2 give the octant count. The centre lies one
    // radius back from the pen along the start angle. Example: radius 2 with byte 0x32 starts at
    // 135 degrees and sweeps 90 degrees, ending at 225.
    case 10: {
        unsigned char radius = 0;
        unsigned char octant = 0;
        if (!take(radius) || !take(octant))
            break;
        const int sign = (octant & 0x80) ? -1 : 1;
        const int start = (octant >> 4) & 7;
        const int octants = (octant & 7) * sign;
        const double r = radius * scale;
        const double t0 = start * kPi / 4;
        const double t1 = (start + octants) * kPi / 4;
        const double cx = penX - r * std::cos(t0);
        const double cy = penY - r * std::sin(t0);
        // An octant count of 0 leaves the pen in place but draws a full circle, since 0 is drawn
        // as 8 octants.
        if (octants != 0) {
            penX = cx + r * std::cos(t1);
            penY = cy + r * std::sin(t1);
        }
        if (cb)
            drawArc(cb, cx, cy, r, start * 45.0 / 180.0 * kPi,
                    (octants ? octants : 8) * 45.0 / 180.0 * kPi);
        break;
    }
    // Fractional arc: start and end offsets in 256ths of an octant, a 16-bit radius with the high
    // byte first, then an octant byte read as in code 10. Example: octant byte 0x02 with start
    // offset 0 and end offset 128 drops the count to 1 and sweeps 1.5 octants, which is 67.5
    // degrees.
    case 11: {
        unsigned char startOffset = 0, endOffset = 0, radiusHigh = 0, radiusLow = 0, octant = 0;
        if (!take(startOffset) || !take(endOffset) || !take(radiusHigh) || !take(radiusLow)
            || !take(octant))
            break;
        const int sign = (octant & 0x80) ? -1 : 1;
        const double start = ((octant >> 4) & 7) + (sign * startOffset) / 256.0;
        int octants = octant & 7;
        if (octants == 0)
            octants = 8;
        if (endOffset != 0)
            octants -= 1;
        const double sweep = (octants + (endOffset - startOffset) / 256.0) * sign;
        const double r = (radiusHigh * 256 + radiusLow) * scale;
        const double t0 = start * kPi / 4;
        const double t1 = (start + sweep) * kPi / 4;
        const double cx = penX - r * std::cos(t0);
        const double cy = penY - r * std::sin(t0);
        penX = cx + r * std::cos(t1);
        penY = cy + r * std::sin(t1);
        if (cb)
            drawArc(cb, cx, cy, r, start * 45.0 / 180.0 * kPi, sweep * 45.0 / 180.0 * kPi);
        break;
    }
    case 12:
        caseCodeC(cb, cursor, count);
        break;
    case 13:
        while (budget-- > 0 && caseCodeC(cb, cursor, count)) {
        }
        break;
    case 14: {
        // The next code belongs to vertical text: it runs without output and
        // leaves pen position and pen state as they were. Repeated 14s are
        // the same as one.
        const double savedX = penX;
        const double savedY = penY;
        const bool savedDown = penDown;
        while (count > 0 && *cursor == 14) {
            ++cursor;
            --count;
        }
        if (count > 0)
            parseOneCode(nullptr, cursor, count);
        penX = savedX;
        penY = savedY;
        penDown = savedDown;
        break;
    }
    default: // 0 and 15
        break;
    }
}

// Reads the (dx, dy) byte pair of codes 8 and 12; false at the end of the
// glyph or for the (0, 0) pair that ends a run.
bool MkShxParser::readVector(const unsigned char *&cursor, int &count, int &dx, int &dy)
{
    // A lone trailing byte is consumed and the run ends, so the caller's loop cannot read past the
    // glyph.
    if (count < 2) {
        cursor += count;
        count = 0;
        return false;
    }
    // Each byte is a signed step, so 0xFE means -2.
    dx = static_cast<signed char>(cursor[0]);
    dy = static_cast<signed char>(cursor[1]);
    cursor += 2;
    count -= 2;
    return dx != 0 || dy != 0;
}

// Moves by (dx, dy) times scale and draws, or starts a new polyline if the pen is up. It returns
// false at the end pair, which stops code 9.
bool MkShxParser::caseCode8(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count)
{
    int dx = 0, dy = 0;
    if (!readVector(cursor, count, dx, dy))
        return false;
    penX += scale * dx;
    penY += scale * dy;
    drawLine(cb);
    return true;
}

// Bulge arc: the vector is followed by a signed bulge byte, and the sagitta is bulge/127 of half
// the chord, so ±127 makes a half circle. Example: a chord of 10 with bulge 127 gives sagitta 5,
// radius 5 and a 180 degree sweep.
bool MkShxParser::caseCodeC(MkAbstractGlyphCallback *cb, const unsigned char *&cursor, int &count)
{
    int dx = 0, dy = 0;
    if (!readVector(cursor, count, dx, dy))
        return false;
    if (count < 1)
        return false;
    const int bulge = static_cast<signed char>(*cursor++);
    --count;

    const double x0 = penX;
    const double y0 = penY;
    const double ddx = scale * dx;
    const double ddy = scale * dy;
    penX = x0 + ddx;
    penY = y0 + ddy;
    // Without a callback only the pen moves, which is all the extent needs.
    if (!cb)
        return true;

    const double chord = std::sqrt(ddx * ddx + ddy * ddy);
    const double sagitta = bulge * (chord / 2.0) / 127.0;
    double cx = 0.0, cy = 0.0, r = 0.0;
    // A zero bulge, or a chord of at most 0.001 on both axes, gives a straight segment to the end
    // point.
    if (bulgeCentre(x0, y0, penX, penY, sagitta, cx, cy, r)) {
        const float start = std::atan2(float(y0 - cy), float(x0 - cx));
        // The ratio is clamped to [-1, 1] so that rounding cannot push asin out of its domain.
        const float half = std::max(-1.0f, std::min(1.0f, float(chord / 2.0 / r)));
        float sweep = 2.0f * std::asin(half);
        if (bulge < 0)
            sweep = -sweep;
        drawArc(cb, cx, cy, r, start, sweep);
    } else {
        cb->glVertex2d(penX, penY);
    }
    return true;
}

// The high nibble is the length in font units and the low nibble the direction. Example: 0x34
// moves 3 units in direction 4, straight up, by 3 * scale.
void MkShxParser::parseLenDirByte(MkAbstractGlyphCallback *cb, unsigned char b)
{
    const int length = b >> 4;
    const int direction = b & 0x0F;
    penX += kDirections[direction][0] * length * scale;
    penY += kDirections[direction][1] * length * scale;
    drawLine(cb);
}

// Escape ranges include both ends; a font with no ranges has no two-byte codes.
bool MkShxParser::isEscapeChar(unsigned char b) const
{
    for (const auto &range : escapes) {
        if (range.first <= b && b <= range.second)
            return true;
    }
    return false;
}

// With the pen up, the current polyline is closed and a new one begun at the pen, so the next
// pen-down move draws from there. With the pen down, the pen point extends the current polyline.
void MkShxParser::drawLine(MkAbstractGlyphCallback *cb) const
{
    if (!cb)
        return;
    if (!penDown) {
        cb->glEnd();
        cb->glBegin();
    }
    cb->glVertex2d(penX, penY);
}

// Draws the arc as its own polyline after ending the current one, using chords of about 15 degrees
// (12 per half turn); non-finite input draws nothing. Example: a 90 degree sweep gives n = 6.
void MkShxParser::drawArc(MkAbstractGlyphCallback *cb, double cx, double cy, double r,
                          double start, double sweep)
{
    if (!cb || !std::isfinite(sweep) || !std::isfinite(start) || !std::isfinite(r)
        || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    // Sweeps never pass a few turns; the cap only keeps a damaged value sane.
    const int n = int(std::min(std::ceil(std::fabs(sweep) * 12.0 / kPi), 1000.0));
    cb->glEnd();
    cb->glBegin();
    cb->glVertex2d(cx + r * std::cos(start), cy + r * std::sin(start));
    double angle = start;
    for (int i = 1; i <= n; ++i) {
        angle += sweep / n;
        cb->glVertex2d(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
}

// Finds the circle through both end points whose arc stands h from the chord's midpoint: r = |h|/2
// + g²/(8|h|). The centre lies on the chord's perpendicular at signed distance e from the
// midpoint. Returns false for a zero bulge or a near-zero chord.
bool MkShxParser::bulgeCentre(double x0, double y0, double x1, double y1, double h,
                              double &cx, double &cy, double &r)
{
    if (h == 0.0 || (std::fabs(x1 - x0) <= 0.001 && std::fabs(y1 - y0) <= 0.001))
        return false;
    const double g = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    r = std::fabs(h) / 2.0 + g * g / (8.0 * std::fabs(h));
    const double e = h > 0 ? h - r : h + r;
    cx = (x0 + x1) / 2.0 + (y1 - y0) * e / g;
    cy = (y0 + y1) / 2.0 - (x1 - x0) * e / g;
    return true;
}

// Restarts showNextGlyph at the first glyph. For big fonts it starts at index 1 and counts the
// header as already shown.
void MkShxParser::resetNextGlyph()
{
    walkCursor = type == SHX_BIGFONT ? 1 : 0;
    walkCounter = type == SHX_BIGFONT ? 1 : 0;
}

// Draws the glyph at walkCursor from the given point at the base scale, then steps on. Header and
// empty entries are counted but not drawn: code 0 or out-of-file entries in big fonts, and codes
// with a low byte of 0 in shapes. Example: with glyphCount 3, the calls after a reset return true,
// true, false.
bool MkShxParser::showNextGlyph(MkAbstractGlyphCallback *cb, double x, double y)
{
    if (type == SHX_NONE)
        return false;
    ++walkCounter;
    scale = baseScale();
    penX = x;
    penY = y;
    if (cb) {
        cb->glEnd();
        cb->glBegin();
        cb->glVertex2d(x, y);
    }
    if (walkCursor < glyphs.size()) {
        const Glyph &glyph = glyphs[walkCursor];
        bool skip = false;
        if (type == SHX_BIGFONT)
            skip = glyph.code == 0 || glyph.offset >= buffer.size();
        else if (type != SHX_UNIFONT)
            skip = (glyph.code & 0xFF) == 0;
        if (!skip)
            parseGlyphAt(cb, walkCursor);
        ++walkCursor;
    }
    return walkCounter < glyphCount;
}

// Decodes with the user's locale into a buffer of one wide character per byte. When that fails or
// stops early, GBK is tried; only when both fail is a message printed and an empty string
// returned.
std::wstring MkShxParser::localToWide(const std::string &text)
{
    if (text.empty())
        return std::wstring();
    const WideCodecvt &codecvt = std::use_facet<WideCodecvt>(userLocale());
    std::mbstate_t state{};
    std::wstring out(text.size(), L'\0');
    const char *fromNext = nullptr;
    wchar_t *toNext = nullptr;
    const auto result = codecvt.in(state, text.data(), text.data() + text.size(), fromNext,
                                   &out[0], &out[0] + out.size(), toNext);
    if (result != WideCodecvt::ok || fromNext != text.data() + text.size()) {
        std::wstring gbk;
        if (gbkToWide(text, gbk))
            return gbk;
        std::printf("convert error!\n");
        return std::wstring();
    }
    out.resize(size_t(toNext - out.data()));
    return out;
}

// The output buffer allows the locale's longest sequence for each character. A character the
// locale cannot encode makes the result empty, so nothing is drawn for the whole text.
std::string MkShxParser::wideToLocal(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const WideCodecvt &codecvt = std::use_facet<WideCodecvt>(userLocale());
    std::mbstate_t state{};
    const size_t maxLength = size_t(std::max(codecvt.max_length(), 1));
    std::string out(text.size() * maxLength, '\0');
    const wchar_t *fromNext = nullptr;
    char *toNext = nullptr;
    const auto result = codecvt.out(state, text.data(), text.data() + text.size(), fromNext,
                                    &out[0], &out[0] + out.size(), toNext);
    if (result != WideCodecvt::ok || fromNext != text.data() + text.size()) {
        std::printf("convert error!\n");
        return std::string();
    }
    out.resize(size_t(toNext - out.data()));
    return out;
}
