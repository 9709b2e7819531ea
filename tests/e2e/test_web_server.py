"""Corvelle.exe's web server against real clients on 127.0.0.1: curl for the
statuses, HEAD, the listing, the picture's type and authentication; headless
Chromium for the webcam page; a Python client for the connection limits and
the head's time-out. Nothing outside the shared folder is ever served."""
import os
import shutil
import socket
import subprocess
import threading
import time
import unittest
import urllib.parse

from harness import CORVELLE, WINTOOL, read_ini, wine_env, winpath
from webserver import LOGIN, MAIN, WebServerTest, png_pixels, read_to_end

FILE_SHARING = 40230  # the menu's "&WWW/FileSharing..."
SERVER_WINDOW = "WWW / File Sharing"
NAME_FIELD, PASS_FIELD, REFRESH_FILE_LIST = 2010, 2011, 2017
IDOK = 1


def chromium():
    for name in ("chromium-headless-shell", "chromium"):
        path = shutil.which(name)
        if path:
            return path
    raise AssertionError("headless Chromium is not installed (scripts/setup installs chromium-headless-shell)")


class WebServerStatusTest(WebServerTest):
    def test_every_status_with_curl(self):
        corvelle = self.start_server()
        cases = [
            ("/a.txt", [], 200), ("/A.TXT", [], 200), ("/My%20File.html", [], 200), ("/My+File.html", [], 200),
            ("/a.txt?x=1", [], 200), ("/", [], 403), ("/missing.txt", [], 404), ("/link.lnk", [], 404),
            ("/page.URL", [], 404), ("/.hidden.txt", [], 404), ("/folder", [], 404), ("/folder/inner.txt", [], 404),
            ("/a.txt", ["-X", "POST"], 501), ("/a.txt", ["-X", "PUT"], 501), ("/a.txt", ["-X", "DELETE"], 501),
            ("/", ["-X", "OPTIONS"], 501), ("/a.txt", ["-X", "BREW"], 400),
            ("/" + "x" * 300, [], 414), ("/a.txt", ["-H", "X-Long: " + "y" * 2100], 413),
        ]
        for path, args, expected in cases:
            with self.subTest(path=path, args=args):
                self.assertEqual(self.status(path, *args), expected)
        _, head, body = self.curl(self.url("/a.txt"))
        self.assertEqual(body, self.files["a.txt"])
        self.assertIn("Content-Type: text/plain\r\n", head)
        self.assertIn("Server: Corvelle\r\n", head)
        self.assertIn("Content-Length: %d\r\n" % len(self.files["a.txt"]), head)
        _, missing, page = self.curl(self.url("/missing.txt"))
        self.assertTrue(missing.startswith("HTTP/1.0 404 Not Found\r\n"), missing)
        self.assertIn(b"<h1>404 Not Found</h1>", page)
        _, refused, _ = self.curl(self.url("/"))
        self.assertTrue(refused.startswith("HTTP/1.0 403 Directory access denied\r\n"), refused)
        # HEAD: the same head, no body.
        code, head, _ = self.curl("-I", self.url("/a.txt"))
        self.assertEqual(code, 0)
        self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"))
        self.assertIn("Content-Length: %d\r\n" % len(self.files["a.txt"]), head)
        self.assertIn("Last-Modified: ", head)
        self.assertEqual(self.raw(b"HEAD /a.txt HTTP/1.0\r\n\r\n").split(b"\r\n\r\n", 1)[1], b"")
        # A request without a version word gets the body alone.
        self.assertEqual(self.raw(b"GET /a.txt\r\n\r\n"), self.files["a.txt"])
        self.assertTrue(self.raw(b"GET /nope\r\n\r\n").startswith(b"Date: "))
        self.stop_server(corvelle)

    def test_a_file_held_by_another_program_is_a_conflict(self):
        corvelle = self.start_server()
        locker = subprocess.Popen(["wine", WINTOOL, "lock", winpath(os.path.join(self.share, "a.txt")), "9000"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=wine_env())
        self.addCleanup(locker.kill)
        self.assertEqual(locker.stdout.readline().strip(), b"locked")
        started = time.time()
        code, head, _ = self.curl(self.url("/a.txt"))
        self.assertTrue(head.startswith("HTTP/1.0 409 Conflict\r\n"), head)
        self.assertGreaterEqual(time.time() - started, 4.5)  # tried again five times, a second apart
        locker.wait(20)
        self.assertEqual(self.status("/a.txt"), 200)
        self.stop_server(corvelle)


class WebServerOutsideTest(WebServerTest):
    def test_nothing_outside_the_share_is_served(self):
        corvelle = self.start_server()
        secret = winpath(os.path.join(self.dir, "secret.txt"))  # Z:\...\secret.txt
        slashed = secret.replace("\\", "/")
        spellings = [
            "/../secret.txt", "/..%2Fsecret.txt", "/..%2fsecret.txt", "/%2E%2E/secret.txt", "/%2e%2e%2fsecret.txt",
            "/..\\secret.txt", "/..%5Csecret.txt", "/%252E%252E%252Fsecret.txt", "/....//secret.txt",
            "/./../secret.txt", "/.%2E/secret.txt", "/share/../secret.txt", "/" + slashed, "/" + secret,
            "/" + slashed.replace(":", "%3A"), "/" + secret.replace("\\", "%5C"), "/" + slashed.lower(),
            "//" + slashed[3:], "/\\\\?\\" + secret, "/\\\\.\\" + secret, "/a.txt/../../secret.txt",
            "/a.txt::$DATA", "/a.txt%3A%3A%24DATA", "/a.txt.", "/a.txt%2E", "/a.txt%20", "/A~1.TXT",
            "/SECRET~1.TXT", "/%2E%2E%5C%2E%2E%5C%2E%2E%5Cwindows%5Cwin.ini", "/C:/windows/win.ini",
            "/C%3A%5Cwindows%5Cwin.ini", "/..%c0%afsecret.txt", "/%c0%ae%c0%ae/secret.txt", "/a.txt%00.png",
            "/CON", "/NUL", "/cam.png", "/" + winpath(self.picture_path),
        ]
        for path in spellings:
            with self.subTest(path=path):
                code, head, body = self.curl(self.url(path))
                self.assertIn(head[:12], ("HTTP/1.0 404", "HTTP/1.0 400"), (path, head[:40]))
                self.assertNotIn(self.secret, body)
        # The picture itself is served only under its own name.
        code, head, body = self.curl(self.url("/" + winpath(self.picture_path).replace("\\", "/")))
        self.assertEqual(body, self.picture)
        self.stop_server(corvelle)


class WebServerEmptyRootTest(WebServerTest):
    def test_an_empty_root_shares_the_webcam_picture_alone(self):
        corvelle = self.start_server(Root="", List="0x1")
        # None of the files of Corvelle's working folder (its own folder) or of
        # the tests' folder, nor one of the share or the Windows folder, is served.
        folders = (os.path.dirname(CORVELLE), os.getcwd())
        here = [name for folder in folders for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name))]
        self.assertIn("Corvelle.exe", here)
        for name in here + ["a.txt", "win.ini", "WIN.INI"]:
            with self.subTest(name=name):
                self.assertEqual(self.status("/" + urllib.parse.quote(name)), 404)
        picture = winpath(self.picture_path).replace("\\", "/")
        _, head, body = self.curl(self.url("/"))
        self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"), head)
        page = body.decode("latin-1")
        self.assertIn(">%s</a>" % picture, page)
        self.assertIn(" bytes in 1 files", page)
        self.assertEqual(self.curl(self.url("/" + picture))[2], self.picture)
        self.assertEqual(self.status("/MYWEBCAM.HTML"), 200)
        self.stop_server(corvelle)


