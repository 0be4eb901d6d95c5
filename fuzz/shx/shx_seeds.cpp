// Writes small SHX files of every kind, using every shape code, into the
// folder given as argument, as seeds for fuzz_shx.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

struct Glyph
{
    uint16_t code;
    Bytes codes;
};

// Appends v as two bytes, low byte first; for example 0x4F60 is written as 0x60 then 0x4F, and any
// bits above the low sixteen are dropped.
void u16(Bytes &out, unsigned v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

// Appends v as four bytes, little-endian, by writing its low half and then its high half.
void u32(Bytes &out, uint32_t v)
{
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

// A definition is the one-letter name "G", its terminating zero byte, and then the glyph's codes;
// the size written into each index counts these two name bytes as well.
Bytes definition(const Glyph &g)
{
    Bytes def{ 'G', 0 };
    def.insert(def.end(), g.codes.begin(), g.codes.end());
    return def;
}

// Gives the bytes of s without its terminating zero, so a trailing 0x1A in a signature is kept.
Bytes text(const char *s)
{
    return Bytes(s, s + std::string(s).size());
}

// Every code from 0 to 14 in one definition.
const Bytes kAllCodes{ 2, 0x14, 1, 0x20, 3, 2, 0x40, 4, 2, 5, 0x2C, 6, 8, 0xFD, 5,
                       9, 1, 2, 3, 4, 0, 0, 10, 2, 0x12, 10, 3, 0x94, 10, 2, 0x00,
                       11, 64, 128, 0, 4, 0x03, 12, 4, 0, 127, 12, 0, 4, 0,
                       13, 4, 4, 60, 4, 0xFC, 0xC0, 0, 0, 14, 0x40, 14, 3, 2, 15, 0x10, 0 };

// The index holds the first and last glyph codes, the glyph count, and then a code and definition
// size for each glyph; the definitions follow in the same order. With header set, glyph 0 comes
// first, so the first code written is 0 rather than 'A'.
Bytes shapes(bool header)
{
    std::vector<Glyph> glyphs;
    if (header)
        glyphs.push_back({ 0, { 10, 2, 0, 0 } });
    glyphs.push_back({ 'A', kAllCodes });
    // After each code 7 comes a glyph code: 'A' and this glyph's own code 'B'.
    glyphs.push_back({ 'B', { 7, 'A', 7, 'B', 0x10 } });
    Bytes out = text("AutoCAD-86 shapes 1.0\r\n\x1a");
    u16(out, glyphs.front().code);
    u16(out, glyphs.back().code);
    u16(out, unsigned(glyphs.size()));
    Bytes defs;
    for (const Glyph &g : glyphs) {
        const Bytes def = definition(g);
        u16(out, g.code);
        u16(out, unsigned(def.size()));
        defs.insert(defs.end(), def.begin(), def.end());
    }
    out.insert(out.end(), defs.begin(), defs.end());
    return out;
}

Bytes bigfont()
{
    const std::vector<Glyph> glyphs{ { 0, { 10, 0, 0, 0 } },
                                     { 0xC4E3, kAllCodes },
                                     { 0x8140, { 7, 0x41, 0x10 } },
                                     { 'A', { 0x10, 4, 2 } } };
    Bytes out = text("AutoCAD-86 bigfont 1.0\r\n\x1a");
    // The 2 counts the two pairs written after it, 0x81 to 0xA0 and 0xC0 to 0xFE.
    u16(out, 8);
    u16(out, unsigned(glyphs.size()));
    u16(out, 2);
    u16(out, 0x81);
    u16(out, 0xA0);
    u16(out, 0xC0);
    u16(out, 0xFE);
    // Each index entry takes 8 bytes (code, size and a four-byte offset), so the first definition
    // starts just past the index. Here the signature is 25 bytes and seven u16 fields add 14,
    // giving 39; four glyphs add 32, so the first offset is 71, and each later offset adds the
    // previous definition's size.
    uint32_t offset = uint32_t(out.size() + 8 * glyphs.size());
    Bytes defs;
    for (const Glyph &g : glyphs) {
        const Bytes def = definition(g);
        u16(out, g.code);
        u16(out, unsigned(def.size()));
        u32(out, offset);
        offset += uint32_t(def.size());
        defs.insert(defs.end(), def.begin(), def.end());
    }
    out.insert(out.end(), defs.begin(), defs.end());
    return out;
}

// Unlike the other kinds, no offsets are written: each definition follows its own code and size
// inline. The count written is one more than the glyphs listed.
Bytes unifont()
{
    const std::vector<Glyph> glyphs{ { 'A', kAllCodes },
                                     { 0x4F60, { 7, 'A', 0, 7, 0x60, 0x4F, 0x10 } } };
    Bytes out = text("AutoCAD-86 unifont 1.0\r\n\x1a");
    u32(out, uint32_t(glyphs.size() + 1));
    u16(out, 14);
    const Bytes name = text("SEED");
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    for (uint8_t b : { 10, 2, 0, 0, 0, 0 })
        out.push_back(b);
    for (const Glyph &g : glyphs) {
        const Bytes def = definition(g);
        u16(out, g.code);
        u16(out, unsigned(def.size()));
        out.insert(out.end(), def.begin(), def.end());
    }
    return out;
}

// The stream state is checked after the write, so this returns false if the file could not be
// opened or the write failed.
bool write(const std::string &path, const Bytes &content)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(content.data()), std::streamsize(content.size()));
    return bool(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    // Each write is placed before the && so that it runs even after an earlier one has failed; the
    // exit code is 1 if any write failed.
    bool ok = write(folder + "/seed-shapes.shx", shapes(true));
    ok = write(folder + "/seed-shapes-nohead.shx", shapes(false)) && ok;
    ok = write(folder + "/seed-bigfont.shx", bigfont()) && ok;
    ok = write(folder + "/seed-unifont.shx", unifont()) && ok;
    return ok ? 0 : 1;
}
