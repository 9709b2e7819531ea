"""The simulated users make a living room, repeatably under a seed."""

import re
import time
import unittest

import chatclient
from localsvc.client import ControlError
from support import LocalService, ServiceTestCase

ROOM = "Chat Central:1"


class LivingRoom(ServiceTestCase):
    service_args = ["--pace", "0.02", "--seed", "3", "--reply-delay", "0.02"]

    def test_a_client_sees_all_kinds_of_events(self):
        client = self.track(chatclient.YmsgClient(self.ports["ymsg"], 10))
        client.login("demo", "demo", "demo")
        client.join("demo", ROOM)
        client.expect(152, lambda p: p.get("128") is not None)
        seen = {}
        deadline = time.time() + 60
        wanted = {"text", "emote", "thought", "away", "arrival", "departure", "styled", "smiley"}
        while time.time() < deadline and not wanted <= set(seen):
            packet = client.read(timeout=deadline - time.time())
            if packet.type == 168:
                kind = {b"1": "text", b"2": "emote", b"3": "thought"}[packet.get("124")]
                seen[kind] = packet
                text = packet.get("117")
                if re.search(rb"\x1b\[|<font |<fade |<alt |<b>", text):
                    seen["styled"] = packet
                if re.search(rb":\)|;\)|:D|:P|:\(|B-\)|:O|:\|", text):
                    seen["smiley"] = packet
            elif packet.type == 3:
                seen["away"] = packet
            elif packet.type == 152 and packet.get("128") is None:
                seen["arrival"] = packet
            elif packet.type == 155:
                seen["departure"] = packet
        self.assertEqual(wanted - set(seen), set())

    def test_someone_greets_a_newcomer(self):
        # A slow pace keeps bytebard from wandering off while the greeting is on its way.
        self.ctl.command("sim pace 1000")
        self.addCleanup(self.ctl.command, "sim pace 0.02")
        self.ctl.command("sim back bytebard")
        self.ctl.command("sim join bytebard C++%20Programming:1")
        _, cookie = chatclient.web_login(self.ports["http"], "demo", "demo")
        client = self.track(chatclient.YchtClient(self.ports["ycht"]))
        client.login("demo_2", cookie)
        client.join("C++ Programming:1")
        greeting = client.expect(0x41, lambda p: b"welcome" in p.fields[2], timeout=10)
        self.assertEqual(greeting.fields[1], b"bytebard")


class SpamScenes(ServiceTestCase):
    """The control commands that stage a spammer and a clone robot."""

    def test_a_newcomer_enters_and_posts_at_once(self):
        client = self.ycht_in_room()
        self.ctl.command("sim enter-say link_larry Chat%20Central:1 see%20http://x.example/%20now")
        arrival = client.expect(0x11)
        self.assertIn(b"link_larry", arrival.fields[4])
        line = client.expect(0x41)
        self.assertEqual(line.fields[1:], [b"link_larry", b"see http://x.example/ now"])
        # A user already online moves in the same way; a client or a room
        # that does not exist is refused.
        self.ctl.command("sim enter-say penguin_pete Chat%20Central:1 hi")
        self.assertIn(b"penguin_pete", client.expect(0x11).fields[4])
        self.assertEqual(client.expect(0x41).fields[1:], [b"penguin_pete", b"hi"])
        for bad in ("sim enter-say demo Chat%20Central:1 hi", "sim enter-say link_larry No%20Such%20Room hi"):
            with self.assertRaises(ControlError):
                self.ctl.command(bad)
        self.ctl.command("sim logoff link_larry")
        self.ctl.command("sim logoff penguin_pete")
        self.ctl.command("sim logon penguin_pete")

    def test_several_names_post_the_same_line(self):
        client = self.ycht_in_room()
        self.ctl.command("sim chorus buy%20cheap%20stuff sunny_dee rosebud_77 techno_tom")
        lines = [client.expect(0x41).fields[1:] for _ in range(3)]
        self.assertEqual(lines, [[name, b"buy cheap stuff"] for name in (b"sunny_dee", b"rosebud_77", b"techno_tom")])
        mark = self.ctl.mark()
        for bad in ("sim chorus hi sunny_dee nobody_here", "sim chorus hi sunny_dee demo", "sim chorus hi"):
            with self.assertRaises(ControlError):
                self.ctl.command(bad)
        self.assertEqual(self.ctl.count(since=mark, dir="out", service=0x41), 0, "a refused chorus says nothing")


class Repeatable(unittest.TestCase):
    def steps(self, seed):
        with LocalService(["--quiet-room", "--seed", str(seed)]) as service:
            ctl = service.control()
            try:
                return ctl.command("sim step 40")
            finally:
                ctl.close()

    def test_same_seed_same_events(self):
        first, second, other = self.steps(11), self.steps(11), self.steps(12)
        self.assertEqual(first, second)
        self.assertNotEqual(first, other)
        self.assertIn('"say"', first)


if __name__ == "__main__":
    unittest.main()
