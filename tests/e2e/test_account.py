"""Corvelle.exe in a room of the local chat service, with what the program's
object graph connects: the account's lists from the web login (its ignored
users hidden, its offline buddies in the buddy window), a second join asked
for with the Room button (the new room's users listed), and the scheme's name
column and a hidden style in the chat display."""
import time
import unittest

from chat_room import BUDDIES, DISPLAY, IDOK, MAIN, USER_LIST, ChatRoomTest
from harness import wintool

BUDDY_LIST = 1001  # session/win32/buddy_window.h
ROOM_COMMAND = 1054  # ui/commands.h kCmdRoomButton: the Room button
# The text question box of the Room button (ui/win32/desktop_surface.cpp).
JOIN_TITLE, JOIN_TEXT = "Join a Room", 102


class AccountTest(ChatRoomTest):
    def display(self):
        return self.tool("itemtext", MAIN, DISPLAY)

    def users(self):
        return self.tool("rows", MAIN, USER_LIST).splitlines()

    def buddy_rows(self, expected, timeout=15):
        """The buddy window's rows once `expected` is among them."""
        deadline = time.time() + timeout
        rows = []
        while time.time() < deadline:
            code, out = wintool("rows", "demo's Buddys", BUDDY_LIST)
            rows = out.splitlines() if code == 0 else []
            if expected in rows:
                break
            time.sleep(0.3)
        return rows

    def settle(self, marker):
        """A line from someone who is never filtered, then waits until it is
        shown: every line the service sent before it has been handled."""
        self.ctl.call("sim", "say", "captain_nemo2001", marker)
        self.assertTrue(self.shows("itemtext", DISPLAY, marker), "the marker line %r is shown" % marker)

    def check_account_lists(self, label):
        # An account buddy who is not online, and the account's ignore list
        # (spam_o_matic, who sits in the room).
        self.ctl.call("buddy", "demo", "olga_offline", "Friends")
        corvelle, _ = self.join_room(label)
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee"), "the room's users are listed")
        self.assertNotIn("spam_o_matic", self.users(), "the account's ignored user is not listed")
        self.ctl.call("sim", "say", "spam_o_matic", "buy my cheap stuff today")
        self.settle("the first marker")
        self.assertNotIn("buy my cheap stuff", self.display(), "the account's ignored user is not shown")

        self.tool("click", MAIN, BUDDIES)
        rows = self.buddy_rows("---Y olga_offline")
        self.assertIn("---Y olga_offline", rows, "the account's offline buddy is in the buddy window")
        self.assertIn("CP-Y sunny_dee", rows, "an online buddy of the account too")
        corvelle.close(MAIN)

    def test_the_accounts_lists_arrive_with_the_login_in_ycht(self):
        self.check_account_lists("YCHT")

    def test_the_accounts_lists_arrive_with_the_login_in_ymsg9(self):
        self.check_account_lists("YMSG9")

    def check_second_join(self, label):
        corvelle, proto = self.join_room(label)
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee"), "the first room's users are listed")
        mark = self.ctl.mark()
        self.tool("command", MAIN, ROOM_COMMAND)
        self.tool("settext", JOIN_TITLE, JOIN_TEXT, "Berlin")
        self.tool("click", JOIN_TITLE, IDOK)
        self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x11 if proto == "ycht" else 152)
        self.assertTrue(self.shows("rows", USER_LIST, "klaus_de"), "the new room's users are listed")
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee", present=False), "the old room's users are gone")
        self.assertTrue(self.shows("itemtext", DISPLAY, "You are now in Berlin:1"), "the new room's banner")
        self.assertNotIn("BOGUS", self.display(), "the entry was the one asked for")
        corvelle.close(MAIN)

    def test_a_second_join_lists_the_new_rooms_users_in_ycht(self):
        self.check_second_join("YCHT")

    def test_a_second_join_lists_the_new_rooms_users_in_ymsg10(self):
        self.check_second_join("YMSG10")

    def test_the_name_column_and_a_hidden_style_follow_the_scheme(self):
        # Scheme 0: names left-aligned in 32 columns, arrivals hidden.
        ini = self.settings("[Font0]\r\nAlign=0x1\r\n[Show0]\r\nArrive=0x0\r\n")
        corvelle, _ = self.join_room("YCHT", ini)
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee"), "the room's users are listed")
        self.ctl.call("sim", "join", "penguin_pete", "Chat Central:1")
        self.assertTrue(self.shows("rows", USER_LIST, "penguin_pete"), "the arrival is listed")
        self.ctl.call("sim", "say", "sunny_dee", "good morning everybody")
        self.assertTrue(self.shows("itemtext", DISPLAY, "good morning everybody"), "the line is shown")
        text = self.display()
        self.assertIn("sunny_dee" + " " * 23 + " : good morning everybody", text, "the name fills 32 columns")
        self.assertNotIn("<arrives>", text, "the arrival's style is hidden")
        corvelle.close(MAIN)


if __name__ == "__main__":
    unittest.main()
