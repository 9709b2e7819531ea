"""Corvelle.exe starting the webcam programs from its input line, in a room
of the local chat service: /see starts Lumeni with the session's values, /show
fetches the uploader page's token and starts Beamor for the main window. The
programs host the control stand-in, which records what they were given."""
import hashlib
import os
import unittest
from unittest import mock

from chat_room import DISPLAY, IDCANCEL, INPUT_LINE, MAIN, ChatRoomTest
from harness import CORVELLE, winpath, wintool
from test_webcam_viewer import TARGET, VIEW
from webcam_programs import WebcamTest, webcamtool

UPLOADER_STARTUP = ["create uploader", "activate", "advise", "8 1", '17 "us"', '10 "demo"']


def room_token(name):
    """The webcam token the local chat service gives `name` with a room entry."""
    return "wc" + hashlib.md5(("webcam:" + name).encode()).hexdigest()[:16]


def page_token(name):
    """The token on the service's uploader page for `name`."""
    return "up" + hashlib.md5(("upload:" + name).encode()).hexdigest()[:24]


class WebcamLaunchTest(WebcamTest, ChatRoomTest):
    def setUp(self):
        super().setUp()
        # Corvelle passes its environment on to the programs it starts, and so
        # to the stand-in inside them.
        environment = mock.patch.dict(os.environ, {"CRV_WEBCAM_RECORD": winpath(self.record_file),
                                                   "CRV_WEBCAM_STANDIN": ""})
        environment.start()
        self.addCleanup(environment.stop)
        for title in ("Lumeni", "Beamor"):
            self.addCleanup(self.close_if_open, title)
        with open(self.beamor_ini, "w", newline="") as f:
            f.write("[Beamor]\r\nRemind=1\r\n")

    @staticmethod
    def close_if_open(title):
        if wintool("gone", title, 0)[0] != 0:
            webcamtool("close", title)

    def type_line(self, line):
        self.tool("enter", MAIN, INPUT_LINE, line)

    def wait_join(self, since, presence):
        return self.ctl.wait(15000, since=since, dir="in", proto="ycht", service=0x11, field__1=presence)

    def check_see_starts_lumeni_with_the_sessions_values(self, label, cases):
        """`cases`: (typed line, the target Lumeni shows)."""
        self.join_room(label)
        for typed, target in cases:
            with self.subTest(typed=typed):
                open(self.record_file, "w").close()
                self.type_line(typed)
                self.wait_calls(["create viewer", "activate", "advise"])
                self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "the command is done")
                self.assertEqual(wintool("itemtext", "Lumeni", TARGET)[1], target)
                self.assertEqual(wintool("click", "Lumeni", VIEW)[0], 0)
                # e="22" ([Options] AllowAdult is on by default), the room
                # without its "::" part, the token of the room's entry and
                # the Chat ID beside it.
                self.wait_calls(["8 1", "12 22", '24 "us"', '10 "demo"', '16 "Chat Central:1"', '14 "%s"' % target,
                                 '17 "%s"' % room_token("demo"), "19"])
                webcamtool("close", "Lumeni")
                self.assertEqual(wintool("gone", "Lumeni", 20000)[0], 0)

    def test_see_starts_lumeni_with_the_sessions_values_in_ycht(self):
        self.check_see_starts_lumeni_with_the_sessions_values("YCHT", [
            ("/see webcam_wendy", "webcam_wendy"),
            ('/see Bo"x', "Box"),  # a double quote cannot end the value early
            ("/see Bo\\", "Bo\\"),  # nor can a trailing backslash take the closing quote
        ])

    def test_see_starts_lumeni_with_the_sessions_values_in_ymsg10(self):
        self.check_see_starts_lumeni_with_the_sessions_values("YMSG10", [("/see webcam_wendy", "webcam_wendy")])

    def test_show_starts_beamor_with_the_pages_token_and_the_room_sees_the_webcam(self):
        self.join_room("YCHT")
        since = self.ctl.mark()
        self.type_line("/show")
        self.wait_calls(UPLOADER_STARTUP + ['11 "%s"' % page_token("demo"), "13 0", "button &Broadcast"])
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "the command is done")
        self.assertEqual(webcamtool("property", "Beamor", "BeamorUndemo"), (0, "1"))
        page = self.ctl.wait(5000, dir="in", proto="http", path="/c/webcam/uploader.html")
        cookie = dict((name.lower(), value) for name, value in page["headers"]).get("cookie", "")
        self.assertIn("Y=", cookie, "the page is asked for with the login cookie")
        # Beamor reports to the main window it was given: the room is joined
        # again with the webcam mark, and without it once Beamor ends.
        join = self.wait_join(since, "\x01")
        self.assertEqual(join["fields"], ["\x01", "Chat Central:1"])
        webcamtool("close", "Beamor")
        self.wait_join(join["seq"], "\x02")

    def test_show_without_a_page_token_takes_the_rooms_token(self):
        self.join_room("YCHT")
        self.ctl.call("set", "uploader_token", "none")
        self.type_line("/show")
        self.wait_calls(UPLOADER_STARTUP + ['11 "%s"' % room_token("demo"), "13 0", "button &Broadcast"])
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** webcam UplDlg.Token not found"))
        self.assertTrue(self.shows("itemtext", DISPLAY, "Reverting to alternative webcam token."))

    def test_show_before_a_room_only_tells_the_user(self):
        corvelle = self.start(CORVELLE, "-i", winpath(self.settings()))
        corvelle.wait_window(MAIN)
        self.tool("click", "Login", IDCANCEL, 20000)  # the user does not log in
        self.type_line("/show")
        text = corvelle.answer("Corvelle", "ok")
        self.assertEqual(text.replace("\r", "").split("\n"), [
            "Corvelle can not start the webcam image sender", "until you choose your chat name and enter a room.", "",
            "Please login and join a room, then try again."])
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/show", "the input line keeps the command")
        self.assertEqual(self.ctl.records(dir="in", proto="http", path="/c/webcam/uploader.html"), [])
        self.assertEqual(self.calls(), [])


if __name__ == "__main__":
    unittest.main()
