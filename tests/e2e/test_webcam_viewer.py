"""Lumeni.exe under Wine, hosting the stand-in for the service's viewer control."""
import time
import unittest

from harness import wintool
from webcam_programs import LUMENI, WebcamTest, webcamtool

WINDOW = "Lumeni"
LOG, PICTURE, ADULT, ANONYMOUS, TARGET, VIEW = 1001, 1002, 1003, 1004, 1005, 1006
STAY_ON_TOP, ABOUT = 16, 32


class ViewerTest(WebcamTest):
    def start_viewer(self, args):
        viewer = self.run_program(LUMENI, args)
        self.assertEqual(self.log_lines(), ["Ready"])  # waits for the window
        self.wait_calls(["create viewer", "activate", "advise"])
        return viewer

    def log_lines(self):
        code, text = wintool("itemtext", WINDOW, LOG)
        self.assertEqual(code, 0)
        return [line for line in text.replace("\r", "").split("\n") if line]

    def press_view(self):
        self.assertEqual(wintool("click", WINDOW, VIEW)[0], 0)

    def state(self, control):
        return self.camtool("state", WINDOW, control).split()

    def raise_event(self, *args):
        self.camtool("event", WINDOW, *args)

    def wait_log(self, first_line, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline and self.log_lines()[:1] != [first_line]:
            time.sleep(0.2)
        return self.log_lines()

    def test_command_line_checks_the_boxes_and_view_connects_in_order(self):
        cases = [
            # command line, adult box, anonymous box, the connect calls after 8 and 12
            ('g="Al" e="22"', ["checked", "enabled", "hidden"], ["checked", "disabled", "hidden"],
             ["12 22", '24 "us"', '10 ""', '16 ""', '14 "Al"', '17 ""', "19"]),
            ('e="15" g="Bo" r="Linux:1" t="tok" u="me"', ["unchecked", "enabled", "hidden"],
             ["unchecked", "enabled", "hidden"],
             ["12 15", '24 "us"', '10 "me"', '16 "Linux:1"', '14 "Bo"', '17 "tok"', "19"]),
        ]
        for args, adult, anonymous, connect in cases:
            with self.subTest(args=args):
                viewer = self.start_viewer(args)
                # The boxes stand in the picture's place until a connection shows it.
                self.assertEqual(self.state(ADULT), adult[:2] + ["visible"])
                self.assertEqual(self.state(ANONYMOUS), anonymous[:2] + ["visible"])
                self.assertEqual(self.state(PICTURE)[2], "hidden")
                self.assertEqual(wintool("itemtext", WINDOW, TARGET)[1], connect[4].split('"')[1])
                self.press_view()
                self.wait_calls(["8 1"] + connect)
                self.assertEqual(self.state(VIEW)[0], "checked")
                self.press_view()  # released: stop
                self.wait_calls(["20"])
                self.camtool("close", WINDOW)
                self.wait_calls(["20", "20", "unadvise"])
                self.wait_gone(viewer)
                open(self.record_file, "w").close()

    def test_a_typed_target_is_the_one_connected(self):
        self.start_viewer('g="Al"')
        self.assertEqual(wintool("settext", WINDOW, TARGET, "Carla")[0], 0)
        self.press_view()
        calls = self.wait_calls(["19"])
        self.assertIn('14 "Carla"', calls)

    def test_events_give_status_lines_and_the_window_fits_the_picture(self):
        self.start_viewer('g="Al" e="22"')
        self.raise_event(1, 2)
        self.wait_log("Connecting")
        self.assertEqual(self.state(VIEW)[0], "checked")
        self.assertEqual(self.state(PICTURE)[2], "visible")
        self.assertEqual(self.state(ADULT)[2], "hidden")
        local = time.localtime(1700000000)
        events = [
            ((1, 6), "Receiving Images"),
            ((2, 11), "Invalid Token"),
            ((2, 15), "They said NO"),
            ((3, 1, 1700000000), time.strftime("Image time:%Y/%m/%d %H:%M:%S", local)),
            ((3, 0, 1700000000), time.strftime("Image time %Y/%m/%d %H:%M:%S", local)),
            ((3, 1, -5), "Image time:"),             # a time before 1970: no time shown
            ((3, 1, "s:garbage"), "Image time:"),    # not a number: no time shown
            ((1, 77), "Connection code 77"),
            ((1, 4), "Waiting for access"),
        ]
        for args, line in events:
            self.raise_event(*args)
            self.assertEqual(self.wait_log(line)[0], line, args)
        self.raise_event(2, 3)  # other error codes write nothing
        self.raise_event(1, 9)
        lines = self.wait_log("Waiting for reconnect")
        self.assertEqual(lines, ["Waiting for reconnect"] + [line for _, line in reversed(events)] + ["Connecting"])

        self.raise_event(4, 640, 480)
        deadline = time.time() + 10
        while time.time() < deadline and self.rect(WINDOW, PICTURE)[2] - self.rect(WINDOW, PICTURE)[0] != 640:
            time.sleep(0.2)
        log, picture, target, view = (self.rect(WINDOW, c) for c in (LOG, PICTURE, TARGET, VIEW))
        self.assertEqual([picture[2] - picture[0], picture[3] - picture[1]], [640, 480])
        self.assertEqual(log[2] - log[0], 640)
        self.assertEqual(picture[1], log[3] + 5)
        self.assertEqual(target[1], picture[3] + 3)
        self.assertEqual(view[1], target[3] + 3)
        self.assertEqual(self.client(WINDOW), [640 + 2 * view[0], view[3] + log[1]])
        for control in (ADULT, ANONYMOUS):
            box = self.rect(WINDOW, control)
            self.assertEqual(box[2] - box[0], 640)

        # A size no window can show is bounded first.
        self.raise_event(4, 100000, -3)
        deadline = time.time() + 15
        while time.time() < deadline:
            picture = self.rect(WINDOW, PICTURE)
            if [picture[2] - picture[0], picture[3] - picture[1]] == [2048, 32]:
                break
            time.sleep(0.2)
        self.assertEqual([picture[2] - picture[0], picture[3] - picture[1]], [2048, 32])

        self.raise_event(1, 1)
        self.wait_log("Not Connected")
        self.assertEqual(self.state(VIEW)[0], "unchecked")
        self.assertEqual(self.state(PICTURE)[2], "hidden")
        self.assertEqual(self.state(ADULT)[2], "visible")

    def test_the_log_keeps_fifty_lines(self):
        self.start_viewer('g="Al"')
        for code in range(100, 151):
            self.raise_event(1, code)
        lines = self.wait_log("Connection code 150", timeout=20)
        self.assertEqual(lines, ["Connection code %d" % code for code in range(150, 100, -1)])

    def test_a_click_in_the_bottom_right_third_zooms(self):
        self.start_viewer('g="Al"')
        self.camtool("move", WINDOW, 0, 0)
        self.raise_event(1, 6)
        self.raise_event(4, 480, 360)
        self.wait_log("Receiving Images")
        time.sleep(0.5)
        self.camtool("press", WINDOW, PICTURE, 0.9, 0.9)
        self.wait_calls(["27 out 2", "28 3"])
        self.camtool("press", WINDOW, PICTURE, 0.5, 0.5)  # the centre: nothing
        self.camtool("press", WINDOW, PICTURE, 0.9, 0.1)  # top-right: nothing
        self.camtool("press", WINDOW, PICTURE, 0.1, 0.1)
        self.wait_calls(["28 3", "27 out 3", "28 2"])
        for _ in range(3):
            self.camtool("press", WINDOW, PICTURE, 0.8, 0.95)
        self.wait_calls(["27 out 2", "28 3", "27 out 3", "28 4", "27 out 4", "28 4"])
        # The picture hidden (not connected): a press zooms nothing.
        self.raise_event(1, 1)
        self.wait_log("Not Connected")
        count = len(self.calls())
        self.raise_event(5)
        self.raise_event(1, 3)
        self.wait_log("Disconnecting")
        self.assertEqual(len(self.calls()), count)

    def test_stay_on_top_and_about(self):
        self.start_viewer('g="Al"')
        self.assertEqual(self.camtool("topmost", WINDOW), "1")
        self.camtool("syscommand", WINDOW, STAY_ON_TOP)
        deadline = time.time() + 5
        while time.time() < deadline and self.camtool("topmost", WINDOW) != "0":
            time.sleep(0.2)
        self.assertEqual(self.camtool("topmost", WINDOW), "0")
        self.camtool("syscommand", WINDOW, ABOUT)
        code, text = wintool("answer", "About Lumeni", "ok")
        self.assertEqual(code, 0)
        self.assertRegex(text, r"^Lumeni\s*Build 104\s*[A-Z][a-z]{2} [ 0-9]\d \d{4}$")

    def test_without_the_control_the_missing_components_box_appears(self):
        webcamtool("unregister")
        viewer = self.run_program(LUMENI, 'g="Al"')
        code, text = wintool("answer", "Yahoo video conferencing not found", "ok", 30000)
        self.assertEqual(code, 0)
        self.assertEqual(text.replace("\r", "").split("\n"), [
            "Some components are missing.", "You will need to:", "1) close Lumeni",
            "2) login to http://chat.yahoo.com/", "3) run the JAVA chat and view someones webcam.",
            "   After that Lumeni should work OK"])
        self.wait_gone(viewer)
        self.assertEqual(self.calls(), [])


if __name__ == "__main__":
    unittest.main()
