/*
 * Builds shapes, bigfont and unifont files in memory from Glyph lists, writes and reads them on
 * disk, and records what a glyph reader draws. Each builder writes a signature line, little-endian
 * counts, an index of codes and definition sizes, and then the definitions in list order.
 * RecordingCallback collects the strokes and character steps that a reader reports through its
 * overrides.
 */
#ifndef SHXTESTFONTS_H
#define SHXTESTFONTS_H

// Small SHX files built byte by byte, and a callback that records strokes.

#include "MkAbstractGlyphCallback.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>

namespace ShxTestFonts {

struct Glyph
{
    quint16 code;
    QByteArray codes; // shape codes after the name
    QByteArray name = QByteArray();

    // A definition is the name, a zero byte, then the shape codes: the font header's is 8 + 1 + 4
    // = 13 bytes, and an unnamed glyph's is one byte longer than its codes.
    QByteArray definition() const { return name + '\0' + codes; }
};

// Little-endian, low byte first: 0x1234 is written as 0x34, 0x12; appendU32 writes its low half
// first in the same way.
inline void appendU16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void appendU32(QByteArray &out, quint32 value)
{
    appendU16(out, int(value & 0xFFFF));
    appendU16(out, int(value >> 16));
}

// Only the low eight bits of each value are kept, so 256 becomes 0 and -1 becomes 0xFF.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value & 0xFF));
    return out;
}

// Shape 0, the font header of shapes and bigfont files.
inline Glyph fontHeader(int above, int below)
{
    return Glyph{ 0, bytes({ above, below, 0, 0 }), "TESTFONT" };
}

// A regular font's letters A to Z, each drawn as one stroke of the given
// shape codes after the font header.
inline QList<Glyph> lettersFont(int above, int below, const QByteArray &stroke)
{
    // Twenty-seven glyphs: the header, then 26 unnamed letters that all share the one stroke.
    QList<Glyph> glyphs{ fontHeader(above, below) };
    for (quint16 letter = 'A'; letter <= 'Z'; ++letter)
        glyphs.append(Glyph{ letter, stroke });
    return glyphs;
}

inline QByteArray shapesFile(const QList<Glyph> &glyphs)
{
    QByteArray out("AutoCAD-86 shapes 1.0\r\n\x1a");
    // An empty list writes zeros for the first code, the last code and the count; otherwise the
    // range comes from the list's first and last entries, not its smallest and largest codes.
    appendU16(out, glyphs.isEmpty() ? 0 : glyphs.first().code);
    appendU16(out, glyphs.isEmpty() ? 0 : glyphs.last().code);
    appendU16(out, glyphs.size());
    QByteArray definitions;
    for (const Glyph &glyph : glyphs) {
        appendU16(out, glyph.code);
        appendU16(out, glyph.definition().size());
        definitions += glyph.definition();
    }
    return out + definitions;
}

// The first glyph should be the font header (code 0).
inline QByteArray bigFontFile(const QList<QPair<int, int>> &escapeRanges, const QList<Glyph> &glyphs)
{
    QByteArray out("AutoCAD-86 bigfont 1.0\r\n\x1a");
    appendU16(out, 8);
    appendU16(out, glyphs.size());
    appendU16(out, escapeRanges.size());
    for (const auto &range : escapeRanges) {
        appendU16(out, range.first);
        appendU16(out, range.second);
    }
    // Definitions start right after the index, whose entries are 8 bytes each (code, size,
    // offset). With a header of H bytes and two glyphs of 10 and 6 bytes, the offsets come out as
    // H + 16 and H + 26.
    quint32 offset = quint32(out.size() + 8 * glyphs.size());
    QByteArray definitions;
    for (const Glyph &glyph : glyphs) {
        appendU16(out, glyph.code);
        appendU16(out, glyph.definition().size());
        appendU32(out, offset);
        offset += quint32(glyph.definition().size());
        definitions += glyph.definition();
    }
    return out + definitions;
}

inline QByteArray unifontFile(int above, int below, const QList<Glyph> &glyphs)
{
    QByteArray out("AutoCAD-86 unifont 1.0\r\n\x1a");
    appendU32(out, quint32(glyphs.size() + 1));
    // 14 equals the bytes appended next: the 8-byte name with its zero, plus the six header bytes.
    appendU16(out, 14);
    out += QByteArray("TESTUNI") + '\0';
    out += bytes({ above, below, 0, 0, 0, 0 });
    for (const Glyph &glyph : glyphs) {
        appendU16(out, glyph.code);
        appendU16(out, glyph.definition().size());
        out += glyph.definition();
    }
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Records every stroke as a list of points, and the calls of next().
class RecordingCallback : public MkAbstractGlyphCallback
{
public:
    void glBegin() override
    {
        strokes.append(QVector<QPointF>());
        open = true;
    }
    void glVertex2d(double x, double y) override
    {
        // A vertex with no open stroke starts one itself, so strokes.last() always has a stroke to
        // append to.
        if (!open)
            glBegin();
        strokes.last().append(QPointF(x, y));
    }
    // Ending does not drop the stroke. Strokes opened but given no point stay in strokes, and
    // drawn() filters them out.
    void glEnd() override { open = false; }
    void next() override { ++characters; }

    // Strokes that hold at least one point.
    QVector<QVector<QPointF>> drawn() const
    {
        QVector<QVector<QPointF>> result;
        for (const auto &stroke : strokes) {
            if (!stroke.isEmpty())
                result.append(stroke);
        }
        return result;
    }
    int vertexCount() const
    {
        int count = 0;
        for (const auto &stroke : strokes)
            count += stroke.size();
        return count;
    }
    QPointF lastPoint() const
    {
        for (int i = strokes.size() - 1; i >= 0; --i) {
            if (!strokes.at(i).isEmpty())
                return strokes.at(i).last();
        }
        // With no point drawn, the result is QPointF(), the origin.
        return QPointF();
    }

    QVector<QVector<QPointF>> strokes;
    int characters = 0;
    bool open = false;
};

} // namespace ShxTestFonts

#endif // SHXTESTFONTS_H
