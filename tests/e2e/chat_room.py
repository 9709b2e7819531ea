"""Corvelle.exe in a room of the local chat service: the service started for
each test, a settings file that logs in to it, and the steps a user takes to
log in and join through the Login and Chat panels, in YCHT, YMSG 9 or YMSG 10
(chosen with the Chat panel's protocol button)."""
import os
import sys
import time

from harness import CORVELLE, SOURCE, WineTest, calibrated_line, winpath, wintool

sys.path.insert(0, os.path.join(SOURCE, "tools", "localservice"))
from localsvc.client import LocalService  # noqa: E402

MAIN = "Corvelle:class"
# Control ids of the main window and of the Chat panel (ui/win32/resource.h,
# ui/win32/login_panel_ids.h).
DISPLAY, INPUT_LINE, USER_LIST, BUDDIES, BOLD = 1020, 1021, 1022, 1041, 1043
CHAT_SERVER, CHAT_PORT, CHAT_PROTOCOL, CHAT_PROTOCOL_LABEL = 4147, 4148, 4149, 4150
IDOK, IDCANCEL = 1, 2

PROTOCOLS = {
    # label: (presses of the protocol button from YCHT, the service's port name, the YMSG version)
    "YCHT": (0, "ycht", None),
    "YMSG9": (1, "ymsg", 9),
    "YMSG10": (2, "ymsg", 10),
}


def binary(data):
    return data.hex().upper() + format(sum(data) & 0xFF, "02X")


class ChatRoomTest(WineTest):
    """A test with the local chat service running (quiet room, fixed seed)."""

    def setUp(self):
        super().setUp()
        self.service = LocalService(["--quiet-room", "--seed", "7"])
        self.service.start()
        self.addCleanup(self.service.stop)
        self.ctl = self.service.control()
        self.addCleanup(self.ctl.close)

    def settings(self, extra=""):
        """Writes ROOM.INI for the demo account; `extra` is appended as it is."""
        http = "127.0.0.1:%d" % self.service.ports["http"]
        password = bytes(~b & 0xFF for b in b"demo".ljust(32, b"\0"))
        options = [
            ("Name", "demo"), ("Pass", binary(password)), ("PassKeep", "0x1"), ("AutoConnect", "0x0"),
            ("AuthHost", http), ("AuthPort", "0x50"), ("AuthPost", "0x1"),
            ("BuddyServer", http), ("AccountServer", http), ("RoomServer", http),
            ("Serv", "127.0.0.1"), ("Port", "0x%X" % self.service.ports["ycht"]), ("LastRoom", "Chat Central"),
        ]
        text = "[Options]\r\n" + "".join("%s=%s\r\n" % kv for kv in options) + calibrated_line() + "\r\n"
        return self.write("ROOM.INI", text + "[Room]\r\n0=Chat Central\r\n" + extra)

    def tool(self, *args):
        code, out = wintool(*args)
        self.assertEqual(code, 0, "wintool %s failed" % " ".join(map(str, args)))
        return out

    def join_room(self, label, ini=None):
        """Starts Corvelle with `ini` (a fresh settings file by default), logs
        in through the Login panel, picks the protocol on the Chat panel and
        waits until the service saw the join. Returns (program, protocol)."""
        presses, port_name, version = PROTOCOLS[label]
        corvelle = self.start(CORVELLE, "-i", winpath(ini or self.settings()))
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

    def shows(self, verb, control, text, present=True, timeout=15):
        """Waits until `text` is (or is no longer) in what `wintool verb`
        reads from the main window's control; True when it came to be."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if (text in self.tool(verb, MAIN, control)) == present:
                return True
            time.sleep(0.3)
        return False
