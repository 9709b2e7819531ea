"""Corvelle.exe in a room of the local chat service, in YCHT, YMSG 9 and
YMSG 10, the protocol chosen with the Chat panel's protocol button as a user
does: log in, join, type into the input line and send text from another
program; the service records what reaches it. Then the room as the window
shows it: the users in the list, their lines, an arrival and a departure, an
away notice and a buddy coming online, read back from the real controls."""
import time
import unittest

from chat_room import BOLD, BUDDIES, DISPLAY, IDCANCEL, INPUT_LINE, MAIN, USER_LIST, ChatRoomTest
from harness import CORVELLE, winpath, wintool

BUDDY_LIST = 1001  # session/win32/buddy_window.h
ESC = "\x1b"


class RoomTest(ChatRoomTest):
    def text_condition(self, proto):
        return dict(dir="in", proto=proto, service=0x41 if proto == "ycht" else 168)

    def check_typed_text_reaches_the_service(self, label):
        corvelle, proto = self.join_room(label)
        mark = self.ctl.mark()
        self.tool("click", MAIN, BOLD)
        time.sleep(0.3)
        self.tool("enter", MAIN, INPUT_LINE, "hello <red>room</x>")
        # Bold, the colour list's colour (black, "30", on a fresh start), the tags.
        sent = self.ctl.wait(15000, since=mark, has=ESC + "[1m" + ESC + "[30mhello " + ESC + "[38mroom" + ESC + "[m",
                             **self.text_condition(proto))
        self.assertEqual(sent["client"].lower(), "demo")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "the input line is emptied")

        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/wallpaper Linux")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** /wallpaper is not available yet"))

        self.tool("copydata", MAIN, "WM_Corvelle", "a line from another program")
        self.ctl.wait(15000, since=mark, has="a line from another program", **self.text_condition(proto))
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="Linux"), 0, "the command line was not sent")
        corvelle.close(MAIN)

    def check_room_is_shown(self, label):
        corvelle, proto = self.join_room(label)
        shows = self.shows
        self.assertTrue(shows("rows", USER_LIST, "sunny_dee"), "the room's users are listed")
        self.assertTrue(shows("rows", USER_LIST, "demo"), "the user is listed")
        self.ctl.call("sim", "say", "sunny_dee", "good morning everybody")
        self.assertTrue(shows("itemtext", DISPLAY, "good morning everybody"), "a user's line is shown")
        self.ctl.call("sim", "join", "penguin_pete", "Chat Central:1")
        self.assertTrue(shows("rows", USER_LIST, "penguin_pete"), "an arrival is listed")
        self.ctl.call("sim", "leave", "penguin_pete")
        self.assertTrue(shows("rows", USER_LIST, "penguin_pete", present=False), "a departure leaves the list")
        self.ctl.call("sim", "away", "sunny_dee", "2")
        self.assertTrue(shows("itemtext", DISPLAY, "(Busy)"), "an away notice is shown")
        self.ctl.call("sim", "logoff", "klaus_de")
        self.ctl.call("sim", "logon", "klaus_de")
        self.assertTrue(shows("itemtext", DISPLAY, "in chat and on pager"), "a buddy coming online is shown")
        corvelle.close(MAIN)

    def test_the_buddies_button_shows_the_buddy_file(self):
        self.write("ROOM_buddy.INI", "[buddy]\r\n0=pal_one\r\n1=pal_two\r\n\r\n")
        corvelle = self.start(CORVELLE, "-i", winpath(self.settings()))
        corvelle.wait_window(MAIN)
        self.tool("click", "Login", IDCANCEL, 30000)
        self.tool("click", MAIN, BUDDIES)
        deadline = time.time() + 15
        rows = ""
        while time.time() < deadline:
            code, rows = wintool("rows", "demo's Buddys", BUDDY_LIST)
            if code == 0 and rows:
                break
            time.sleep(0.3)
        self.assertEqual(rows.splitlines(), ["---- pal_one", "---- pal_two"])
        corvelle.close(MAIN)

    def test_typed_text_reaches_the_service_in_ycht(self):
        self.check_typed_text_reaches_the_service("YCHT")

    def test_typed_text_reaches_the_service_in_ymsg9(self):
        self.check_typed_text_reaches_the_service("YMSG9")

    def test_typed_text_reaches_the_service_in_ymsg10(self):
        self.check_typed_text_reaches_the_service("YMSG10")

    def test_the_room_is_shown_in_ycht(self):
        self.check_room_is_shown("YCHT")

    def test_the_room_is_shown_in_ymsg9(self):
        self.check_room_is_shown("YMSG9")

    def test_the_room_is_shown_in_ymsg10(self):
        self.check_room_is_shown("YMSG10")


if __name__ == "__main__":
    unittest.main()
