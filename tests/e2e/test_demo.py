"""scripts/demo: Corvelle logs in to the local chat service over HTTP, connects
to its chat server and joins the start room, and the room comes alive (styled
lines, an arrival, an away notice, a departure), without a display (the script
answers the question itself and leaves a screenshot) and with one (a person
answers and closes the window; here the test does); in YCHT and, with
--ymsg, in YMSG on the service's YMSG port. Each run gets a Wine prefix of its
own (CRV_WINEPREFIX), so the script's own start and stop of Wine touch nothing
else; a user's own WINEPREFIX is neither used nor changed, and a wineserver
already running for the prefix is used and left running."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import SOURCE, WINTOOL

DEMO = os.path.join(SOURCE, "scripts", "demo")
OUT = os.path.join(SOURCE, "build", "demo")
RECORD = os.path.join(OUT, "service.jsonl")


# The colour of rosebud_77's "roses for everyone", which the demo's room
# sends with its colour escape (#c000c0).
ROSES = bytes((0xC0, 0x00, 0xC0))
WHITE = bytes((0xFF, 0xFF, 0xFF))  # the chat display's background


def screenshot(path):
    """(width, height, RGB bytes) of an image, read through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], stdout=subprocess.PIPE, text=True,
                          check=True).stdout.split()
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True).stdout
    return int(size[0]), int(size[1]), pixels


