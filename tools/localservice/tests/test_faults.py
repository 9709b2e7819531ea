"""Bad input never stops the service, and the faults it injects on request."""

import random
import socket
import struct
import time
import unittest

import chatclient
from support import ServiceTestCase

ROOM = "Chat Central:1"


def raw_connect(port):
    sock = socket.create_connection(("127.0.0.1", port), timeout=5)
    return sock


def recv_exactly(sock, n, timeout=5.0):
    sock.settimeout(timeout)
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            break
        data += chunk
    return data


class BadClientInput(ServiceTestCase):
    def assert_still_serving(self, client):
        self.ctl.command("sim say sunny_dee still%20here")
        self.assertEqual(client.expect(0x41, lambda p: p.fields[1] == b"sunny_dee").fields[2],
                         b"still here")

    def test_garbage_before_a_header_is_skipped(self):
        observer = self.ycht_in_room()
        mark = self.ctl.mark()
        sock = raw_connect(self.ports["ymsg"])
        try:
            payload = b"1\xc0\x80demo\xc0\x80"
            packet = b"YMSG\x09\x00\x00\x00" + struct.pack(">HH", len(payload), 87) + b"\0" * 8 + payload
            sock.sendall(b"garbage" + packet)
            reply = recv_exactly(sock, 20)
            self.assertEqual(struct.unpack(">H", reply[10:12])[0], 87)
        finally:
            sock.close()
        resync = self.ctl.wait(2000, since=mark, dir="event", kind="resync")
        self.assertEqual(resync["skipped"], 7)
        self.assert_still_serving(observer)

    def test_oversized_length_and_cut_off_packet(self):
        observer = self.ycht_in_room()
        mark = self.ctl.mark()
        sock = raw_connect(self.ports["ycht"])
        sock.sendall(b"YCHT" + struct.pack(">III", 381, 0x41, 0x7FFFFFF0) + b"abc")
        self.assertEqual(sock.recv(100), b"")        # the service drops this stream
        sock.close()
        self.ctl.wait(2000, since=mark, dir="event", kind="oversized")
        sock = raw_connect(self.ports["ymsg"])
        sock.sendall(b"YMSG\x0a\x00\x00\x00\x01\x00\x00\xa8" + b"\0" * 8 + b"only a part")
        sock.close()
        partial = self.ctl.wait(2000, since=mark, dir="event", kind="partial-packet", proto="ymsg")
        self.assertEqual(partial["pending"], 31)
        self.assert_still_serving(observer)

    def test_a_logged_in_client_vanishing_mid_packet(self):
        observer = self.ycht_in_room()
        _, cookie = chatclient.web_login(self.ports["http"], "demo", "demo")
        leaver = chatclient.YchtClient(self.ports["ycht"])
        leaver.login("demo_2", cookie)
        leaver.join(ROOM)
        leaver.expect(0x11, lambda p: len(p.fields) >= 7)
        observer.expect(0x11, lambda p: p.fields[-1].startswith(b"demo_2"))
        leaver.sock.sendall(b"YCHT" + struct.pack(">III", 381, 0x41, 50) + b"Chat Cen")
        leaver.close()
        self.assertEqual(observer.expect(0x12).fields, [ROOM.encode(), b"demo_2"])
        self.assert_still_serving(observer)

    def test_random_bytes_on_every_port(self):
        rng = random.Random(4)
        observer = self.ycht_in_room()
        for port_name in ("ycht", "ycht2", "ymsg", "http", "control"):
            for _ in range(15):
                sock = raw_connect(self.ports[port_name])
                blob = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 400)))
                if rng.random() < 0.5:
                    blob = (b"YMSG" if port_name == "ymsg" else b"YCHT") + blob
                try:
                    sock.sendall(blob)
                    sock.shutdown(socket.SHUT_WR)
                    sock.settimeout(3)
                    while sock.recv(4096):
                        pass
                except OSError:
                    pass
                sock.close()
        self.assert_still_serving(observer)
        self.assertEqual(self.ctl.count(dir="event", kind="handler-error"), 0)


