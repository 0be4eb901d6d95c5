/*
 * Draws and measures text with a pair of SHX fonts taken from MkShxFontManager. drawText on a byte
 * string walks the bytes, sending escape-led pairs to the big font and single bytes to the regular
 * one. After each glyph it copies the pen and any scale change across, so both fonts stay on one
 * line. Without a big font, drawAlone draws code by code with the regular font. Measuring is
 * drawing with a null callback, and skipped counts what the last call could not draw.
 */
#include "MkRegBigFontShxParser.h"

#include "MkAbstractGlyphCallback.h"
#include "MkShxFontManager.h"
#include "MkShxParser.h"
#include "MkTextEncoding.h"

#include <cmath>
#include <string>

MkRegBigFontShxParser::MkRegBigFontShxParser() = default;

MkRegBigFontShxParser::MkRegBigFontShxParser(const char *regularName, const char *bigName)
{
    init(regularName, bigName);
}

MkRegBigFontShxParser::~MkRegBigFontShxParser() = default;

void MkRegBigFontShxParser::init(const char *regularName, const char *bigName)
{
    if (!regularName || !*regularName)
        return;
    regular = MkShxFontManager::getFont(regularName, 50);
    big = bigName && *bigName ? MkShxFontManager::getFont(bigName, 50) : nullptr;
}

void MkRegBigFontShxParser::cleanup() const
{
    if (regular)
        regular->cleanup();
    if (big)
        big->cleanup();
}

void MkRegBigFontShxParser::setTextHeight(double h)
{
    // Without a regular font nothing is scaled, the big font included.
    if (!regular)
        return;
    // A font without the measured character keeps the plain height.
    regular->setTextHeight(h);
    // The height is then rescaled so the measured width becomes h: with h = 10 and "W" measuring
    // 8, the height becomes 10 / 8 * 10 = 12.5.
    const double w = getTextExtent("W");
    // A zero width or a non-finite result keeps h as set above.
    if (w != 0.0 && std::isfinite(h / w * h))
        regular->setTextHeight(h / w * h);

    if (!big)
        return;
    big->setTextHeight(h);
    // The big font is measured the same way with a two-byte sample, after the regular font has its
    // final height.
    const double e = getTextExtent("\xC4\xE3");
    if (e != 0.0 && std::isfinite(h / e * h))
        big->setTextHeight(h / e * h);
}

double MkRegBigFontShxParser::getTextHeight() const
{
    return regular ? regular->getTextHeight() : 0.0;
}

double MkRegBigFontShxParser::getDescendHeight() const
{
    if (!regular || regular->fontHeight == 0)
        return 0.0;
    // Example: belowHeight 2 in a font of height 8 drawn 10 high gives 2 * 10 / 8 = 2.5.
    return regular->belowHeight * regular->getTextHeight() / regular->fontHeight;
}

double MkRegBigFontShxParser::getTextExtent(const char *text)
{
    // A null callback only advances the pen, and spacing is added only with a callback, so the
    // extent leaves spacing out.
    return drawText(nullptr, text, 0.0, 0.0, 0.0);
}

double MkRegBigFontShxParser::getTextExtent(const wchar_t *text)
{
    return drawText(nullptr, text, 0.0, 0.0, 0.0);
}

double MkRegBigFontShxParser::drawText(MkAbstractGlyphCallback *cb, const wchar_t *text,
                                       double x, double y, double spacing)
{
    skipped = 0;
    if (!regular)
        return 0.0;
    if (!text)
        text = L"";
    if (!big)
        return drawAlone(cb, QString::fromWCharArray(text).toUcs4(), x, y, spacing);
    // With a big font the wide text is turned into local bytes so the escape pairs can be found.
    return drawText(cb, MkShxParser::wideToLocal(text).c_str(), x, y, spacing);
}

