"""The program as users get it (build/win/release): stripped of its symbols,
which stay beside it in a file that the program's debug link names, and it
starts, makes its settings file and closes like the program the other tests
run."""
import os
import struct
import zlib

from harness import BUILD, CORVELLE, WineTest, calibrated_line, read_ini, winpath

RELEASE = os.path.join(BUILD, "release", "Corvelle.exe")
SYMBOLS = RELEASE + ".debug"


def pe_sections(path):
    """{name: bytes} of a PE file's sections; long names through the string table."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise AssertionError(f"{path} is not a PE file")
    count, _, symbols, symbol_count, optional_size = struct.unpack_from("<HIIIH", data, header + 6)
    strings = symbols + symbol_count * 18
    table = header + 24 + optional_size
    sections = {}
    for i in range(count):
        entry = data[table + 40 * i:table + 40 * (i + 1)]
        name = entry[:8].rstrip(b"\0").decode("latin-1")
        if name.startswith("/"):
            at = strings + int(name[1:])
            name = data[at:data.index(b"\0", at)].decode("latin-1")
        virtual_size, _, raw_size, raw_at = struct.unpack_from("<IIII", entry, 8)
        sections[name] = data[raw_at:raw_at + min(virtual_size or raw_size, raw_size)]
    return sections


class ReleaseProgramTest(WineTest):
    def test_stripped_with_its_symbols_beside_it(self):
        shipped, built = pe_sections(RELEASE), pe_sections(CORVELLE)
        self.assertIn(".debug_info", built)
        self.assertFalse([name for name in shipped if name.startswith(".debug")], "symbols left in the program")
        self.assertEqual(shipped[".text"], built[".text"], "the release program runs other code")
        self.assertLess(os.path.getsize(RELEASE) * 10, os.path.getsize(CORVELLE))
        self.assertIn(".debug_info", pe_sections(SYMBOLS))
        # The debug link: the symbol file's name, zero-padded to 4 bytes, then its CRC-32.
        link = shipped[".gnu_debuglink"]
        self.assertEqual(link[:link.index(b"\0")], b"Corvelle.exe.debug")
        with open(SYMBOLS, "rb") as f:
            self.assertEqual(struct.unpack_from("<I", link, len(link) - 4)[0], zlib.crc32(f.read()))

    def test_starts_and_closes_under_wine(self):
        ini = self.write("T.INI", "[Options]\r\n" + calibrated_line() + "\r\n")
        corvelle = self.start(RELEASE, "-i", winpath(ini))
        corvelle.wait_window("Corvelle:class")
        corvelle.close("Corvelle:class")
        self.assertEqual(corvelle.wait(), 0)
        settings = read_ini(ini)
        self.assertIn("Version", settings["Options"])  # written at start-up
        self.assertIn("Main", settings["Placement"])  # written by the close sequence