class InjectedFaults(ServiceTestCase):
    """What a client sees when a test asks for a fault."""

    def ymsg_client(self):
        client = self.track(chatclient.YmsgClient(self.ports["ymsg"], 10))
        client.login("demo", "demo", "demo")
        return client

    def raw_read(self, client, n, timeout=5.0):
        data = client.buffer
        client.buffer = b""
        return data + recv_exactly(client.sock, n - len(data), timeout) if len(data) < n else data

    def test_garbage_prefix(self):
        client = self.ymsg_client()
        self.ctl.command("fault demo garbage 7")
        self.ctl.command("mail demo 5")
        data = self.raw_read(client, 7 + 20)
        self.assertNotIn(b"Y", data[:7])
        self.assertEqual(data[7:11], b"YMSG")

    def test_huge_packet(self):
        client = self.ymsg_client()
        self.ctl.command("fault demo huge 2023")
        data = self.raw_read(client, 20 + 2023)
        self.assertEqual(struct.unpack(">H", data[8:10])[0], 2023)
        self.assertEqual(len(data), 2043)
        self.ctl.command("mail demo 1")
        self.assertEqual(client.expect(11).get("9"), b"1")

    def test_cut_off_packet(self):
        client = self.ymsg_client()
        self.ctl.command("fault demo cut 25")
        self.ctl.command("sim pm sunny_dee demo a%20long%20enough%20message")
        data = self.raw_read(client, 100, timeout=3)
        self.assertEqual(len(data), 25)
        self.assertTrue(data.startswith(b"YMSG"))

    def test_stall_in_the_middle_of_a_packet(self):
        client = self.ymsg_client()
        self.ctl.command("fault demo stallmid 400")
        self.ctl.command("mail demo 7")
        first = client.sock.recv(100)
        started = time.monotonic()
        second = recv_exactly(client.sock, 20 + len(b"9\xc0\x807\xc0\x80") - len(first))
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertEqual((first + second)[20:], b"9\xc0\x807\xc0\x80")

    def test_reset(self):
        client = self.ymsg_client()
        self.ctl.command("fault demo reset")
        client.sock.settimeout(5)
        with self.assertRaises(ConnectionResetError):
            while client.sock.recv(4096):
                pass

    def test_scripted_packets(self):
        client = self.ymsg_client()
        self.ctl.command("ymsg demo 168 1 104=Chat%20Central:1 109=ghost 117=a%3Db%20c ''=x")
        line = client.expect(168)
        self.assertEqual(line.fields, [("104", b"Chat Central:1"), ("109", b"ghost"),
                                       ("117", b"a=b c"), ("", b"x")])
        self.assertEqual(line.header[16:20], client.session)
        self.ctl.command("ymsg demo 20 -1 hex=41c080 session=01020304")
        odd = client.expect(20)
        self.assertEqual((odd.status, odd.payload, odd.header[16:20]), (-1, b"A\xc0\x80", b"\x01\x02\x03\x04"))
        self.ctl.command("raw demo 00ff 59")
        self.assertEqual(self.raw_read(client, 3), b"\x00\xffY")

    def test_scripted_ycht_packets(self):
        _, cookie = chatclient.web_login(self.ports["http"], "demo", "demo")
        client = self.track(chatclient.YchtClient(self.ports["ycht"]))
        client.login("demo_2", cookie)
        self.ctl.command("ycht demo_2 0x11 16 ignored Python:1 '' x")
        packet = client.expect(0x11)
        self.assertEqual((packet.status, packet.fields), (16, [b"ignored", b"Python:1", b"", b"x"]))
        self.ctl.command("ycht demo_2 0x69 0 hex=3132")
        self.assertEqual(client.expect(0x69).payload, b"12")

    def test_unknown_client_and_command(self):
        for line in ("mail nobody 1", "fault last explode", "frobnicate", "wait x", "records bad"):
            with self.subTest(line=line):
                with self.assertRaises(Exception):
                    self.ctl.command(line)


if __name__ == "__main__":
    unittest.main()
