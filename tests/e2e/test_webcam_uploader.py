"""Beamor.exe under Wine, hosting the stand-in for the service's uploader
control, alone and beside Corvelle.exe in a room of the local chat service."""
import os
import time
import unittest

from chat_room import MAIN, ChatRoomTest
from harness import read_ini, winpath, wintool
from webcam_programs import BEAMOR, STANDIN, WebcamTest, webcamtool

WINDOW, WARNING = "Beamor", "Beamor?"
PRIORITY, OPTIONS, UPLOADER = 1001, 1002, 1003
DONT_SHOW, WARNING_TEXT = 1004, 1005
IDOK, IDCANCEL = 1, 2
STARTUP_CALLS = ["create uploader", "activate", "advise", "8 1", '17 "us"', '10 "me"', '11 "tok"', "13 0",
                 "button &Broadcast"]


class UploaderTest(WebcamTest):
    def remind(self, value):
        with open(self.beamor_ini, "w", newline="") as f:
            f.write("[Beamor]\r\nRemind=%s\r\n" % value)

    def stored_remind(self):
        return read_ini(self.beamor_ini).get("Beamor", {}).get("Remind")

    def priority(self):
        return self.camtool("priority", WINDOW)

    def wait_priority(self, wanted, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline and self.priority() != wanted:
            time.sleep(0.2)
        return self.priority()

    def test_without_a_user_name_it_shows_nothing_and_writes_no_file(self):
        for args in ('y="1" t="tok"', 'u="" t="tok"', 'x="1" u="me"'):
            with self.subTest(args=args):
                uploader = self.run_program(BEAMOR, args)
                self.wait_gone(uploader, 20)
                self.assertEqual(wintool("gone", WARNING, 0)[0], 0)
                self.assertEqual(wintool("gone", WINDOW, 0)[0], 0)
                self.assertFalse(os.path.exists(self.beamor_ini))
                self.assertEqual(self.calls(), [])

    def test_cancel_on_the_warning_ends_it_and_leaves_remind(self):
        for stored in (None, "0"):
            with self.subTest(stored=stored):
                if stored is not None:
                    self.remind(stored)
                uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"')
                text = wintool("itemtext", WARNING, WARNING_TEXT)[1]
                self.assertTrue(text.startswith("Before you start the camera"), text)
                self.assertEqual(wintool("click", WARNING, DONT_SHOW)[0], 0)
                self.assertEqual(wintool("click", WARNING, IDCANCEL)[0], 0)
                self.wait_gone(uploader)
                self.assertEqual(self.stored_remind() if os.path.exists(self.beamor_ini) else None, stored)
                self.assertEqual(self.calls(), [])

    def test_continue_starts_the_broadcast_at_idle_priority(self):
        uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"')
        code, text = wintool("itemtext", WARNING, WARNING_TEXT)
        self.assertEqual(code, 0)
        self.assertEqual(text.replace("\r", "").split("\n"), [
            "Before you start the camera you might want to find answers for the following questions which I can "
            "not answer.", "", "Who owns the images you send?", "", "Are they being recorded?", "",
            "Press CANCEL to quit.", "Press CONTINUE to start the camera."])
        self.assertEqual(wintool("click", WARNING, IDOK)[0], 0)
        self.wait_calls(STARTUP_CALLS)
        self.assertEqual(self.stored_remind(), "0")  # the box was not checked: warn again next time
        self.assertEqual(self.wait_priority("idle"), "idle")
        self.assertEqual(self.camtool("button", WINDOW, "&Broadcast"), "focused tabstop")
        self.assertEqual(self.camtool("button", WINDOW, "&Options..."), "unfocused notabstop")
        self.assertEqual(self.camtool("property", WINDOW, "BeamorUnme"), "1")
        self.assertEqual(self.camtool("topmost", WINDOW), "1")

        self.assertEqual(wintool("click", WINDOW, PRIORITY)[0], 0)
        self.assertEqual(self.wait_priority("normal"), "normal")
        self.assertEqual(wintool("click", WINDOW, PRIORITY)[0], 0)
        self.assertEqual(self.wait_priority("idle"), "idle")
        self.assertEqual(wintool("click", WINDOW, OPTIONS)[0], 0)
        self.wait_calls(["14"])

        self.camtool("event", WINDOW, 2, 320, 240)
        deadline = time.time() + 10
        while time.time() < deadline and self.rect(WINDOW, UPLOADER)[2] - self.rect(WINDOW, UPLOADER)[0] != 320:
            time.sleep(0.2)
        priority, options, control = (self.rect(WINDOW, c) for c in (PRIORITY, OPTIONS, UPLOADER))
        self.assertEqual([control[2] - control[0], control[3] - control[1]], [320, 240])
        self.assertEqual(options[2] - options[0], 324)
        self.assertEqual(self.client(WINDOW), [320 + 2 * control[0], control[1] + max(priority[3], options[3]) + 2 + 240])

        self.camtool("event", WINDOW, 1)
        self.assertEqual(self.camtool("box", WINDOW), "Token Expired\nYou may need to restart Beamor")
        self.assertTrue(uploader.running())  # Beamor stays open

        self.camtool("close", WINDOW)
        self.wait_calls(["unadvise"])
        self.wait_gone(uploader)

    def test_dont_show_again_is_remembered(self):
        uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"')
        self.assertEqual(wintool("click", WARNING, DONT_SHOW)[0], 0)
        self.assertEqual(wintool("click", WARNING, IDOK)[0], 0)
        self.wait_calls(STARTUP_CALLS)
        self.assertEqual(self.stored_remind(), "1")
        self.camtool("close", WINDOW)
        self.wait_gone(uploader)
        # Next time the warning is not shown.
        open(self.record_file, "w").close()
        uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"')
        self.wait_calls(STARTUP_CALLS)
        self.assertEqual(wintool("gone", WARNING, 0)[0], 0)

    def test_a_settings_file_that_cannot_be_written_is_named_and_beamor_goes_on(self):
        os.mkdir(self.beamor_ini)  # a folder in the file's place: the write fails
        self.addCleanup(os.rmdir, self.beamor_ini)
        uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"')
        self.assertEqual(wintool("click", WARNING, DONT_SHOW)[0], 0)
        self.assertEqual(wintool("click", WARNING, IDOK)[0], 0)
        lines = self.camtool("box", WINDOW).split("\n")
        self.assertEqual(lines[0], "Beamor could not write its settings file")
        self.assertTrue(lines[1].lower().endswith("\\windows\\beamor.ini"), lines)
        self.assertEqual(lines[2:], ["", "Your choice on \"Don't show this again.\" is not kept."])
        self.wait_calls(STARTUP_CALLS)
        self.camtool("close", WINDOW)
        self.wait_gone(uploader)

    def test_missing_parts_show_the_missing_components_box(self):
        expected = ["Some components are missing.", "You will need to:", "1) close Beamor",
                    "2) login to http://chat.yahoo.com/", "3) run the JAVA chat and your webcam.",
                    "   after that Beamor should work OK"]
        for case in ("no control", "no-broadcast", "refuse-calls"):
            with self.subTest(case=case):
                self.remind(1)
                if case == "no control":
                    webcamtool("unregister")
                uploader = self.run_program(BEAMOR, 'y="0" u="me" t="tok"', "" if case == "no control" else case)
                text = self.camtool("box", "Missing components")
                self.assertEqual(text.split("\n"), expected)
                self.wait_gone(uploader)
                self.assertNotIn("button &Broadcast", self.calls())
                self.camtool("register", winpath(STANDIN))
                open(self.record_file, "w").close()


class UploaderInRoomTest(WebcamTest, ChatRoomTest):
    """Beamor started for Corvelle's main window, as the uploader command starts it."""

    def wait_join(self, since, presence):
        """The next YCHT join after `since` with the webcam mark `presence` ("" for none)."""
        return self.ctl.wait(15000, since=since, dir="in", proto="ycht", service=0x11, field__1=presence)

    def test_corvelle_rejoins_with_the_webcam_mark_while_beamor_runs(self):
        corvelle, _ = self.join_room("YCHT")
        main_window = self.camtool("handle", MAIN)
        with open(self.beamor_ini, "w", newline="") as f:
            f.write("[Beamor]\r\nRemind=1\r\n")
        since = self.ctl.mark()
        uploader = self.run_program(BEAMOR, 'y="%s" u="demo" t="tok"' % main_window)
        self.wait_calls(["button &Broadcast"])
        # Started: the room is joined again with the mark 0x01.
        join = self.wait_join(since, "\x01")
        self.assertEqual(join["fields"], ["\x01", "Chat Central:1"])
        since = join["seq"]
        # Ended: once more, with 0x02.
        self.camtool("close", "Beamor")
        self.wait_gone(uploader)
        join = self.wait_join(since, "\x02")
        self.assertEqual(join["fields"][0], "\x02")

    def test_a_running_beamor_marks_the_join(self):
        with open(self.beamor_ini, "w", newline="") as f:
            f.write("[Beamor]\r\nRemind=1\r\n")
        # Beamor runs for the Chat ID before Corvelle enters a room (and has
        # no main window to report to): Corvelle finds it by its window.
        uploader = self.run_program(BEAMOR, 'y="0" u="demo" t="tok"')
        self.wait_calls(["button &Broadcast"])
        self.join_room("YCHT")
        joins = self.ctl.records(dir="in", proto="ycht", service=0x11)
        self.assertEqual([join["fields"] for join in joins], [["\x01", "Chat Central"]])
        uploader.kill()

if __name__ == "__main__":
    unittest.main()
