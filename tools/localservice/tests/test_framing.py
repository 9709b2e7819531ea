"""Packet layouts and the tolerant reader of client streams."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from localsvc import framing  # noqa: E402


def ymsg_client_packet(service, payload, version=9, status=0, session=b"\0\0\0\0"):
    return (b"YMSG" + bytes([version, 0, 0, 0]) + struct.pack(">HHI", len(payload), service, status)
            + session + payload)


def ycht_client_packet(ptype, payload):
    return b"YCHT" + struct.pack(">III", 381, ptype, len(payload)) + payload


class ServerLayouts(unittest.TestCase):
    def test_ymsg_header_bytes(self):
        data = framing.ymsg_packet(168, [("104", "Room"), ("109", "bob")], status=1,
                                   session=b"\x01\x02\x03\x04", version=10)
        self.assertEqual(data[:20], b"YMSG\x0a\x00\x00\x00" + struct.pack(">HH", 21, 168)
                         + b"\x00\x00\x00\x01\x01\x02\x03\x04")
        self.assertEqual(data[20:], b"104\xc0\x80Room\xc0\x80109\xc0\x80bob\xc0\x80")

    def test_ymsg_negative_status_and_field_without_value(self):
        data = framing.ymsg_packet(84, [("66", "3"), ("9", None)], status=-1)
        self.assertEqual(data[12:16], b"\xff\xff\xff\xff")
        self.assertTrue(data.endswith(b"66\xc0\x803\xc0\x809\xc0\x80"))

    def test_ycht_header_bytes(self):
        data = framing.ycht_packet(0x11, [b"Room", b"", b"x"], status=-33)
        self.assertEqual(data[:16], b"YCHT\x00\x00\x01\x00\x00\x00\x00\x11\xff\xdf\x00\x09")
        self.assertEqual(data[16:], b"Room\xc0\x80\xc0\x80x")

    def test_client_limit_is_enforced_unless_asked(self):
        framing.ymsg_packet(20, payload=b"x" * 2022)
        framing.ycht_packet(0x70, payload=b"x" * 2022)
        with self.assertRaises(framing.FramingError):
            framing.ymsg_packet(20, payload=b"x" * 2023)
        with self.assertRaises(framing.FramingError):
            framing.ycht_packet(0x70, payload=b"x" * 2023)
        self.assertEqual(len(framing.ymsg_packet(20, payload=b"x" * 2023, allow_huge=True)), 2043)


class YmsgFieldSplitting(unittest.TestCase):
    CASES = [
        (b"", [], b""),
        (b"1\xc0\x80a\xc0\x80", [(b"1", b"a")], b""),
        (b"1\xc0\x80\xc0\x80", [(b"1", b"")], b""),
        (b"1\xc0\x80a\xc0\x802", [(b"1", b"a")], b"2"),
        (b"1\xc0\x80a\xc0\x802\xc0\x80", [(b"1", b"a")], b"2\xc0\x80"),
        (b"117\xc0\x80x\xc0y\x80\xc0\x80", [(b"117", b"x\xc0y\x80")], b""),
    ]

    def test_cases(self):
        for payload, pairs, leftover in self.CASES:
            with self.subTest(payload=payload):
                self.assertEqual(framing.split_ymsg_fields(payload), (pairs, leftover))


class ClientStreamReader(unittest.TestCase):
    def packets(self, events):
        return [e[1] for e in events if e[0] == "packet"]

    def test_byte_by_byte(self):
        data = ymsg_client_packet(87, b"1\xc0\x80demo\xc0\x80") + ymsg_client_packet(161, b"")
        reader = framing.StreamReader("ymsg")
        events = []
        for i in range(len(data)):
            events += reader.feed(data[i:i + 1])
        packets = self.packets(events)
        self.assertEqual([p.ptype for p in packets], [87, 161])
        self.assertEqual(packets[0].payload, b"1\xc0\x80demo\xc0\x80")
        self.assertEqual(packets[1].payload, b"")
        self.assertEqual(reader.pending(), 0)

    def test_garbage_before_a_header_is_skipped(self):
        for proto, packet in (("ymsg", ymsg_client_packet(6, b"5\xc0\x80x\xc0\x80")),
                              ("ycht", ycht_client_packet(0x41, b"room\x01hi"))):
            for garbage in (b"abcdefg", b"YYY", b"YMSYMS", b"\x00" * 40):
                with self.subTest(proto=proto, garbage=garbage):
                    reader = framing.StreamReader(proto)
                    events = reader.feed(garbage + packet)
                    self.assertEqual([e[0] for e in events], ["resync", "packet"])
                    self.assertEqual(events[0][1], len(garbage))
                    self.assertEqual(events[1][1].raw, packet)

    def test_magic_split_across_reads(self):
        packet = ycht_client_packet(0x62, b"")
        reader = framing.StreamReader("ycht")
        events = reader.feed(b"xxYC") + reader.feed(packet[2:])
        self.assertEqual([e[0] for e in events], ["resync", "packet"])
        self.assertEqual(events[0][1], 2)

    def test_oversized_ycht_length_breaks_the_stream(self):
        reader = framing.StreamReader("ycht")
        header = b"YCHT" + struct.pack(">III", 381, 0x41, 0x7FFFFFFF)
        events = reader.feed(header + b"abc")
        self.assertEqual(events, [("oversized", 0x7FFFFFFF)])
        self.assertTrue(reader.broken)
        self.assertEqual(reader.feed(ycht_client_packet(0x62, b"")), [])

    def test_largest_ymsg_length_is_read(self):
        reader = framing.StreamReader("ymsg")
        packet = ymsg_client_packet(168, b"x" * 0xFFFF)
        self.assertEqual(len(self.packets(reader.feed(packet))[0].payload), 0xFFFF)


if __name__ == "__main__":
    unittest.main()
