"""The YMSG chat server, versions 9 and 10."""

import unittest

import chatclient
from support import ServiceTestCase

from localsvc.client import ControlError

ROOM = "Chat Central:1"


class YmsgLogin(ServiceTestCase):
    service_args = ServiceTestCase.service_args + ["--account", "bob:bobpass", "--mail", "bob:2"]

    def client(self, version):
        return self.track(chatclient.YmsgClient(self.ports["ymsg"], version))

    def test_login_in_both_versions(self):
        for version in (9, 10):
            with self.subTest(version=version):
                mark = self.ctl.mark()
                client = self.client(version)
                reply = client.login("Bob", "bob", "bobpass")
                self.assertEqual((reply.type, reply.status), (1, 0))
                self.assertEqual(reply.fields[:2], [("0", b"bob"), ("1", b"bob")])
                self.assertEqual(reply.header[4:8], bytes([version, 0, 0, 0]))
                self.assertEqual(reply.header[16:20], client.session)
                self.assertIn(b"sunny_dee", reply.all("7"))
                self.assertEqual(client.expect(11).get("9"), b"2")
                self.assertEqual(self.warnings_since(mark), [])
                client.send(160, [("1", "bob")])
                self.assertEqual(client.expect(160).fields, [("1", b"bob")])
                client.send(2, [("1", "bob")])
                self.assertTrue(client.closed())

    def test_challenge_packet(self):
        client = self.client(9)
        client.send(87, [("1", "demo")])
        challenge = client.expect(87)
        self.assertEqual(challenge.status, 1)
        self.assertEqual([k for k, _ in challenge.fields], ["1", "13", "94"])
        self.assertGreaterEqual(len(challenge.get("94")), 16)
        self.assertNotEqual(challenge.header[16:20], b"\0\0\0\0")

    def test_fixed_challenge(self):
        self.ctl.call("challenge", "0123456789abcdefABCDEF")
        try:
            client = self.client(10)
            client.send(87, [("1", "demo")])
            self.assertEqual(client.expect(87).get("94"), b"0123456789abcdefABCDEF")
        finally:
            self.ctl.command("challenge random")

    def test_login_failures(self):
        cases = [  # (account, chat id, password, expected reason)
            ("demo", "demo", "wrong", b"13"),
            ("nobody", "nobody", "x", b"3"),
            ("demo", "bob", "demo", b"3"),            # not an identity of this account
            ("demo", "de mo", "demo", b"1"),
            ("demo", "d" * 33, "demo", b"1"),
        ]
        for account, chat_id, password, reason in cases:
            with self.subTest(chat_id=chat_id, password=password):
                client = self.client(10)
                failure = client.login(account, chat_id, password, expect_ok=False)
                self.assertEqual((failure.type, failure.status, failure.get("66")), (84, -1, reason))
                self.assertTrue(client.closed())

    def test_forced_failure_and_restricted_account(self):
        self.ctl.command("set login_fail_code 14")
        try:
            failure = self.client(9).login("demo", "demo", "demo", expect_ok=False)
            self.assertEqual(failure.get("66"), b"14")
        finally:
            self.ctl.command("unset login_fail_code")
        self.ctl.command("restrict bob")
        try:
            self.assertEqual(self.client(9).login("bob", "bob", "bobpass", expect_ok=False)
                             .get("66"), b"14")
        finally:
            self.ctl.command("restrict bob off")

    def test_protocol_slips_are_reported_as_warnings(self):
        client = self.client(10)
        client.send(87, [("1", "demo")])
        challenge = client.expect(87)
        client.session = challenge.header[16:20]
        # A version 10 response without its status bytes and key 135.
        from localsvc import auth
        r6, r96 = auth.challenge_responses(b"demo", challenge.get("94"), b"demo")
        mark = self.ctl.mark()
        client.send(84, [("0", "demo"), ("6", r6), ("96", r96), ("2", "1"), ("1", "demo")])
        client.expect(1)
        messages = [w["message"] for w in self.warnings_since(mark)]
        self.assertIn("unexpected status bytes", messages)
        self.assertIn("version 10 response without key 135", messages)


