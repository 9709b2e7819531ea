"""The transcript commands typed into Corvelle.exe's input line in a room of
the local chat service: /save writes the main display beside the settings
file (".cvt" added to a name without a type), /view opens the transcript
viewer on a saved file, /noview closes it, and a transcript that does not
exist is refused with the line kept for correction."""
import os
import time

from chat_room import DISPLAY, INPUT_LINE, MAIN, ChatRoomTest
from harness import wintool

VIEWER = "CorvelleTranscript:class"
VIEWER_DISPLAY = 1023  # ui/win32/display_ids.h


class TranscriptCommandsTest(ChatRoomTest):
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
