"""The event macros of Corvelle.exe on the wire: the user writes "<enter!>"
and "<quit!>" replacements (kept in the settings file as the Replacements
dialog keeps them); when the join the user asked for completes, and when the
program is closed while in the room, their expanded texts reach the local
chat service as room text."""
import unittest

from test_room import MAIN, RoomTest


class EventMacroTest(RoomTest):
    def settings(self):
        path = super().settings()
        with open(path, "a", newline="") as f:
            f.write("[Replacement]\r\nVirgin=0x0\r\n"
                    "Nam0=<enter!>\r\nVal0=<me> has entered %ROOM%\r\n"
                    "Nam1=<quit!>\r\nVal1=<i>bye</i> from <me>\r\n")
        return path

    def check_entering_and_quitting(self, label):
        corvelle, proto = self.join_room(label)
        self.ctl.wait(15000, has="demo has entered Chat Central", **self.text_condition(proto))
        mark = self.ctl.mark()
        corvelle.close(MAIN)
        sent = self.ctl.wait(15000, since=mark, has="\x1b[2mbye\x1b[x2m from demo", **self.text_condition(proto))
        self.assertEqual(sent["client"].lower(), "demo")

    def test_entering_and_quitting_in_ycht(self):
        self.check_entering_and_quitting("YCHT")

    def test_entering_and_quitting_in_ymsg10(self):
        self.check_entering_and_quitting("YMSG10")


def load_tests(loader, standard_tests, pattern):
    """Only this file's tests: the room tests it builds on run from their own."""
    return unittest.TestSuite(EventMacroTest(n) for n in sorted(vars(EventMacroTest)) if n.startswith("test_"))


if __name__ == "__main__":
    unittest.main()
