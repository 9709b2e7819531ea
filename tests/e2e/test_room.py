"""Corvelle.exe in a room of the local chat service, in YCHT, YMSG 9 and
YMSG 10, the protocol chosen with the Chat panel's protocol button as a user
does: log in, join, type into the input line and send text from another
program; the service records what reaches it. Then the room as the window
shows it: the users in the list, their lines, an arrival and a departure, an
away notice and a buddy coming online, read back from the real controls."""
import os
import sys
import time
import unittest

from harness import CORVELLE, SOURCE, WineTest, calibrated_line, winpath, wintool

sys.path.insert(0, os.path.join(SOURCE, "tools", "localservice"))
from localsvc.client import LocalService  # noqa: E402

MAIN = "Corvelle:class"
# Control ids of the main window and of the Chat panel (ui/win32/resource.h,
# ui/win32/login_panel_ids.h).
DISPLAY, INPUT_LINE, USER_LIST, BUDDIES, BOLD = 1020, 1021, 1022, 1041, 1043
BUDDY_LIST = 1001  # session/win32/buddy_window.h
CHAT_SERVER, CHAT_PORT, CHAT_PROTOCOL, CHAT_PROTOCOL_LABEL = 4147, 4148, 4149, 4150
IDOK, IDCANCEL = 1, 2
ESC = "\x1b"

PROTOCOLS = {
    # label: (presses of the protocol button from YCHT, the service's port name, the YMSG version)
    "YCHT": (0, "ycht", None),
    "YMSG9": (1, "ymsg", 9),
    "YMSG10": (2, "ymsg", 10),
}


def binary(data):
    return data.hex().upper() + format(sum(data) & 0xFF, "02X")


class RoomTest(WineTest):
    def setUp(self):
        super().setUp()
        self.service = LocalService(["--quiet-room", "--seed", "7"])
        self.service.start()
        self.addCleanup(self.service.stop)
        self.ctl = self.service.control()
        self.addCleanup(self.ctl.close)

    def settings(self):
        http = "127.0.0.1:%d" % self.service.ports["http"]
        password = bytes(~b & 0xFF for b in b"demo".ljust(32, b"\0"))
        options = [
            ("Name", "demo"), ("Pass", binary(password)), ("PassKeep", "0x1"), ("AutoConnect", "0x0"),
            ("AuthHost", http), ("AuthPort", "0x50"), ("AuthPost", "0x1"),
            ("BuddyServer", http), ("AccountServer", http), ("RoomServer", http),
            ("Serv", "127.0.0.1"), ("Port", "0x%X" % self.service.ports["ycht"]), ("LastRoom", "Chat Central"),
        ]
        text = "[Options]\r\n" + "".join("%s=%s\r\n" % kv for kv in options) + calibrated_line() + "\r\n"
        return self.write("ROOM.INI", text + "[Room]\r\n0=Chat Central\r\n")

    def tool(self, *args):
        code, out = wintool(*args)
        self.assertEqual(code, 0, "wintool %s failed" % " ".join(map(str, args)))
        return out

    def join_room(self, label):
        """Starts Corvelle, logs in through the Login panel, picks the protocol
        on the Chat panel and waits until the service saw the join."""
        presses, port_name, version = PROTOCOLS[label]
        corvelle = self.start(CORVELLE, "-i", winpath(self.settings()))
        corvelle.wait_window(MAIN)
        self.tool("click", "Login", IDOK, 30000)
        corvelle.answer("127.0.0.1", "yes", 30000)  # the login server is outside the service's domain
        self.assertIn(self.tool("itemtext", "Chat", CHAT_PROTOCOL_LABEL), PROTOCOLS)  # waits for the panel
        for _ in range(presses):
            time.sleep(0.3)
            self.tool("click", "Chat", CHAT_PROTOCOL)
        deadline = time.time() + 10
        while self.tool("itemtext", "Chat", CHAT_PROTOCOL_LABEL) != label and time.time() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.tool("itemtext", "Chat", CHAT_PROTOCOL_LABEL), label)
        self.tool("settext", "Chat", CHAT_SERVER, "127.0.0.1")
        self.tool("settext", "Chat", CHAT_PORT, str(self.service.ports[port_name]))
        self.tool("click", "Chat", IDOK)
        corvelle.answer("127.0.0.1", "yes", 30000)  # the chat server too
        proto = "ycht" if version is None else "ymsg"
        join = self.ctl.wait(25000, dir="in", proto=proto, service=0x11 if version is None else 152)
        if version is not None:
            self.assertEqual(join["version"], version)
        # The service's answer has reached the window once the user list fills
        # or, at the least, the room's entry has been sent.
        self.ctl.wait(10000, dir="out", proto=proto, service=0x11 if version is None else 152)
        return corvelle, proto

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
        self.tool("enter", MAIN, INPUT_LINE, "/join Linux")
        deadline = time.time() + 10
        while "Commands are not available yet" not in self.tool("itemtext", MAIN, DISPLAY) and time.time() < deadline:
            time.sleep(0.2)
        self.assertIn("Commands are not available yet", self.tool("itemtext", MAIN, DISPLAY))

        self.tool("copydata", MAIN, "WM_Corvelle", "a line from another program")
        self.ctl.wait(15000, since=mark, has="a line from another program", **self.text_condition(proto))
        self.assertEqual(self.ctl.count(since=mark, dir="in", has="Linux"), 0, "the command line was not sent")
        corvelle.close(MAIN)

    def check_room_is_shown(self, label):
        corvelle, proto = self.join_room(label)

        def shows(verb, control, text, present=True, timeout=15):
            deadline = time.time() + timeout
            while time.time() < deadline:
                if (text in self.tool(verb, MAIN, control)) == present:
                    return True
                time.sleep(0.3)
            return False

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
