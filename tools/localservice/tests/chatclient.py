"""A small chat client for the tests, written from the client's wire rules.

It frames requests as the desktop client does (YCHT fields separated by
0x01, YMSG key/value pairs with C0 80) and reads the service's packets with
its own header parsing, so the tests check the service's framing rather than
reuse it.
"""

import os
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from localsvc import auth  # noqa: E402  (checked on its own in test_auth)

SEP = b"\xc0\x80"
HOST = "127.0.0.1"


def http_request(port, request, timeout=10.0, half_close=False):
    """Sends raw request bytes; returns the whole reply."""
    with socket.create_connection((HOST, port), timeout=timeout) as sock:
        sock.sendall(request)
        if half_close:
            sock.shutdown(socket.SHUT_WR)
        chunks = []
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                break
            chunks.append(chunk)
    return b"".join(chunks)


def form_encode(value, plus_for_space=True):
    out = []
    for ch in value.encode("latin-1"):
        c = chr(ch)
        if 0x20 < ch < 0x7F and c not in ':\\"#%<>&+=-?':
            out.append(c)
        elif ch == 0x20 and plus_for_space:
            out.append("+")
        elif ch == 0x20:
            out.append(" ")
        else:
            out.append("%%%02X" % ch)
    return "".join(out)


COMMON = ("Host: 127.0.0.1\r\nAccept-Language: en\r\nAccept: */*\r\n"
          "User-Agent: Mozilla/4.0 [en] (Corvelle) \r\nCache-Control: no-cache\r\n"
          "Connection: close\r\n")


def login_form(name, password):
    return ".src=&login=%s&passwd=%s&n=1" % (form_encode(name), form_encode(password))


def web_login(port, name, password, post=False):
    """Logs in over HTTP; returns (reply bytes, cookie text or None)."""
    form = login_form(name, password)
    if post:
        request = ("POST /config/login HTTP/1.0\r\nContent-Length: %d\r\n%s\r\n%s\r\n"
                   % (len(form) + 2, COMMON, form))
    else:
        request = "GET /config/login?%s HTTP/1.0\r\n%s\r\n\r\n" % (form, COMMON)
    reply = http_request(port, request.encode("latin-1"))
    return reply, cookie_from_reply(reply)


def cookie_from_reply(reply):
    cookies = []
    for line in reply.decode("latin-1").replace("\r", "\n").split("\n"):
        if line.startswith("Set-Cookie:"):
            cookies.append(line[len("Set-Cookie:"):].split(";")[0].strip())
    return "; ".join(cookies) if cookies else None


def http_get(port, path, cookie=None, extra=""):
    request = "GET %s HTTP/1.0\r\n%s%s" % (path, extra, COMMON)
    if cookie:
        request += "Cookie: %s\r\n" % cookie
    return http_request(port, (request + "\r\n").encode("latin-1"))


def split_reply(reply):
    head, _, body = reply.partition(b"\r\n\r\n")
    return head.decode("latin-1"), body


class Received(object):
    def __init__(self, proto, ptype, status, payload, header):
        self.proto = proto
        self.type = ptype
        self.status = status
        self.payload = payload
        self.header = header

    @property
    def fields(self):
        """YCHT: list of fields; YMSG: list of (key, value) text pairs."""
        if self.proto == "ycht":
            return self.payload.split(SEP) if self.payload else []
        parts = self.payload.split(SEP)
        pairs = []
        for i in range(0, len(parts) - 1, 2):
            pairs.append((parts[i].decode("latin-1"), parts[i + 1]))
        return pairs

    def get(self, key, default=None):
        for k, v in self.fields:
            if k == key:
                return v
        return default

    def all(self, key):
        return [v for k, v in self.fields if k == key]

    def __repr__(self):
        return "<%s %d status %d %r>" % (self.proto, self.type, self.status, self.payload[:120])