def records():
    try:
        with open(RECORD, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except OSError:
        return []


def http_login(r):
    return r.get("kind") == "request" and r.get("path") == "/config/login"


# The packet numbers of the records the demo must leave, by protocol.
SERVICES = {
    "ycht": dict(join=0x11, leave=0x12, away=0x21, text=0x41),
    "ymsg": dict(join=152, leave=155, away=3, text=168),
}


def chat_login(r, proto="ycht"):
    return r.get("dir") == "event" and r.get("kind") == "login" and r.get("proto") == proto


def join(r, proto="ycht"):
    return r.get("dir") == "in" and r.get("proto") == proto and r.get("service") == SERVICES[proto]["join"]


def sent(r, proto, what, text):
    """An outgoing packet of the kind `what` whose bytes hold `text`."""
    return (r.get("dir") == "out" and r.get("proto") == proto and r.get("service") == SERVICES[proto][what]
            and text.encode().hex() in r.get("hex", ""))


class DemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="crv-demo-wine-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def env(self, display):
        env = dict(os.environ, CRV_WINEPREFIX=self.prefix, WINEPREFIX=self.prefix, CRV_DEMO_NO_BUILD="1")
        env.pop("DISPLAY", None)
        if display:
            env["DISPLAY"] = display
        return env

    def check_record(self, proto="ycht", living=True):
        got = records()
        self.assertTrue(any(http_login(r) for r in got), "no HTTP login in the record")
        self.assertTrue(any(chat_login(r, proto) for r in got), "no chat login in the record")
        joins = [r for r in got if join(r, proto)]
        self.assertTrue(joins, "no join in the record")
        if proto == "ycht":
            self.assertEqual(joins[0]["fields"][-1], "Chat Central")
        else:
            self.assertIn(["104", "Chat Central"], joins[0]["fields"])
            self.assertEqual(joins[0]["version"], 9)
        order = [next(i for i, r in enumerate(got) if test(r, *extra))
                 for test, extra in ((http_login, ()), (chat_login, (proto,)), (join, (proto,)))]
        self.assertEqual(order, sorted(order), "login, chat login and join out of order")
        self.assertEqual(got[-1].get("kind"), "stopped", "the service did not stop")
        if living:
            after = got[order[-1]:]
            for what, text in (("text", "good morning"), ("text", "ahoy from the deep"), ("join", "penguin_pete"),
                               ("away", "webcam_wendy"), ("leave", "spam_o_matic")):
                self.assertTrue(any(sent(r, proto, what, text) for r in after),
                                "no %s with %r reached Corvelle" % (what, text))

    def check_without_a_display(self, *options, proto, env=None):
        done = subprocess.run([DEMO, *options], env=env or self.env(None), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=150, text=True, errors="replace")
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn("join: recorded", done.stdout)
        self.assertIn("room events: sent", done.stdout)
        self.check_screenshot(os.path.join(OUT, "corvelle.png"))
        self.check_record(proto)

    def check_screenshot(self, path):
        """The screenshot shows the chat display: its white background, and on
        it the room's line in the colour it was sent in, as a line of text."""
        width, height, rgb = screenshot(path)
        self.assertEqual((width, height), (1024, 768), "not a screenshot of the demo's screen")

        def pixel(x, y):
            at = (y * width + x) * 3
            return rgb[at:at + 3]
        line = [(x, y) for y in range(height) for x in range(width) if pixel(x, y) == ROSES]
        self.assertGreaterEqual(len(line), 20, "no line in the colour of rosebud_77's roses")
        left, right = min(x for x, _ in line), max(x for x, _ in line)
        top, bottom = min(y for _, y in line), max(y for _, y in line)
        self.assertLess(bottom - top, 24, "the roses' colour is not one line of text")
        self.assertGreater(right - left, 80, "the roses' line is not a run of letters")
        self.assertGreater(len({x // 8 for x, _ in line}), 6, "the roses' line is not a run of letters")
        # The line stands on the display's background, in a wide, mostly
        # white area: the display, not a window of another colour.
        box = [(x, y) for y in range(max(0, top - 60), min(height, bottom + 60))
               for x in range(max(0, left - 20), min(width, left + 400))]
        white = sum(pixel(x, y) == WHITE for x, y in box)
        self.assertGreater(white / len(box), 0.8, "the line is not on the chat display's white background")

    def test_without_a_display(self):
        self.check_without_a_display(proto="ycht")

    def test_ymsg_without_a_display(self):
        self.check_without_a_display("--ymsg", proto="ymsg")

    def test_a_running_wineserver_and_the_users_own_prefix(self):
        # The user works in a prefix of their own, and a wineserver already
        # runs for the demo's prefix (wineserver -p then fails, which once
        # ended the script at once).
        users_prefix = self.prefix + "-user"
        env = dict(self.env(None), WINEPREFIX=users_prefix)
        server_env = dict(env, WINEPREFIX=self.prefix)
        os.makedirs(self.prefix, exist_ok=True)
        subprocess.run(["wineserver", "-p"], env=server_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)
        try:
            self.assertNotEqual(subprocess.run(["wineserver", "-p"], env=server_env, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               timeout=60).returncode, 0,
                                "a second wineserver -p for the prefix succeeds: the case is not made")
            self.check_without_a_display(proto="ycht", env=env)
            self.assertFalse(os.path.exists(users_prefix), "the demo used the user's own WINEPREFIX")
            # The server that ran before is left running.
            self.assertNotEqual(subprocess.run(["wineserver", "-p"], env=server_env, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               timeout=60).returncode, 0, "the demo stopped the running wineserver")
        finally:
            subprocess.run(["wineserver", "-k"], env=server_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
            shutil.rmtree(users_prefix, ignore_errors=True)

    def test_with_a_display(self):
        display = os.environ.get("DISPLAY")
        self.assertTrue(display, "the end-to-end tests run with an X server (scripts/test starts one)")
        env = self.env(display)
        demo = subprocess.Popen([DEMO], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                errors="replace")
        try:
            # Wine is started by the script; the test's own Wine programs wait for that.
            started = ""
            while "Corvelle is starting" not in started:
                line = demo.stdout.readline()
                self.assertTrue(line, "the demo ended before it started Corvelle: " + started)
                started += line

            def wintool(*args):
                return subprocess.run(["wine", WINTOOL, *map(str, args)], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, timeout=90).returncode
            # The person at the display confirms the chat server outside the service.
            self.assertEqual(wintool("answer", "127.0.0.1", "yes", 60000), 0, "no question about 127.0.0.1")
            deadline = time.time() + 30
            while time.time() < deadline and not any(join(r) for r in records()):
                time.sleep(0.2)
            self.assertEqual(wintool("close", "Corvelle:class", 20000), 0)
            output, _ = demo.communicate(timeout=60)
            output = started + output
        finally:
            if demo.poll() is None:
                demo.kill()
                demo.communicate()
        self.assertEqual(demo.returncode, 0, output)
        # The room's events are sent in the background; the test may close the window before them.
        self.check_record(living=False)


if __name__ == "__main__":
    unittest.main()
