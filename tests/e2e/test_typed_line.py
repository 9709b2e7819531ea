"""The typed line of Corvelle.exe on the wire: text typed in the code page
reaches the local chat service as UTF-8 (the system's 1252, and 1251 chosen
in the settings), so does an event macro's text, and a line another program gives through WM_COPYDATA
"WM_Corvelle" goes the way of the same line typed: the same packet for chat
text, the same refusal for a command that is not available."""
import time
import unittest

from test_room import BOLD, DISPLAY, INPUT_LINE, MAIN, RoomTest

LATIN_TEXT = "gr\u00fc\u00dfe \u00e4"          # typed as the 1252 bytes 67 72 FC DF 65 20 E4
LATIN_UTF8 = "gr\u00c3\u00bc\u00c3\u009fe \u00c3\u00a4"  # its UTF-8 bytes, one character a byte
CYRILLIC_BYTES = "\u00e0\u00e1\u00e2"       # the bytes E0 E1 E2: "абв" in 1251
CYRILLIC_UTF8 = "\u00d0\u00b0\u00d0\u00b1\u00d0\u00b2"


class TypedLineTest(RoomTest):
    code_page = None
    enter_macro = None

    def settings(self, extra=""):
        path = super().settings(extra)
        with open(path, "r", newline="", encoding="latin-1") as f:
            text = f.read()
        if self.code_page:
            text = text.replace("[Options]\r\n", "[Options]\r\nUseCodePage=0x1\r\nCodePage=0x%X\r\n" % self.code_page, 1)
        if self.enter_macro:
            text += "[Replacement]\r\nVirgin=0x0\r\nNam0=<enter!>\r\nVal0=%s\r\n" % self.enter_macro
        with open(path, "w", newline="", encoding="latin-1") as f:
            f.write(text)
        return path

    def check_typed_text_goes_out_as_utf8(self, label, typed, utf8):
        corvelle, proto = self.join_room(label)
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, typed)
        sent = self.ctl.wait(15000, since=mark, has=utf8, **self.text_condition(proto))
        self.assertNotIn(typed, bytes.fromhex(sent["hex"]).decode("latin-1"), "no code-page byte goes out")
        corvelle.close(MAIN)

    def test_a_typed_umlaut_goes_out_as_utf8_in_ycht(self):
        self.check_typed_text_goes_out_as_utf8("YCHT", LATIN_TEXT, LATIN_UTF8)

    def test_a_typed_umlaut_goes_out_as_utf8_in_ymsg10(self):
        self.check_typed_text_goes_out_as_utf8("YMSG10", LATIN_TEXT, LATIN_UTF8)

    def test_text_of_code_page_1251_goes_out_as_utf8(self):
        self.code_page = 1251
        self.check_typed_text_goes_out_as_utf8("YMSG9", CYRILLIC_BYTES, CYRILLIC_UTF8)

    def test_an_event_macro_goes_out_as_utf8(self):
        self.enter_macro = LATIN_TEXT + " in %ROOM%"
        corvelle, proto = self.join_room("YMSG10")
        self.ctl.wait(15000, has=LATIN_UTF8 + " in Chat Central", **self.text_condition(proto))
        corvelle.close(MAIN)

    def check_a_given_line_goes_as_if_typed(self, label):
        corvelle, proto = self.join_room(label)
        self.tool("click", MAIN, BOLD)
        time.sleep(0.3)
        line = "same <red>line</x> " + LATIN_TEXT
        packets = []
        for give in (lambda: self.tool("enter", MAIN, INPUT_LINE, line),
                     lambda: self.tool("copydata", MAIN, "WM_Corvelle", line)):
            mark = self.ctl.mark()
            give()
            packets.append(self.ctl.wait(15000, since=mark, has=LATIN_UTF8, **self.text_condition(proto)))
        typed, given = packets
        self.assertIn("\x1b[1m", bytes.fromhex(typed["hex"]).decode("latin-1"), "the Bold button applies")
        self.assertEqual(given["fields"], typed["fields"])

        mark = self.ctl.mark()
        refusal = "*** /wallpaper is not available yet"
        self.tool("enter", MAIN, INPUT_LINE, "/wallpaper Linux")
        self.assertTrue(self.shows("itemtext", DISPLAY, refusal), "the typed command is refused")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/wallpaper Linux", "the input line keeps it")
        self.tool("copydata", MAIN, "WM_Corvelle", "/wallpaper Linux")
        deadline = time.time() + 15
        while self.tool("itemtext", MAIN, DISPLAY).count(refusal) < 2 and time.time() < deadline:
            time.sleep(0.3)
        self.assertEqual(self.tool("itemtext", MAIN, DISPLAY).count(refusal), 2, "the given command is refused too")
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="Linux"), 0, "no command line was sent")
        corvelle.close(MAIN)

    def test_a_given_line_goes_as_if_typed_in_ycht(self):
        self.check_a_given_line_goes_as_if_typed("YCHT")

    def test_a_given_line_goes_as_if_typed_in_ymsg9(self):
        self.check_a_given_line_goes_as_if_typed("YMSG9")


def load_tests(loader, standard_tests, pattern):
    """Only this file's tests: the room tests it builds on run from their own."""
    return unittest.TestSuite(TypedLineTest(n) for n in sorted(vars(TypedLineTest)) if n.startswith("test_"))


if __name__ == "__main__":
    unittest.main()
