"""The user's away status from Corvelle.exe on the wire of the local chat
service: "/away 2" sends Busy, the Away menu's custom message dialog sends its
text with the macros expanded and keeps it in the settings, the automatic away
comes after [Options] AutoAway minutes without chat text, minimizing with
"&Away when Minimized" switched on in the Away menu sends Busy and restoring sends Available, and a typed
chat line makes the user available again before the line goes out."""
import time
import unittest

from chat_room import DISPLAY, IDOK, INPUT_LINE, MAIN, ChatRoomTest
from harness import read_ini
from localsvc.client import ControlError

CUSTOM_AWAY_COMMAND, AWAY_WHEN_MINIMIZED_COMMAND = 40210, 40212  # ui/commands.h kCmdAwayCustom, kCmdAwayMinimized
CUSTOM_AWAY_DIALOG, CUSTOM_AWAY_TEXT = "Custom Away Message", 1101  # extras/win32/custom_away_dialog.h


def away_condition(proto, code, message=None):
    """The away request with status `code` (and `message`, where the protocol
    carries it) as the service records it."""
    if proto == "ycht":
        condition = dict(service=0x21, field__2=str(code))
        if message is not None:
            condition["field__3"] = message
    else:
        condition = dict(service=3, field__10="99" if code == 10 else str(code), field__47="0" if code == 0 else "1")
        if message is not None:
            condition["field__19"] = message
    return dict(dir="in", proto=proto, **condition)


def text_condition(proto, text):
    return dict(dir="in", proto=proto, service=0x41 if proto == "ycht" else 168, has=text)