class WebServerRebuildTest(WebServerTest):
    def test_file_list_and_credential_change_under_running_requests(self):
        body = b"x" * 3000
        for i in range(20):
            with open(os.path.join(self.share, "f%d.txt" % i), "wb") as f:
                f.write(body)
        corvelle = self.start_server()
        stop, bad, done = threading.Event(), [], [0]

        def client(first):
            i = first
            while not stop.is_set():
                i += 1
                try:
                    answer = self.raw(b"GET /f%d.txt HTTP/1.0\r\n\r\n" % (i % 20), timeout=30)
                except OSError as error:
                    bad.append(repr(error))
                    continue
                status = answer.split(b"\r\n", 1)[0]
                if not ((status == b"HTTP/1.0 200 OK" and answer.endswith(b"\r\n\r\n" + body)) or
                        status in (b"HTTP/1.0 503 Service Unavailable", b"HTTP/1.0 401 Authorization required")):
                    bad.append(answer[:80])
                done[0] += 1

        clients = [threading.Thread(target=client, args=(c,)) for c in range(3)]
        for thread in clients:
            thread.start()
        try:
            self.tool("command", MAIN, FILE_SHARING)
            for round in range(12):
                with open(os.path.join(self.share, "new%d.txt" % round), "wb") as f:
                    f.write(b"new %d" % round)
                self.tool("click", SERVER_WINDOW, REFRESH_FILE_LIST)
            self.tool("settext", SERVER_WINDOW, NAME_FIELD, "bob")
            self.tool("settext", SERVER_WINDOW, PASS_FIELD, "pw")
            self.tool("click", SERVER_WINDOW, IDOK)
            self.tool("gone", SERVER_WINDOW)
            time.sleep(1)
        finally:
            stop.set()
            for thread in clients:
                thread.join(60)
        self.assertEqual(bad, [])
        self.assertGreater(done[0], 30)
        # The credential is in force at once and saved; every new file is served.
        self.assertEqual(self.status("/a.txt"), 401)
        self.assertEqual(read_ini(self.path("WEB.INI"))["Http"]["Name"], "bob")
        deadline = time.time() + 30
        while self.status("/new11.txt", "-u", "bob:pw") == 503 and time.time() < deadline:
            time.sleep(0.1)
        for round in range(12):
            _, head, got = self.curl("-u", "bob:pw", self.url("/new%d.txt" % round))
            self.assertEqual(got, b"new %d" % round, head)
        self.stop_server(corvelle)


