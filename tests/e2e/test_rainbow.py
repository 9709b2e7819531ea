"""The rainbow of Corvelle.exe on the wire: the user's blend set is kept in the
settings file, the Fade button is pressed in the main window's tool bar and a
line is typed into the input line, as a user does; the local chat service
records what reaches the room. A Blended set goes as the server-side fade tag
around the text, a Chunky set is coloured by the program itself, one colour
escape at each change of colour."""
import time
import unittest

from test_room import ESC, INPUT_LINE, MAIN, RoomTest

FADE = 1047  # the tool bar's rainbow button (ui/win32/resource.h)

# Colours as the settings file keeps them: 0x00BBGGRR, the first carrying the
# mode in its top byte (0 Blended, 2 Chunky).
RED, BLUE = 0x0000FF, 0xFF0000


def stored_blend(mode, *colours):
    first, *others = colours
    return "0x%08X," % (mode << 24 | first) + "".join("0x%06X," % c for c in others)


class RainbowTest(RoomTest):
    blend = ""

    def settings(self):
        path = super().settings()
        with open(path, "r", newline="") as f:
            text = f.read()
        # The set is the user's current one; the Blender does not pop up.
        extra = "Blend=%s\r\nBlendName=e2e\r\nAutoBlend=0x0\r\n" % self.blend
        with open(path, "w", newline="") as f:
            f.write(text.replace("[Options]\r\n", "[Options]\r\n" + extra, 1))
        return path

    def type_with_rainbow(self, label, typed, expected):
        corvelle, proto = self.join_room(label)
        mark = self.ctl.mark()
        self.tool("click", MAIN, FADE)
        time.sleep(0.3)
        self.tool("enter", MAIN, INPUT_LINE, typed)
        sent = self.ctl.wait(15000, since=mark, has=expected, **self.text_condition(proto))
        self.assertEqual(sent["client"].lower(), "demo")
        corvelle.close(MAIN)

    def test_a_blended_set_goes_as_the_fade_tag_in_ycht(self):
        self.blend = stored_blend(0, RED, BLUE)
        self.type_with_rainbow("YCHT", "over the rainbow", "<fade #ff0000,#0000ff>over the rainbow</fade>")

    def test_a_chunky_set_colours_the_text_itself_in_ymsg10(self):
        # "rainbow" and its terminator are 8 positions: two blocks of four.
        self.blend = stored_blend(2, RED, BLUE)
        self.type_with_rainbow("YMSG10", "rainbow", ESC + "[#ff0000mrain" + ESC + "[#0000ffmbow")


def load_tests(loader, standard_tests, pattern):
    """Only this file's tests: the room tests it builds on run from their own."""
    return unittest.TestSuite(RainbowTest(name) for name in sorted(vars(RainbowTest)) if name.startswith("test_"))


if __name__ == "__main__":
    unittest.main()