class YmsgChat(ServiceTestCase):
    service_args = ServiceTestCase.service_args + ["--account", "bob:bobpass"]

    def login(self, version=9, account="demo", chat_id="demo", password="demo"):
        client = self.track(chatclient.YmsgClient(self.ports["ymsg"], version))
        client.login(account, chat_id, password)
        return client

    def enter(self, client, chat_id, room=ROOM, extra=None):
        client.join(chat_id, room, extra)
        return client.expect(152, lambda p: p.get("128") is not None)

    def test_room_entry(self):
        client = self.login(10)
        entry = self.enter(client, "demo", "Chat Central:1", "1600326591")
        keys = [k for k, _ in entry.fields]
        self.assertEqual(keys[0], "104")
        self.assertEqual(entry.get("104"), b"Chat Central:1")
        self.assertEqual(entry.get("129"), b"1600326591")
        self.assertEqual(entry.get("128"), b"1600000010")
        self.assertTrue(entry.get("61"))
        self.assertTrue(entry.get("130"))
        self.assertLess(keys.index("108"), keys.index("109"))
        users = entry.all("109")
        caps = dict(zip(users, entry.all("113")))
        self.assertEqual(int(entry.get("108")), len(users))
        self.assertEqual(int(caps[b"webcam_wendy"]) & 0x450, 0x450)
        self.assertIn(b"demo", users)

    def test_entry_failures(self):
        client = self.login(9)
        for room, code in (("Packed Room:1", b"-35"), ("Secret Den", b"-33"), ("No Such Room", b"-3")):
            with self.subTest(room=room):
                client.join("demo", room)
                failure = client.expect(152)
                self.assertEqual((failure.status, failure.fields), (-1, [("114", code)]))
        self.ctl.command("failjoin demo -15 2")
        for _ in range(2):
            client.join("demo", ROOM)
            self.assertEqual(client.expect(152).get("114"), b"-15")
        self.assertEqual(self.enter(client, "demo").get("104"), ROOM.encode())

    def test_text_between_versions_and_with_simulated_users(self):
        v9 = self.login(9)
        v10 = self.login(10, "bob", "bob", "bobpass")
        self.enter(v9, "demo", "Rock & Roll:1")
        self.enter(v10, "bob", "Rock & Roll:1")
        arrival = v9.expect(152, lambda p: p.get("109") == b"bob")
        self.assertIsNone(arrival.get("128"))
        for mode in (1, 2, 3):
            v10.say("bob", "Rock & Roll:1", b"\x1b[#ff0000mhi there", mode)
            line = v9.expect(168)
            self.assertEqual(line.fields, [("104", b"Rock & Roll:1"), ("109", b"bob"),
                                           ("117", b"\x1b[#ff0000mhi there"), ("124", str(mode).encode())])
        v9.say("demo", "Rock & Roll:1", b"no echo for me")
        self.assertEqual(v10.expect(168).get("117"), b"no echo for me")
        self.ctl.command("sim join captain_nemo2001 Rock%20%26%20Roll:1")
        self.ctl.command("sim emote captain_nemo2001 waves")
        line = v9.expect(168, lambda p: p.get("109") == b"captain_nemo2001")
        self.assertEqual((line.get("117"), line.get("124")), (b"waves", b"2"))
        self.ctl.command("sim join captain_nemo2001 Chat%20Central:1")
        departure = v9.expect(155)
        self.assertEqual(departure.fields[0], ("104", b"Rock & Roll:1"))
        self.assertEqual(departure.get("109"), b"captain_nemo2001")
        # The sender never gets its own line back in YMSG.
        self.assertFalse([p for p in v9.backlog if p.type == 168 and p.get("109") == b"demo"])

    def test_private_messages_and_typing(self):
        client = self.login(10)
        client.send(6, [("1", "demo"), ("5", "sunny_dee"), ("14", "hello sunny")],
                    status=b"\x5a\x55\xaa\x2e")
        typing = client.expect(75)
        self.assertEqual((typing.get("4"), typing.get("49")), (b"sunny_dee", b"TYPING"))
        reply = client.expect(6)
        self.assertEqual((reply.status, reply.fields),
                         (1, [("4", b"sunny_dee"), ("5", b"demo"),
                              ("14", b"Hi demo! You said: hello sunny")]))

    def test_messenger_notices(self):
        client = self.login(9)
        rows = [
            ("games", 41, 1, [("7", b"nightowl"), ("10", b"0"), ("13", b"0")]),
            ("conference talk%20now", 24, 1,
             [("1", b"demo"), ("50", b"nightowl"), ("57", b"conf-nightowl"), ("58", b"talk now")]),
            ("closed", 27, 1, [("1", b"nightowl"), ("57", b"conf-nightowl")]),
            ("voice", 74, 1, [("4", b"nightowl"), ("5", b"demo"), ("57", b"voice-nightowl")]),
            ("buddyadd hi", 15, 3, [("1", b"demo"), ("3", b"nightowl"), ("14", b"hi"), ("15", b"0")]),
            ("buddyadd", 15, 3, [("1", b"demo"), ("3", b"nightowl"), ("15", b"0")]),
            ("system maintenance", 20, 1, [("4", b"nightowl"), ("5", b"demo"), ("14", b"maintenance")]),
        ]
        for command, service, status, fields in rows:
            with self.subTest(command=command):
                self.ctl.command("sim notice nightowl demo " + command)
                packet = client.expect(service)
                self.assertEqual((packet.status, packet.fields), (status, fields))
        for refused in ("sim notice nightowl demo dance", "sim notice nightowl nobody games"):
            with self.assertRaises(ControlError):
                self.ctl.command(refused)

    def test_away_codes(self):
        client = self.login(9)
        self.enter(client, "demo")
        self.ctl.command("sim away techno_tom 10 making%20dinner")
        away = client.expect(3)
        self.assertEqual(away.status, 1)
        self.assertEqual([k for k, _ in away.fields], ["7", "10", "19", "47", "13"])
        self.assertEqual((away.get("7"), away.get("10"), away.get("19")),
                         (b"techno_tom", b"99", b"making dinner"))
        self.ctl.command("sim away techno_tom 6")
        self.assertEqual(client.expect(3).get("10"), b"6")
        self.ctl.command("sim back techno_tom")
        self.assertEqual(client.expect(3).get("10"), b"0")
        client.send(3, [("10", "99"), ("19", "gone fishing"), ("47", "1")])
        record = self.ctl.wait(2000, dir="out", proto="ymsg", service=3, client="demo",
                               **{"field.7": "demo"})
        self.assertIn(["19", "gone fishing"], record["fields"])

    def test_buddy_presence_between_clients(self):
        bob = self.login(10, "bob", "bob", "bobpass")
        demo = self.login(9)
        on = bob.expect(1, lambda p: p.status == 1 and p.get("7") == b"demo")
        self.assertEqual(on.get("13"), b"3")
        demo.send(160, [("1", "demo")])
        demo.send(2, [("1", "demo")])
        off = bob.expect(2, lambda p: p.get("7") == b"demo")
        self.assertEqual((off.status, off.get("13")), (1, b"0"))

    def test_add_and_delete_buddy(self):
        client = self.login(9)
        client.send(131, [("1", "demo"), ("7", "penguin_pete"), ("65", "Corvelle")])
        added = client.expect(131)
        self.assertEqual((added.status, added.fields),
                         (1, [("1", b"demo"), ("7", b"penguin_pete"), ("65", b"Corvelle")]))
        self.assertEqual(client.expect(1, lambda p: p.status == 1).get("7"), b"penguin_pete")
        client.send(132, [("1", "demo"), ("7", "penguin_pete"), ("65", "Corvelle")])
        self.assertEqual(client.expect(132).get("7"), b"penguin_pete")

    def test_invite_goto_and_ping(self):
        client = self.login(10)
        self.enter(client, "demo", "Python:1")
        client.send(157, [("1", "demo"), ("118", "klaus_de"), ("104", "Python:1"),
                          ("117", "You are invited to join"), ("128", "1600000003")])
        arrival = client.expect(152, lambda p: p.get("109") == b"klaus_de")
        self.assertEqual(arrival.get("104"), b"Python:1")
        client.send(157, [("1", "demo"), ("118", "nobody_here"), ("104", "Python:1"),
                          ("117", "x"), ("128", "0")])
        self.assertEqual(client.expect(23).status, -1)
        self.ctl.command("sim invite bytebard demo")
        invite = client.expect(157)
        self.assertEqual([k for k, _ in invite.fields], ["104", "117", "118", "119", "126", "129"])
        self.assertEqual(invite.get("119"), b"bytebard")
        client.send(151, [("1", "demo"), ("109", "bytebard"), ("62", "2")])
        self.assertEqual(client.expect(152, lambda p: p.get("128") is not None).get("104"),
                         b"C++ Programming:1")
        client.send(151, [("1", "demo"), ("109", "nobody_here"), ("62", "2")])
        failure = client.expect(151)
        self.assertEqual((failure.status, failure.get("114")), (-1, b"-11"))
        mark = self.ctl.mark()
        client.send(161, [("109", "demo"), ("0", "demo")])
        self.ctl.wait(2000, since=mark, dir="in", service=161)
        self.assertEqual(self.warnings_since(mark), [])

    def test_disconnection_notice_and_forced_move(self):
        client = self.login(9)
        self.enter(client, "demo")
        self.ctl.command("move demo Python:1")
        moved = client.expect(152, lambda p: p.get("104") == b"Python:1")
        self.assertEqual((moved.get("109"), moved.get("128")), (b"demo", None))
        self.ctl.command("poof demo")
        notice = client.expect(2)
        self.assertEqual((notice.status, notice.payload), (-1, b""))


if __name__ == "__main__":
    unittest.main()