class WebServerListingTest(WebServerTest):
    def test_listing_and_the_pictures_type(self):
        corvelle = self.start_server(List="0x1")
        code, head, body = self.curl(self.url("/"))
        self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"), head)
        self.assertIn("Content-Type: text/html\r\n", head)
        page = body.decode("latin-1")
        self.assertIn("<title>%s's Directory Listing</title>" % LOGIN, page)
        for name in ("a.txt", "PIC.JPG", "My File.html"):
            self.assertIn(">%s</a>" % name, page)
        for name in ("link.lnk", "page.URL", ".hidden.txt", "folder", "inner.txt", "secret.txt"):
            self.assertNotIn(name, page)
        self.assertIn('<a href="My+File.html">', page)
        self.assertIn("Powered by", page)
        _, head, _ = self.curl(self.url("/PIC.JPG"))
        self.assertIn("Content-Type: image/jpeg\r\n", head)
        picture = "/" + winpath(self.picture_path).replace("\\", "/")
        _, head, body = self.curl(self.url(picture))
        self.assertIn("Content-Type: image/png\r\n", head)
        self.assertIn("Expires: ", head)
        self.assertEqual(body, self.picture)
        page_head = self.raw(b"HEAD /MYWEBCAM.HTML HTTP/1.0\r\n\r\n")
        self.assertTrue(page_head.startswith(b"HTTP/1.0 200 OK\r\n"), page_head[:40])
        self.assertIn(b"Refresh: 30; URL=MYWEBCAM.HTML?r", page_head)
        self.assertTrue(page_head.endswith(b"\r\n\r\n"), page_head[-40:])  # the head alone
        self.stop_server(corvelle)


    def test_index_html_is_the_root_page(self):
        with open(os.path.join(self.share, "index.html"), "wb") as f:
            f.write(b"<p>the index</p>")
        corvelle = self.start_server(List="0x1")
        for path in ("/", "/INDEX.HTML"):
            with self.subTest(path=path):
                _, head, body = self.curl(self.url(path))
                self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"), head)
                self.assertIn("Content-Type: text/html\r\n", head)
                self.assertEqual(body, b"<p>the index</p>")
        self.assertEqual(self.raw(b"HEAD / HTTP/1.0\r\n\r\n").split(b"\r\n\r\n", 1)[1], b"")
        self.stop_server(corvelle)


