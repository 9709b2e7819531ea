"""Corvelle.exe's web server for end-to-end tests: a shared folder, a webcam
picture and a file outside the folder, a settings file that switches the
server on, and the real clients that talk to it on 127.0.0.1."""
import os
import socket
import struct
import subprocess
import time
import zlib

from harness import CORVELLE, WineTest, calibrated_line, winpath, wintool

MAIN = "Corvelle:class"
IDCANCEL = 2
LOGIN = "alice"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def read_to_end(connection):
    """What the peer sends until it closes."""
    data = b""
    while True:
        piece = connection.recv(65536)
        if not piece:
            return data
        data += piece


def solid_png(width, height, rgb):
    """A PNG of one colour."""
    row = b"\x00" + bytes(rgb) * width
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def png_pixels(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, width, height, channels = 8, b"", 0, 0, 3
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG form"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


class WebServerTest(WineTest):
    """Corvelle.exe running with its web server on a free port."""

    def setUp(self):
        super().setUp()
        self.share = os.path.join(self.dir, "share")
        os.makedirs(os.path.join(self.share, "folder"))
        self.files = {"a.txt": b"hello from the share\n", "PIC.JPG": b"\xff\xd8\xff\xe0JFIF-not-really",
                      "My File.html": b"<p>mine</p>", "link.lnk": b"shortcut", "page.URL": b"[InternetShortcut]",
                      ".hidden.txt": b"hidden", "folder/inner.txt": b"inner"}
        for name, data in self.files.items():
            with open(os.path.join(self.share, name), "wb") as f:
                f.write(data)
        self.secret = b"the secret outside the share"
        with open(os.path.join(self.dir, "secret.txt"), "wb") as f:
            f.write(self.secret)
        self.picture = solid_png(64, 48, (255, 0, 0))
        os.makedirs(os.path.join(self.dir, "cam"))
        self.picture_path = os.path.join(self.dir, "cam", "cam.png")
        with open(self.picture_path, "wb") as f:
            f.write(self.picture)
        self.port = free_port()

    def start_server(self, **http):
        """Starts Corvelle with [Http] Access on, the share, the picture and
        `http`'s keys; returns once the port answers."""
        keys = {"Access": "0x1", "Port": "0x%X" % self.port, "Root": winpath(self.share),
                "WebCam": winpath(self.picture_path), "Time": "0x1E"}
        keys.update(http)
        text = ("[Options]\r\nName=%s\r\nAutoConnect=0x0\r\n" % LOGIN + calibrated_line() + "\r\n[Http]\r\n" +
                "".join("%s=%s\r\n" % kv for kv in keys.items()))
        corvelle = self.start(CORVELLE, "-i", winpath(self.write("WEB.INI", text)))
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    break
            except OSError:
                if corvelle.process.poll() is not None:
                    raise AssertionError("Corvelle ended before its web server listened")
                time.sleep(0.2)
        else:
            raise AssertionError("the web server never listened on port %d" % self.port)
        # A user who only shares files closes the Login panel; a question box
        # shown before it opened would otherwise wait inside its loop.
        self.tool("click", "Login", IDCANCEL, 30000)
        self.tool("gone", "Login")
        # The file list is built on a worker; wait until it is there. The root
        # page never asks the user.
        login = ["-u", "%s:%s" % (keys.get("Name", ""), keys.get("Pass", ""))] if "Name" in keys or "Pass" in keys else []
        while time.time() < deadline and self.status("/", *login) == 503:
            time.sleep(0.1)
        return corvelle

    def stop_server(self, corvelle):
        corvelle.close(MAIN, 30000)
        self.assertEqual(corvelle.wait(30), 0)

    def tool(self, *args):
        code, out = wintool(*args)
        self.assertEqual(code, 0, "wintool %s failed" % " ".join(map(str, args)))
        return out

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def curl(self, *args, timeout=60):
        """Runs curl; returns (exit code, head, body). A curl that cannot run fails the test."""
        head = os.path.join(self.dir, "head.txt")
        done = subprocess.run(["curl", "--path-as-is", "-s", "-D", head, "--max-time", str(timeout), *args],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout + 10)
        text = ""
        if os.path.exists(head):
            with open(head, "rb") as f:
                text = f.read().decode("latin-1")
            os.remove(head)
        return done.returncode, text, done.stdout

    def status(self, path, *args):
        code, head, _ = self.curl(*args, self.url(path))
        if code != 0 or not head:
            return None
        return int(head.split()[1])

    def raw(self, request, timeout=90):
        """Sends bytes on a fresh connection and reads until the server closes."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=timeout) as s:
            s.sendall(request)
            return read_to_end(s)
