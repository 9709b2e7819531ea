"""The simulated users make a living room, repeatably under a seed."""

import re
import time
import unittest

import chatclient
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
