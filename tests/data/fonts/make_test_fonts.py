#!/usr/bin/env python3
"""Writes the TrueType fonts the font tests import, into a folder.

Each font is made here (so the project holds every right to it) with
fontTools: the letters A to Z, a to z and the digits as plain block glyphs,
a space, and an empty .notdef, so that a character a font lacks draws
nothing of that font.

    z540-test-sans.ttf       family "Z540 Test Sans", Regular
    z540-test-sans-bold.ttf  family "Z540 Test Sans", Bold (a second file of one family)
    z540-test-pair.ttc       a collection of two faces: "Z540 Test Serif" and "Z540 Test Mono"

    python3 make_test_fonts.py <folder>
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.ttCollection import TTCollection

CHARACTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] \
    + [chr(c) for c in range(ord("a"), ord("z") + 1)] \
    + [chr(c) for c in range(ord("0"), ord("9") + 1)]


def block(weight, index):
    """A block with a window; its height tells the glyphs apart."""
    pen = TTGlyphPen(None)
    top = 500 + 5 * index
    pen.moveTo((50, 0))
    pen.lineTo((50, top))
    pen.lineTo((550, top))
    pen.lineTo((550, 0))
    pen.closePath()
    pen.moveTo((50 + weight, weight))
    pen.lineTo((550 - weight, weight))
    pen.lineTo((550 - weight, top - weight))
    pen.lineTo((50 + weight, top - weight))
    pen.closePath()
    return pen.glyph()


def font(family, style, weight):
    names = [".notdef", "space"] + ["g%d" % i for i in range(len(CHARACTERS))]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    cmap = {ord(" "): "space"}
    cmap.update({ord(c): "g%d" % i for i, c in enumerate(CHARACTERS)})
    builder.setupCharacterMap(cmap)
    glyphs = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    glyphs.update({"g%d" % i: block(weight, i) for i in range(len(CHARACTERS))})
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (600, 0) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": "%s %s" % (family, style),
        "fullName": "%s %s" % (family, style),
        "psName": ("%s-%s" % (family, style)).replace(" ", ""),
        "version": "Version 1.0",
        "licenseDescription": "Made for the Z540 tests; free to use, change and share.",
    })
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                     usWeightClass=700 if style == "Bold" else 400,
                     fsSelection=0x20 if style == "Bold" else 0x40)
    builder.setupPost()
    builder.setupHead(unitsPerEm=1000, created=0, modified=0)
    builder.updateHead(macStyle=1 if style == "Bold" else 0)
    return builder.font


def main(folder):
    os.makedirs(folder, exist_ok=True)
    font("Z540 Test Sans", "Regular", 80).save(os.path.join(folder, "z540-test-sans.ttf"))
    font("Z540 Test Sans", "Bold", 160).save(os.path.join(folder, "z540-test-sans-bold.ttf"))
    collection = TTCollection()
    collection.fonts = [font("Z540 Test Serif", "Regular", 60), font("Z540 Test Mono", "Regular", 120)]
    collection.save(os.path.join(folder, "z540-test-pair.ttc"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
