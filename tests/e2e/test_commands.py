"""The commands of Corvelle.exe's input line against the local chat service:
a doubled slash sends the text after the first, /say sends its text without
macros, a switch command saves its setting in the settings file at once, a
":" line sends the emote of the emotes file beside the program, a command
that is not available yet keeps the line and says so, and "/" completion
offers the commands."""
import os
import time
import unittest

from harness import BUILD, read_ini
from test_room import DISPLAY, INPUT_LINE, MAIN, RoomTest

EMOTE_MENU = 40180  # ui/commands.h kCmdEmoteMenu
EMOTES_TARGET_BOX = 1202  # extras/win32/emotes_window.h
EMOTES = "Emotes of the test\r\n%START%\r\nhug]hugs %N|hugs %N warmly\r\n\r\n"


class CommandsTest(RoomTest):
    enter_macro = None

    def settings(self, extra=""):
        if self.enter_macro:
            extra += "[Replacement]\r\nVirgin=0x0\r\nNam0=<enter!>\r\nVal0=%s\r\n" % self.enter_macro
        return super().settings(extra)

    def enter(self, line):
        self.tool("enter", MAIN, INPUT_LINE, line)

    def sent(self, proto, mark, text):
        return self.ctl.wait(15000, since=mark, has=text, **self.text_condition(proto))

    def check_commands_on_the_wire(self, label):
        ini = self.settings()
        corvelle, proto = self.join_room(label, ini)

        mark = self.ctl.mark()
        self.enter("//text after a slash")
        self.sent(proto, mark, "/text after a slash")

        mark = self.ctl.mark()
        self.enter("/say %NAME% as typed")
        self.sent(proto, mark, "%NAME% as typed")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "a command that is done empties the line")

        self.enter("/history 0")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** history: OFF"))
        self.assertEqual(read_ini(ini)["Options"].get("History"), "0x0", "saved at once")

        self.enter("/help")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** /help is not available yet"))
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/help", "the input line keeps it")
        corvelle.close(MAIN)

    def test_commands_on_the_wire_in_ycht(self):
        self.check_commands_on_the_wire("YCHT")

    def test_commands_on_the_wire_in_ymsg10(self):
        self.check_commands_on_the_wire("YMSG10")

    def test_an_event_macros_command_runs_in_ymsg9(self):
        self.enter_macro = "/say entered %ROOM%"
        corvelle, proto = self.join_room("YMSG9")
        self.ctl.wait(15000, has="entered Chat Central", **self.text_condition(proto))
        self.assertEqual(self.ctl.count(dir="in", has="/say"), 0, "the command line itself is not sent")
        corvelle.close(MAIN)

    def test_an_emote_of_the_file_beside_the_program(self):
        path = os.path.join(BUILD, "emotions.dat")
        self.assertFalse(os.path.exists(path), "no emotes file of another run beside the program")
        with open(path, "w", newline="") as f:
            f.write(EMOTES)
        self.addCleanup(os.remove, path)
        corvelle, proto = self.join_room("YMSG10", self.settings("[Emote]\r\nGender=0x1\r\n"))
        mark = self.ctl.mark()
        self.enter(":hug sunny_dee")
        sent = self.sent(proto, mark, "hugs sunny_dee warmly")
        self.assertIn(["124", "2"], [list(f) for f in sent["fields"]], "sent as an emote")

        self.tool("command", MAIN, EMOTE_MENU)  # F10, Toys > Emote
        self.assertEqual(self.tool("itemtext", "Emotes", EMOTES_TARGET_BOX), "&To user", "the Emotes window opens")
        corvelle.close(MAIN)

    def test_slash_completion_offers_the_commands(self):
        corvelle = self.start_alone()
        self.tool("complete", MAIN, INPUT_LINE, "/nohis")
        deadline = time.time() + 10
        while self.tool("itemtext", MAIN, INPUT_LINE) != "/nohistory" and time.time() < deadline:
            time.sleep(0.3)
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/nohistory", "one candidate completes the word")
        self.tool("complete", MAIN, INPUT_LINE, "/p")
        rows = []
        while time.time() < deadline + 10:
            code, out = self.try_tool("popup", MAIN, INPUT_LINE)
            if code == 0:
                rows = out.splitlines()
                break
            time.sleep(0.3)
        self.assertEqual(rows[0], "160x88", "the list box's size")
        for name in ("/paste", "/ping", "/pkt", "/play", "/pm", "/pop3def", "/profile"):
            self.assertIn(name, rows[1:])
        self.assertNotIn("/noping", rows[1:])
        corvelle.close(MAIN)

    def start_alone(self):
        """Corvelle without a connection, the Login panel cancelled."""
        from harness import CORVELLE, winpath
        from test_room import IDCANCEL
        corvelle = self.start(CORVELLE, "-i", winpath(self.settings()))
        corvelle.wait_window(MAIN)
        self.tool("click", "Login", IDCANCEL, 30000)
        return corvelle

    def try_tool(self, *args):
        from harness import wintool
        return wintool(*args)


def load_tests(loader, standard_tests, pattern):
    """Only this file's tests: the room tests it builds on run from their own."""
    return unittest.TestSuite(CommandsTest(n) for n in sorted(vars(CommandsTest)) if n.startswith("test_"))


if __name__ == "__main__":
    unittest.main()
