"""The file commands typed into Corvelle.exe's input line in a room of the
local chat service. /textfile sends a file beside the settings in timed
pieces headed with their lines, a "/" line of the file going out as text, and
/notextfile stops a long one. /save writes the main display beside the settings
file (".cvt" added to a name without a type), /view opens the transcript
viewer on a saved file, /noview closes it, and a transcript that does not
exist is refused with the line kept for correction."""
import os
import time

from chat_room import DISPLAY, INPUT_LINE, MAIN, ChatRoomTest
from harness import wintool

VIEWER = "CorvelleTranscript:class"
VIEWER_DISPLAY = 1023  # ui/win32/display_ids.h


class FileCommandsTest(ChatRoomTest):
    def shown(self, window, control, text, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.tool("itemtext", window, control):
                return True
            time.sleep(0.3)
        return False

    def test_save_view_and_noview(self):
        corvelle, _ = self.join_room("YCHT")
        self.ctl.call("sim", "say", "captain_nemo2001", "a line worth keeping")
        self.assertTrue(self.shows("itemtext", DISPLAY, "a line worth keeping"))

        self.tool("enter", MAIN, INPUT_LINE, "/save evening")
        saved = self.path("evening.cvt")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Wrote "), "the save is reported")
        with open(saved, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"{\\rtf1 bgcolor="), data[:40])
        self.assertIn(b"a line worth keeping", data)
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "", "a saved transcript clears the line")

        self.tool("enter", MAIN, INPUT_LINE, "/view missing.cvt")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** No transcript '"), "a missing file is told")
        self.assertEqual(self.tool("itemtext", MAIN, INPUT_LINE), "/view missing.cvt", "the line is kept")

        self.tool("enter", MAIN, INPUT_LINE, "/view evening.cvt")
        corvelle.wait_window(VIEWER)
        self.assertTrue(self.shown(VIEWER, VIEWER_DISPLAY, "a line worth keeping"), "the viewer shows the saved line")

        self.tool("enter", MAIN, INPUT_LINE, "/noview")
        code, _ = wintool("gone", VIEWER, 10000)
        self.assertEqual(code, 0, "/noview closes the viewer")
        self.assertTrue(os.path.exists(saved), "closing the viewer keeps the file")
        corvelle.close(MAIN)

    def test_textfile_sends_its_pieces_and_notextfile_stops(self):
        corvelle, proto = self.join_room("YCHT")
        self.write("poem.txt", "roses are red\r\n/quit hard\r\n")
        self.write("long.txt", "".join("line %d of a long poem that fills many pieces\n" % i for i in range(400)))
        self.tool("enter", MAIN, INPUT_LINE, "/delay 1000")
        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/textfile poem.txt")
        sent = self.ctl.wait(15000, since=mark, dir="in", proto=proto, service=0x41, has="poem.txt (lines 1 to 2)")
        text = bytes.fromhex(sent["hex"]).decode("latin-1")
        self.assertIn("roses are red", text)
        self.assertIn("/quit hard", text, "a file's command line goes out as text")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** Sending '"), "the paste is announced")

        mark = self.ctl.mark()
        self.tool("enter", MAIN, INPUT_LINE, "/textfile long.txt")
        pieces = dict(since=mark, dir="in", proto=proto, service=0x41, has="long.txt (lines ")
        self.ctl.wait(15000, **pieces)
        deadline = time.time() + 15
        while self.ctl.count(**pieces) < 2 and time.time() < deadline:
            time.sleep(0.2)
        self.assertGreaterEqual(self.ctl.count(**pieces), 2, "the next piece follows on the timer")
        self.tool("enter", MAIN, INPUT_LINE, "/notextfile")
        self.assertTrue(self.shows("itemtext", DISPLAY, "*** The text file is stopped."))
        sent = self.ctl.count(**pieces)
        time.sleep(2.5)
        self.assertEqual(self.ctl.count(**pieces), sent, "no piece goes out after /notextfile")
        self.assertLess(sent, 20, "the long file was stopped before its end")
        corvelle.close(MAIN)
