"""Checks the built CORVELLE.TTF by reading its tables directly (not through
fontforge): the face name, the symbol character map with one glyph per
smiley letter J..Y, whole faces that differ from each other and fit the
font's height, and a rebuild that gives the same bytes.

Usage: /usr/bin/python3 -m unittest test_smiley_font   (CRV_SMILEY_FONT names the font)
"""
import os
import struct
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.environ.get("CRV_SMILEY_FONT", os.path.join(HERE, "..", "..", "build", "win", "CORVELLE.TTF"))
LETTERS = "JKLMNOPQRSTUVWXY"
SYMBOL_BASE = 0xF000


class Font:
    def __init__(self, data):
        self.data = data
        count = self.u16(4)
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)

    def u16(self, at):
        return struct.unpack_from(">H", self.data, at)[0]

    def s16(self, at):
        return struct.unpack_from(">h", self.data, at)[0]

    def table(self, tag):
        return self.tables[tag][0]

    def names(self):
        """{(platform, encoding, name id): text} of the Windows name records."""
        base = self.table("name")
        count, strings = self.u16(base + 2), base + self.u16(base + 4)
        names = {}
        for i in range(count):
            platform, encoding, _, name_id, length, offset = struct.unpack_from(">6H", self.data, base + 6 + 12 * i)
            if platform == 3:
                raw = self.data[strings + offset:strings + offset + length]
                names[(platform, encoding, name_id)] = raw.decode("utf-16-be")
        return names

    def character_maps(self):
        """{(platform, encoding): {code: glyph index}} of the format 4 maps."""
        base = self.table("cmap")
        maps = {}
        for i in range(self.u16(base + 2)):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            if self.u16(sub) == 4:
                maps[(platform, encoding)] = self.format4(sub)
        return maps

    def format4(self, sub):
        segments = self.u16(sub + 6) // 2
        ends, starts = sub + 14, sub + 16 + 2 * segments
        deltas, offsets = starts + 2 * segments, starts + 4 * segments
        mapping = {}
        for s in range(segments):
            start, end = self.u16(starts + 2 * s), self.u16(ends + 2 * s)
            delta, range_offset = self.s16(deltas + 2 * s), self.u16(offsets + 2 * s)
            for code in range(start, min(end, 0xFFFE) + 1):
                if range_offset:
                    glyph = self.u16(offsets + 2 * s + range_offset + 2 * (code - start))
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                else:
                    glyph = (code + delta) & 0xFFFF
                if glyph:
                    mapping[code] = glyph
        return mapping

    def glyph(self, index):
        """The glyph's outline bytes (empty for a blank glyph)."""
        long_offsets = self.s16(self.table("head") + 50)
        loca = self.table("loca")
        if long_offsets:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * index)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * index))
        glyf = self.table("glyf")
        return self.data[glyf + start:glyf + end]

    def box(self, index):
        """(contours, x min, y min, x max, y max) of a glyph."""
        return struct.unpack_from(">5h", self.glyph(index), 0)


class SmileyFontFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(FONT, "rb") as f:
            cls.font = Font(f.read())

    def test_the_face_name_is_corvelle(self):
        names = self.font.names()
        families = {text for (_, _, name_id), text in names.items() if name_id == 1}
        self.assertEqual(families, {"Corvelle"}, names)

    def test_a_symbol_character_map_has_one_glyph_for_each_smiley_letter(self):
        maps = self.font.character_maps()
        self.assertIn((3, 0), maps, "a symbol font (Windows symbol character map)")
        self.assertNotIn((3, 1), maps, "a Unicode map would make the font a text font")
        symbol = maps[(3, 0)]
        glyphs = [symbol.get(SYMBOL_BASE + ord(letter)) for letter in LETTERS]
        self.assertNotIn(None, glyphs, symbol)
        self.assertEqual(len(set(glyphs)), 16, "each letter its own glyph")
        os2 = self.font.table("OS/2")
        code_pages = struct.unpack_from(">I", self.font.data, os2 + 78)[0]
        self.assertTrue(code_pages & (1 << 31), "the symbol code page is declared")

    def test_every_glyph_is_a_whole_face_of_its_own_that_fits_the_height(self):
        symbol = self.font.character_maps()[(3, 0)]
        hhea = self.font.table("hhea")
        ascent, descent = self.font.s16(hhea + 4), self.font.s16(hhea + 6)
        outlines = {}
        for letter in LETTERS:
            with self.subTest(letter=letter):
                index = symbol[SYMBOL_BASE + ord(letter)]
                outline = self.font.glyph(index)
                contours, x_min, y_min, x_max, y_max = self.font.box(index)
                self.assertGreaterEqual(contours, 4, "a rim (two contours) and features")
                self.assertLessEqual(y_max, ascent)
                self.assertGreaterEqual(y_min, descent)
                # Every face has the same round rim: about 940 units across.
                self.assertAlmostEqual(x_max - x_min, 940, delta=30)
                self.assertNotIn(outline, outlines.values(), "the same outline as another letter")
                outlines[letter] = outline

    def test_a_rebuild_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as folder:
            again = os.path.join(folder, "CORVELLE.TTF")
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_smiley_font.py"), again], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(again, "rb") as f:
                self.assertEqual(f.read(), self.font.data)


if __name__ == "__main__":
    unittest.main()
