#!/usr/bin/python3
"""Builds CORVELLE.TTF, the program's smiley font, from the drawings in faces.py.

Usage: /usr/bin/python3 make_smiley_font.py OUTPUT.TTF

A symbol font (Windows symbol character map, like Wingdings) with the face name
"Corvelle": each face is the glyph of one letter J..Y, reached through the
character codes 0xF04A..0xF059 that a symbol font uses for those letters.
Needs Debian's python3-fontforge. The output depends only on the drawings: the
font's dates are fixed, so a rebuild gives the same bytes.
"""
import os
import sys

# The dates written into the font (2024-01-01): fixed, so rebuilds are equal.
os.environ["SOURCE_DATE_EPOCH"] = "1704067200"

import fontforge  # noqa: E402  (reads SOURCE_DATE_EPOCH when it loads)

from faces import FACES  # noqa: E402

FAMILY = "Corvelle"
EM = 1024
ASCENT = 880
DESCENT = EM - ASCENT
CENTRE = (512, 360)       # where the face's centre sits in the glyph's box
ADVANCE = 1024
SYMBOL_CODE_PAGE = -(1 << 31)  # OS/2 code page bit 31 (symbol), as the signed number fontforge takes


def contour_of(segments):
    """A fontforge contour of the segments, moved to the glyph's face centre."""
    dx, dy = CENTRE
    points = []
    for segment in segments:
        kind, coords = segment[0], segment[1:]
        if kind == "close":
            continue
        on = [False] * (len(coords) - 1) + [True]  # a curve's two control points are off the curve
        points += [fontforge.point(x + dx, y + dy, o) for (x, y), o in zip(coords, on)]
    contour = fontforge.contour()
    closed = segments[-1] == ("close",)
    if closed and (points[-1].x, points[-1].y) == (points[0].x, points[0].y):
        points.pop()  # the closing segment ends at the first point
    for point in points:
        contour += point
    contour.closed = closed
    return contour


def outline_of(parts):
    """The face's parts as one layer of filled outlines."""
    outline = fontforge.layer()
    for part in parts:
        shape = fontforge.layer()
        shape += contour_of(part[1])
        if part[0] == "line":
            shape.stroke("circular", part[2], "round", "round")
        shape.correctDirection()
        outline += shape
    outline.removeOverlap()
    outline.correctDirection()
    outline.round()
    return outline


def build(path):
    font = fontforge.font()
    font.encoding = "Symbol"
    font.em = EM
    font.ascent = ASCENT
    font.descent = DESCENT
    font.fontname = FAMILY
    font.familyname = FAMILY
    font.fullname = FAMILY
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = "Smiley faces drawn for the Corvelle chat program."
    font.os2_codepages = (SYMBOL_CODE_PAGE, 0)
    font.os2_winascent = ASCENT
    font.os2_windescent = DESCENT
    font.os2_winascent_add = False
    font.os2_windescent_add = False
    font.hhea_ascent = ASCENT
    font.hhea_descent = -DESCENT
    font.hhea_ascent_add = False
    font.hhea_descent_add = False

    space = font.createMappedChar(0x20)
    space.glyphname = "space"
    space.unicode = -1  # a Unicode mapping would make fontforge write a Unicode character map
    space.width = ADVANCE // 2
    for letter, parts in sorted(FACES.items()):
        glyph = font.createMappedChar(ord(letter))
        glyph.glyphname = "face" + letter
        glyph.unicode = -1
        glyph.foreground = outline_of(parts)
        glyph.width = ADVANCE
    font.generate(path, flags=("omit-instructions", "no-FFTM-table"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_smiley_font.py OUTPUT.TTF")
    build(sys.argv[1])