double MkRegBigFontShxParser::drawText(MkAbstractGlyphCallback *cb, const char *text,
                                       double x, double y, double spacing)
{
    skipped = 0;
    if (!regular)
        return 0.0;
    if (!text)
        text = "";
    if (!big)
        return drawAlone(cb, MkTextEncoding::fromLocal8Bit(QByteArray(text)).toUcs4(), x, y, spacing);

    // Both pens and scales restart on each call, so nothing of a previous text carries over.
    regular->penX = big->penX = x;
    regular->penY = big->penY = y;
    big->scale = big->baseScale();
    regular->scale = regular->baseScale();
    if (cb) {
        cb->glBegin();
        cb->glVertex2d(x, y);
    }

    // Escape pairs are looked for only when the big font has a type; otherwise every byte goes to
    // the regular font.
    const bool escapes = big->GetType() != SHX_NONE;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        MkShxParser *drawing = regular;
        int code = *p++;
        if (escapes && big->isEscapeChar(static_cast<unsigned char>(code))) {
            // A lone escape byte at the end has no second byte to take.
            if (!*p)
                break;
            // Example: the bytes 0x81 then 0x40 give code 0x8140.
            code = code * 256 + *p++;
            drawing = big;
        }
        // A missing glyph is still passed to parseGlyph; only the count records that it was not
        // drawn.
        if (code != ' ' && !drawing->hasGlyph(code))
            ++skipped;
        drawing->parseGlyph(cb, code);

        // The other font follows the pen, and any scale change of the glyph.
        MkShxParser *other = drawing == regular ? big : regular;
        other->penX = drawing->penX;
        other->penY = drawing->penY;
        const double drawingBase = drawing->baseScale();
        // Example: a drawing base of 2 and a scale of 3 give a factor of 1.5, and the other font's
        // scale becomes its own base times 1.5; a zero base leaves the factor at 1.
        const double factor = drawingBase != 0.0 ? drawing->scale / drawingBase : 1.0;
        other->scale = other->baseScale() * factor;

        if (cb) {
            cb->next();
            regular->penX += spacing;
            // When both names yield the same parser, its pen gets spacing only once.
            if (big != regular)
                big->penX += spacing;
        }
    }
    if (cb)
        cb->glEnd();
    // The advance is read from the regular pen, which the loop keeps in step with the big one.
    return regular->penX - x;
}

int MkRegBigFontShxParser::skippedCharacters() const
{
    return skipped;
}

double MkRegBigFontShxParser::drawAlone(MkAbstractGlyphCallback *cb, const QVector<uint> &characters,
                                        double x, double y, double spacing)
{
    MkShxParser &font = *regular;
    const bool unicode = font.GetType() == SHX_UNIFONT;
    font.beginText(cb, x, y);
    for (const uint character : characters) {
        int code = -1;
        if (unicode) {
            // A unifont code must fit 16 bits; characters beyond that are counted as skipped.
            if (character <= 0xFFFF)
                code = int(character);
        } else {
            // A shapes font numbers its characters as their GBK bytes.
            const QByteArray bytes = MkTextEncoding::toLocal8Bit(QString::fromUcs4(&character, 1));
            // A character the encoding cannot map comes back as "?", told apart here from a real
            // question mark.
            if (bytes == "?" && character != '?')
                code = -1;   // not a GBK character
            else if (bytes.size() == 1)
                code = quint8(bytes.at(0));
            else if (bytes.size() == 2)
                code = quint8(bytes.at(0)) * 256 + quint8(bytes.at(1));
        }
        if (code >= 0 && font.hasGlyph(code)) {
            font.parseGlyph(cb, code);
        } else if (character == ' ') {
            // A font without a space leaves half its height between words.
            font.penX += font.scale * (font.fontHeight ? font.fontHeight : 1) / 2.0;
        } else {
            ++skipped;
        }
        if (cb) {
            cb->next();
            font.penX += spacing;
        }
    }
    if (cb)
        cb->glEnd();
    return font.penX - x;
}

MkShxParser *MkRegBigFontShxParser::regularParser() const
{
    return regular;
}

MkShxParser *MkRegBigFontShxParser::bigParser() const
{
    return big;
}