class AwayTest(ChatRoomTest):
    options = ""  # more [Options] lines of the test

    def settings(self, extra=""):
        path = super().settings(extra)
        with open(path, "r", newline="", encoding="latin-1") as f:
            text = f.read()
        text = text.replace("[Options]\r\n", "[Options]\r\n" + self.options, 1)
        with open(path, "w", newline="", encoding="latin-1") as f:
            f.write(text)
        return path

    def wait_long(self, seconds, **condition):
        """The first record matching `condition` within `seconds`, waited for in
        steps shorter than the control connection's time-out."""
        deadline = time.time() + seconds
        while True:
            try:
                return self.ctl.wait(20000, **condition)
            except ControlError:
                if time.time() > deadline:
                    raise

    def check_typed_text_makes_the_user_available(self, proto, line):
        """Types `line`: the status 0 reaches the service before the line."""
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, line)
        sent = self.ctl.wait(15000, since=mark, **text_condition(proto, line))
        back = self.ctl.wait(5000, since=mark, **away_condition(proto, 0))
        self.assertLess(back["seq"], sent["seq"], "available goes out before the text")

    def check_away_and_back(self, label, busy_text):
        corvelle, proto = self.join_room(label)
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/away 2")
        self.ctl.wait(15000, since=mark, **away_condition(proto, 2, busy_text))
        self.assertEqual(self.ctl.count(since=mark, **text_condition(proto, "away")), 0, "the command is not sent as text")
        self.check_typed_text_makes_the_user_available(proto, "back at my desk")
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "and talking on")
        self.ctl.wait(15000, since=mark, **text_condition(proto, "and talking on"))
        self.assertEqual(self.ctl.count(since=mark, **away_condition(proto, 0)), 0,
                         "no second 'available' while the user is available")
        corvelle.close(MAIN)

    def test_away_2_sends_busy_and_chat_text_brings_the_user_back_in_ycht(self):
        self.check_away_and_back("YCHT", "  Busy")

    def test_away_2_sends_busy_and_chat_text_brings_the_user_back_in_ymsg10(self):
        self.check_away_and_back("YMSG10", None)  # YMSG carries only the code of statuses 0 to 9

    def test_the_custom_message_dialog_sends_its_text_with_macros_expanded(self):
        corvelle, proto = self.join_room("YMSG10")
        mark = self.ctl.mark()
        self.tool("command", MAIN, CUSTOM_AWAY_COMMAND)
        self.assertEqual(self.tool("itemtext", CUSTOM_AWAY_DIALOG, CUSTOM_AWAY_TEXT), "not available",
                         "the dialog starts with the current message")
        self.tool("settext", CUSTOM_AWAY_DIALOG, CUSTOM_AWAY_TEXT, "gone from %ROOM%")
        self.tool("click", CUSTOM_AWAY_DIALOG, IDOK)
        self.ctl.wait(15000, since=mark, **away_condition(proto, 10, "gone from Chat Central:1"))
        self.check_typed_text_makes_the_user_available(proto, "here again")
        corvelle.close(MAIN)
        corvelle.wait()
        ini = read_ini(self.path("ROOM.INI"))
        self.assertEqual(ini["Options"].get("AwayMsg"), "gone from %ROOM%", "the message is kept unexpanded")
        self.assertEqual(ini.get("CustAway", {}).get("0"), "gone from %ROOM%", "and heads the recent ones")

    def test_the_automatic_away_comes_after_autoaway_minutes_without_chat_text(self):
        self.options = "AutoAway=0x1\r\n"
        corvelle, proto = self.join_room("YCHT")
        entered = self.ctl.wait(10000, dir="out", proto=proto, service=0x11)
        away = self.wait_long(100, **away_condition(proto, 11, "Auto Away"))
        waited = away["time"] - entered["time"]
        self.assertGreater(waited, 55, "not before a minute without chat text (%.1f s)" % waited)
        self.assertLess(waited, 80, "and soon after it (%.1f s)" % waited)
        self.check_typed_text_makes_the_user_available(proto, "awake now")
        corvelle.close(MAIN)

    def test_an_away_status_is_sent_again_every_resendaway_minutes(self):
        self.options = "AutoAway=0x1\r\nResendAway=0x1\r\n"
        corvelle, proto = self.join_room("YCHT")
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/away 8")
        first = self.ctl.wait(15000, since=mark, **away_condition(proto, 8, "  Out to Lunch"))
        again = self.wait_long(100, since=first["seq"], **away_condition(proto, 8, "  Out to Lunch"))
        waited = again["time"] - first["time"]
        self.assertGreater(waited, 55, "a minute later (%.1f s)" % waited)
        self.assertLess(waited, 80, "a minute later (%.1f s)" % waited)
        self.assertEqual(self.ctl.count(since=mark, **away_condition(proto, 11)), 0, "no automatic away while away")
        corvelle.close(MAIN)

    def test_way_mode_sends_each_line_as_the_away_message(self):
        corvelle, proto = self.join_room("YCHT")
        self.tool("enter", MAIN, INPUT_LINE, "/way")
        self.assertTrue(self.shows("itemtext", DISPLAY, "You are now in 'way' mode"))
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "brb in five")
        # Composed as chat text is: the colour list's colour (black, "30", on a fresh start).
        self.ctl.wait(15000, since=mark, **away_condition(proto, 10, "\x1b[30mbrb in five"))
        self.tool("enter", MAIN, INPUT_LINE, "/noway")
        self.assertTrue(self.shows("itemtext", DISPLAY, "'way' Mode is now off."))
        self.check_typed_text_makes_the_user_available(proto, "talking again")
        self.assertEqual(self.ctl.count(since=mark, **text_condition(proto, "brb in five")), 0,
                         "the line went only as the away message")
        corvelle.close(MAIN)

    def test_a_room_entry_makes_the_user_available_without_sending_it(self):
        corvelle, proto = self.join_room("YCHT")
        entry = self.ctl.wait(10000, dir="out", proto=proto, service=0x11)
        self.assertTrue(self.shows("itemtext", DISPLAY, "You are now in"))
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/away 2")
        self.ctl.wait(15000, since=mark, **away_condition(proto, 2, "  Busy"))
        self.ctl.call("raw", "demo", entry["hex"])  # the room's entry once more
        deadline = time.time() + 15
        while self.tool("itemtext", MAIN, DISPLAY).count("You are now in") < 2 and time.time() < deadline:
            time.sleep(0.3)
        self.assertEqual(self.tool("itemtext", MAIN, DISPLAY).count("You are now in"), 2, "the entry was taken")
        self.tool("enter", MAIN, INPUT_LINE, "still here")
        self.ctl.wait(15000, since=mark, **text_condition(proto, "still here"))
        self.assertEqual(self.ctl.count(since=mark, **away_condition(proto, 0)), 0,
                         "the entry made the user available: the text sends no status")
        corvelle.close(MAIN)

    def test_minimizing_sends_busy_and_restoring_sends_available(self):
        corvelle, proto = self.join_room("YCHT")
        mark = self.ctl.mark()
        self.tool("syscommand", MAIN, "minimize")
        self.tool("syscommand", MAIN, "restore")
        # A line typed after the restore reaches the server after any status
        # the minimize would have sent.
        self.tool("enter", MAIN, INPUT_LINE, "after the restore")
        self.ctl.wait(15000, since=mark, **text_condition(proto, "after the restore"))
        self.assertEqual(self.ctl.count(since=mark, **away_condition(proto, 2)), 0, "the switch is off at first")
        self.tool("command", MAIN, AWAY_WHEN_MINIMIZED_COMMAND)
        mark = self.ctl.mark()
        self.tool("syscommand", MAIN, "minimize")
        self.ctl.wait(15000, since=mark, **away_condition(proto, 2, "  Busy"))
        mark = self.ctl.mark()
        self.tool("syscommand", MAIN, "restore")
        self.ctl.wait(15000, since=mark, **away_condition(proto, 0, "  Available"))
        corvelle.close(MAIN)
        corvelle.wait()
        self.assertEqual(read_ini(self.path("ROOM.INI"))["Options"].get("AwayMin"), "0x1", "the switch is stored")

if __name__ == "__main__":
    unittest.main()