class ChatClient(object):
    header_size = None

    def __init__(self, port, timeout=5.0):
        self.sock = socket.create_connection((HOST, port), timeout=timeout)
        self.timeout = timeout
        self.buffer = b""
        self.backlog = []

    def close(self):
        self.sock.close()

    def _fill(self, deadline):
        remaining = deadline - time.time()
        if remaining <= 0:
            raise socket.timeout("no packet in time")
        self.sock.settimeout(remaining)
        chunk = self.sock.recv(65536)
        if not chunk:
            raise ConnectionError("closed by the service")
        self.buffer += chunk

    def read(self, timeout=None):
        """The next packet (the backlog first)."""
        if self.backlog:
            return self.backlog.pop(0)
        deadline = time.time() + (timeout or self.timeout)
        while True:
            packet = self._parse()
            if packet is not None:
                return packet
            self._fill(deadline)

    def expect(self, ptype, where=None, timeout=None):
        """The first packet of this type (and matching `where`); others wait."""
        deadline = time.time() + (timeout or self.timeout)
        for i, packet in enumerate(self.backlog):
            if packet.type == ptype and (where is None or where(packet)):
                return self.backlog.pop(i)
        while True:
            packet = self._parse()
            if packet is None:
                self._fill(deadline)
                continue
            if packet.type == ptype and (where is None or where(packet)):
                return packet
            self.backlog.append(packet)

    def closed(self, timeout=3.0):
        """True when the service closes the connection within the time."""
        deadline = time.time() + timeout
        try:
            while True:
                self._fill(deadline)
        except ConnectionError:
            return True
        except socket.timeout:
            return False


class YchtClient(ChatClient):
    def _parse(self):
        if len(self.buffer) < 16:
            return None
        assert self.buffer[:8] == b"YCHT\x00\x00\x01\x00", self.buffer[:16]
        ptype, status, length = struct.unpack(">IhH", self.buffer[8:16])
        if len(self.buffer) < 16 + length:
            return None
        packet = Received("ycht", ptype, status, self.buffer[16:16 + length], self.buffer[:16])
        self.buffer = self.buffer[16 + length:]
        return packet

    def send(self, ptype, payload):
        header = b"YCHT" + struct.pack(">III", 381, ptype, len(payload))
        self.sock.sendall(header + payload)

    def login(self, name, cookie):
        self.send(0x01, name.encode() + b"\x01" + cookie.encode())
        return self.expect(0x01)

    def join(self, room, presence=b""):
        self.send(0x11, presence + room.encode("latin-1"))

    def say(self, room, text):
        self.send(0x41, room.encode("latin-1") + b"\x01" + text)


class YmsgClient(ChatClient):
    def __init__(self, port, version=9, timeout=5.0):
        ChatClient.__init__(self, port, timeout)
        self.version = version
        self.session = b"\0\0\0\0"

    def _parse(self):
        if len(self.buffer) < 20:
            return None
        assert self.buffer[:4] == b"YMSG", self.buffer[:20]
        length, service, status = struct.unpack(">HHi", self.buffer[8:16])
        if len(self.buffer) < 20 + length:
            return None
        packet = Received("ymsg", service, status, self.buffer[20:20 + length], self.buffer[:20])
        self.buffer = self.buffer[20 + length:]
        return packet

    def send(self, service, pairs, status=b"\0\0\0\0"):
        payload = b""
        for key, value in pairs:
            value = value if isinstance(value, bytes) else str(value).encode("latin-1")
            payload += key.encode() + SEP + value + SEP
        header = b"YMSG" + bytes([self.version, 0, 0, 0]) + struct.pack(
            ">HH", len(payload), service) + status + self.session
        self.sock.sendall(header + payload)

    def login(self, account, chat_id, password, expect_ok=True):
        """Runs the challenge login; returns the service 1 reply or the 84 failure."""
        self.send(87, [("1", account.lower())])
        challenge = self.read()
        if challenge.type != 87 or challenge.status != 1:
            return challenge
        self.session = challenge.header[16:20]
        c = challenge.get("94")
        r6, r96 = auth.challenge_responses(chat_id.encode(), c, password.encode("latin-1"))
        pairs = [("0", chat_id), ("6", r6), ("96", r96), ("2", "1"), ("1", chat_id)]
        status = b"\0\0\0\0"
        if self.version == 10:
            pairs.append(("135", "5, 5, 0, 1214"))
            status = b"\x5a\x55\xaa\x55"
        self.send(84, pairs, status)
        if not expect_ok:
            return self.expect(84)
        reply = self.expect(1)
        self.send(150, [("109", account.lower()), ("1", chat_id), ("6", "abcde")])
        self.expect(150)
        return reply

    def join(self, chat_id, room, extra=None):
        pairs = [("1", chat_id), ("104", room)]
        if extra:
            pairs.append(("129", extra))
        self.send(152, pairs)

    def say(self, chat_id, room, text, mode=1):
        self.send(168, [("1", chat_id), ("104", room), ("117", text), ("124", str(mode))])
