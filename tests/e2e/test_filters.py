"""The ignore lists and the spam filter of Corvelle.exe in a room of the local
chat service, in YCHT and YMSG, read back from the real controls: a newcomer
who posts a link at once is dropped and auto-ignored, a clone robot's line
under several names is shown once, an ignored user's lines, arrivals and
departures are hidden, and an ignore outlives a restart (kept in the settings
file) while one that has expired does not."""
import time
import unittest

from chat_room import DISPLAY, IDOK, MAIN, USER_LIST, ChatRoomTest
from harness import read_ini

ROOM = "Chat Central:1"
# The menu command of the ignore dialog (ui/commands.h kCmdIgnore) and the
# dialog's controls (session/win32/ignore_dialog.h).
IGNORE_COMMAND = 40178
IGNORE_TITLE = "Ignore"
IGNORE_NAME, IGNORE_DAYS, IGNORE_ADD, IGNORE_LIST = 1301, 1302, 1303, 1305
DAY = 86400
# The demo account's own ignore list, which the web login hands over.
ACCOUNT_IGNORES = ["spam_o_matic"]


class FilterTest(ChatRoomTest):
    def display(self):
        return self.tool("itemtext", MAIN, DISPLAY)

    def users(self):
        return self.tool("rows", MAIN, USER_LIST).splitlines()

    def enter_room(self, label, ini=None):
        """Joins and waits until the room's first list is in the user list,
        so that the members count as already there."""
        corvelle, _ = self.join_room(label, ini)
        self.assertTrue(self.shows("rows", USER_LIST, "sunny_dee"), "the room's users are listed")
        return corvelle

    def settle(self, marker):
        """A line from someone who is never filtered, then waits until it is
        shown: every line the service sent before it has been handled."""
        self.ctl.call("sim", "say", "captain_nemo2001", marker)
        self.assertTrue(self.shows("itemtext", DISPLAY, marker), "the marker line %r is shown" % marker)

    def ignored_names(self):
        """The names in the ignore dialog's list (opened from the menu, then closed)."""
        self.tool("command", MAIN, IGNORE_COMMAND)
        names = self.tool("rows", IGNORE_TITLE, IGNORE_LIST).splitlines()
        self.close_ignore_dialog()
        return names

    def close_ignore_dialog(self):
        self.tool("click", IGNORE_TITLE, IDOK)
        self.tool("gone", IGNORE_TITLE)

    def ignore_in_dialog(self, name, days=None):
        self.tool("command", MAIN, IGNORE_COMMAND)
        self.tool("settext", IGNORE_TITLE, IGNORE_NAME, name)
        if days is not None:
            self.tool("settext", IGNORE_TITLE, IGNORE_DAYS, str(days))
        self.tool("click", IGNORE_TITLE, IGNORE_ADD)
        deadline = time.time() + 10
        while name not in self.tool("rows", IGNORE_TITLE, IGNORE_LIST).splitlines() and time.time() < deadline:
            time.sleep(0.2)
        self.assertIn(name, self.tool("rows", IGNORE_TITLE, IGNORE_LIST).splitlines())
        self.close_ignore_dialog()

    # ---- a newcomer who posts a link at once
    def check_spammer_is_dropped_and_ignored(self, label):
        corvelle = self.enter_room(label)
        # A lure from someone who was in the room before the user (and so
        # arrived, for the window, when the user joined) is only dropped.
        self.ctl.call("sim", "say", "techno_tom", "check out www.tom.example today")
        self.settle("the zeroth marker")
        self.assertNotIn("tom.example", self.display())
        self.assertNotIn("techno_tom is auto ignored", self.display())
        self.assertIn("techno_tom", self.users())
        # A newcomer without a lure word is shown: the filter does not drop newcomers as such.
        self.ctl.call("sim", "enter-say", "nice_nora", ROOM, "hello everybody, nice to be here")
        self.assertTrue(self.shows("itemtext", DISPLAY, "hello everybody, nice to be here"), "a newcomer's line")
        self.assertIn("nice_nora", self.users())

        self.ctl.call("sim", "enter-say", "link_larry", ROOM, "see my pictures at http://larry.example/ now")
        self.assertTrue(self.shows("itemtext", DISPLAY, "link_larry is auto ignored for 1 day. ( try /why and /oops )"),
                        "the auto-ignore is told")
        self.ctl.call("sim", "say", "link_larry", "are you still there")
        self.settle("the first marker")
        shown = self.display()
        self.assertNotIn("larry.example", shown, "the spammer's line is dropped")
        self.assertNotIn("are you still there", shown, "the ignored user's later lines are dropped")
        self.assertTrue(self.shows("rows", USER_LIST, "link_larry", present=False), "the spammer leaves the user list")
        self.assertEqual(sorted(self.ignored_names()), sorted(["link_larry"] + ACCOUNT_IGNORES))
        corvelle.close(MAIN)

    def test_a_spammer_is_dropped_and_auto_ignored_in_ycht(self):
        self.check_spammer_is_dropped_and_ignored("YCHT")

    def test_a_spammer_is_dropped_and_auto_ignored_in_ymsg10(self):
        self.check_spammer_is_dropped_and_ignored("YMSG10")

    # ---- a clone robot
    def check_clone_lines_are_dropped(self, label):
        corvelle = self.enter_room(label)
        line = "come and listen to my new song tonight"
        # Three users who are not buddies (a buddy's lines are never taken for a robot's).
        self.ctl.call("sim", "chorus", line, "rosebud_77", "techno_tom", "webcam_wendy")
        self.settle("the second marker")
        shown = self.display()
        self.assertEqual(shown.count(line), 1, "the line is shown once, not under each name:\n" + shown)
        # The robot's names stay in the room: a clone is dropped, not ignored.
        self.assertTrue({"rosebud_77", "techno_tom", "webcam_wendy"} <= set(self.users()))
        # A different line from one of them is shown again.
        self.ctl.call("sim", "say", "rosebud_77", "something else entirely")
        self.assertTrue(self.shows("itemtext", DISPLAY, "something else entirely"))
        corvelle.close(MAIN)

    def test_a_clone_robots_lines_are_dropped_in_ycht(self):
        self.check_clone_lines_are_dropped("YCHT")

    def test_a_clone_robots_lines_are_dropped_in_ymsg9(self):
        self.check_clone_lines_are_dropped("YMSG9")

    # ---- an ignored user is hidden
    def check_ignored_user_is_hidden(self, label):
        corvelle = self.enter_room(label)
        # One present in the room and one who comes later, both ignored in the dialog.
        self.ignore_in_dialog("rosebud_77")
        self.ignore_in_dialog("penguin_pete")
        self.assertTrue(self.shows("rows", USER_LIST, "rosebud_77", present=False), "an ignored user leaves the list")

        self.ctl.call("sim", "say", "rosebud_77", "roses are red")
        self.ctl.call("sim", "join", "penguin_pete", ROOM)
        self.ctl.call("sim", "say", "penguin_pete", "penguins are black and white")
        self.ctl.call("sim", "away", "penguin_pete", "2")
        self.ctl.call("sim", "leave", "penguin_pete")
        # The same steps from a user who is not ignored are shown.
        self.ctl.call("sim", "join", "lizzy_lou", ROOM)
        self.assertTrue(self.shows("rows", USER_LIST, "lizzy_lou"), "an arrival is listed")
        self.ctl.call("sim", "say", "lizzy_lou", "lizzy is awake at night")
        self.assertTrue(self.shows("itemtext", DISPLAY, "lizzy is awake at night"))
        self.ctl.call("sim", "leave", "lizzy_lou")
        self.settle("the third marker")
        shown = self.display()
        self.assertIn("lizzy_lou * <arrives>", shown)
        self.assertIn("lizzy_lou * <leaves the room>", shown)
        for hidden in ("roses are red", "penguins are black", "penguin_pete", "rosebud_77"):
            self.assertNotIn(hidden, shown, "nothing of an ignored user is shown")
        self.assertNotIn("penguin_pete", self.users())
        self.assertNotIn("rosebud_77", self.users())
        self.assertEqual(sorted(self.ignored_names()), sorted(["penguin_pete", "rosebud_77"] + ACCOUNT_IGNORES))
        corvelle.close(MAIN)

    def test_an_ignored_users_lines_and_presence_are_hidden_in_ycht(self):
        self.check_ignored_user_is_hidden("YCHT")

    def test_an_ignored_users_lines_and_presence_are_hidden_in_ymsg10(self):
        self.check_ignored_user_is_hidden("YMSG10")

    # ---- across a restart
    def test_an_ignore_outlives_a_restart_and_an_expired_one_does_not(self):
        now = int(time.time())
        ini = self.settings("[Ignore]\r\n0=old_olga,0x%08x\r\n1=techno_tom,0x%08x\r\n" % (now - 60, now + 3 * DAY))
        corvelle = self.enter_room("YCHT", ini)
        self.assertEqual(sorted(self.ignored_names()), sorted(["techno_tom"] + ACCOUNT_IGNORES),
                         "the expired entry is dropped when the list is loaded")
        self.ignore_in_dialog("webcam_wendy", days=0)  # for this session only
        self.assertTrue(self.shows("rows", USER_LIST, "webcam_wendy", present=False))
        self.ctl.call("sim", "enter-say", "link_larry", ROOM, "click here for free stuff")
        self.assertTrue(self.shows("itemtext", DISPLAY, "link_larry is auto ignored for 1 day."))
        corvelle.close(MAIN)
        corvelle.wait()

        stored = read_ini(ini).get("Ignore", {})
        entries = {}
        for key, value in stored.items():
            if key.isdigit():
                name, _, expiry = value.rpartition(",")
                entries[name] = int(expiry, 16)
        self.assertEqual(sorted(entries), sorted(["link_larry", "techno_tom", "webcam_wendy"] + ACCOUNT_IGNORES),
                         "stored: %r" % stored)
        self.assertLessEqual(entries["webcam_wendy"], int(time.time()), "a session-only ignore is stored as expired")
        self.assertEqual(entries["techno_tom"], now + 3 * DAY, "a loaded entry keeps its expiry")
        self.assertLessEqual(abs(entries["link_larry"] - (now + DAY)), 600, "the auto-ignore lasts a day")

        # Back in the room, in the other protocol: link_larry and techno_tom
        # are hidden, old_olga is shown.
        self.ctl.call("sim", "logon", "old_olga", ROOM)
        corvelle = self.enter_room("YMSG9", ini)
        self.assertTrue(self.shows("rows", USER_LIST, "old_olga"), "an expired ignore no longer hides the user")
        self.assertIn("webcam_wendy", self.users(), "a session-only ignore ended with the session")
        self.ctl.call("sim", "say", "old_olga", "olga is back again")
        self.ctl.call("sim", "say", "webcam_wendy", "wendy is back too")
        self.ctl.call("sim", "say", "link_larry", "larry is still here")
        self.ctl.call("sim", "say", "techno_tom", "tom is still here")
        self.assertTrue(self.shows("itemtext", DISPLAY, "olga is back again"))
        self.assertTrue(self.shows("itemtext", DISPLAY, "wendy is back too"))
        self.settle("the fourth marker")
        shown = self.display()
        self.assertNotIn("larry is still here", shown)
        self.assertNotIn("tom is still here", shown)
        users = self.users()
        self.assertNotIn("link_larry", users)
        self.assertNotIn("techno_tom", users)
        self.assertEqual(sorted(self.ignored_names()), sorted(["link_larry", "techno_tom"] + ACCOUNT_IGNORES))
        corvelle.close(MAIN)


if __name__ == "__main__":
    unittest.main()