class WebServerAuthenticationTest(WebServerTest):
    def test_basic_authentication(self):
        corvelle = self.start_server(Name="bob", Pass="s3cret")
        code, head, _ = self.curl(self.url("/a.txt"))
        self.assertTrue(head.startswith("HTTP/1.0 401 Authorization required\r\n"), head)
        self.assertIn('WWW-Authenticate: Basic realm="%s"\r\n' % LOGIN, head)
        self.assertEqual(self.status("/a.txt", "-u", "bob:wrong"), 401)
        self.assertEqual(self.status("/a.txt", "-u", "Bob:s3cret"), 401)
        _, head, body = self.curl("-u", "bob:s3cret", self.url("/a.txt"))
        self.assertTrue(head.startswith("HTTP/1.0 200 OK\r\n"), head)
        self.assertEqual(body, self.files["a.txt"])
        self.assertEqual(self.status("/", "-u", "bob:s3cret"), 403)
        self.stop_server(corvelle)


class WebServerQuestionTest(WebServerTest):
    def test_each_file_is_asked_for_on_the_window(self):
        corvelle = self.start_server(Ask="0x1")
        for button, expected in (("no", "HTTP/1.0 403 Permission Denied"), ("yes", "HTTP/1.0 200 OK")):
            result = {}
            fetch = threading.Thread(target=lambda: result.update(answer=self.curl(self.url("/a.txt"))))
            fetch.start()
            text = corvelle.answer("HTTP File Request", button, 30000)
            fetch.join(60)
            self.assertTrue(text.startswith("Request from 127.0.0.1"), text)
            self.assertIn(winpath(os.path.join(self.share, "a.txt")), text)
            self.assertTrue(result["answer"][1].startswith(expected + "\r\n"), result["answer"][1])
        self.stop_server(corvelle)


class WebServerChromiumTest(WebServerTest):
    def test_chromium_loads_the_webcam_page_and_picture(self):
        corvelle = self.start_server()
        browser = chromium()
        shot = self.path("page.png")
        done = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                               "--window-size=400,300", "--screenshot=" + shot, self.url("/MYWEBCAM.HTML")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=90, env=dict(os.environ, HOME=self.dir))
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        dom = subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                              self.url("/MYWEBCAM.HTML")], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=90, env=dict(os.environ, HOME=self.dir))
        page = dom.stdout.decode("latin-1")
        self.assertIn("%s's Web Cam" % LOGIN, page)
        self.assertIn("This image refreshes every 30 seconds", page)
        # The 64 x 48 red picture (inside its 10-pixel border) is on the screen.
        width, height, rows = png_pixels(shot)
        red = sum(1 for row in rows for pixel in row if pixel[0] > 200 and pixel[1] < 60 and pixel[2] < 60)
        self.assertGreaterEqual(red, 64 * 48 * 0.9, "the picture did not load into the page")
        self.stop_server(corvelle)


class WebServerLimitsTest(WebServerTest):
    def test_eight_held_connections_the_ninth_waits_then_503_and_the_held_time_out(self):
        corvelle = self.start_server()
        held = []
        started = time.time()
        for _ in range(8):
            s = socket.create_connection(("127.0.0.1", self.port))
            s.sendall(b"GET /a.txt HTTP/1.0\r\n")  # never the blank line
            held.append(s)
        time.sleep(1)
        ninth = socket.create_connection(("127.0.0.1", self.port))
        ninth.sendall(b"GET /a.txt HTTP/1.0\r\n\r\n")
        asked = time.time()
        ninth.settimeout(10)
        with self.assertRaises(socket.timeout):  # it waits while eight are served
            ninth.recv(100)
        ninth.settimeout(30)
        answer = read_to_end(ninth)
        waited = time.time() - asked
        self.assertTrue(answer.startswith(b"HTTP/1.0 503 Server Limit\r\n"), answer[:80])
        self.assertIn(b"Retry-After: 60\r\n", answer)
        self.assertIn(b"Try again in a minute.", answer)
        self.assertGreater(waited, 14)
        self.assertLess(waited, 25)
        # The held ones end with 408 a minute after they came.
        for s in held:
            s.settimeout(90)
            data = read_to_end(s)
            self.assertTrue(data.startswith(b"HTTP/1.0 408 Request Timeout\r\n"), data[:80])
            s.close()
        elapsed = time.time() - started
        self.assertGreater(elapsed, 59)
        self.assertLess(elapsed, 75)
        self.assertEqual(self.status("/a.txt"), 200)
        self.stop_server(corvelle)


if __name__ == "__main__":
    unittest.main()
