"""The YCHT chat server: login, rooms, talk, private messages, presence."""

import unittest

import chatclient
from chatclient import SEP
from support import ServiceTestCase

ROOM = "Chat Central:1"


class Ycht(ServiceTestCase):
    service_args = ServiceTestCase.service_args + ["--account", "bob:bobpass", "--mail", "bob:3"]

    def connect(self, name="demo", password="demo", port="ycht", chat_id=None):
        _, cookie = chatclient.web_login(self.ports["http"], name, password)
        client = self.track(chatclient.YchtClient(self.ports[port]))
        reply = client.login(chat_id or name, cookie)
        self.assertEqual((reply.status, reply.fields[0]), (0, (chat_id or name).encode()))
        return client

    def enter(self, client, room=ROOM, name="demo"):
        client.join(room)
        entry = client.expect(0x11, lambda p: p.status == 0 and len(p.fields) >= 7)
        return entry

    def test_login_with_cookie_on_both_ports(self):
        for port in ("ycht", "ycht2"):
            with self.subTest(port=port):
                client = self.connect(port=port)
                client.close()

    def test_login_refused_without_valid_cookie(self):
        for name, cookie in (("demo", "Y=v=1; T=z=forged"), ("sunny_dee", None), ("x" * 33, None)):
            with self.subTest(name=name):
                if cookie is None:
                    cookie = chatclient.web_login(self.ports["http"], "demo", "demo")[1]
                client = self.track(chatclient.YchtClient(self.ports["ycht"]))
                client.send(0x01, name.encode() + b"\x01" + cookie.encode())
                reply = client.read()
                self.assertEqual((reply.type, reply.status), (0x02, -1))
                self.assertTrue(client.closed())

    def test_room_entry_fields(self):
        client = self.connect()
        entry = self.enter(client, "Chat Central")      # no lobby: the first with a seat
        room, title, props, count, users, _, token = entry.fields[:7]
        self.assertEqual(room, ROOM.encode())
        self.assertIn(b".rmcat=1600000010", props)
        self.assertIn(b".rmspace=1600326591", props)
        self.assertIn(b".vc=1&.vcauth=", props)
        self.assertTrue(token)
        entries = dict(e.split(b"\x02") for e in users.split(b"\x01"))
        self.assertEqual(entries[b"webcam_wendy"], b"1")
        self.assertEqual(entries[b"demo"], b"0")
        self.assertEqual(int(count), len(entries))

    def test_arrival_departure_and_text_between_clients(self):
        _, cookie = chatclient.web_login(self.ports["http"], "bob", "bobpass")
        bob = self.track(chatclient.YchtClient(self.ports["ycht"]))
        bob.login("bob", cookie)
        demo = self.connect()
        self.enter(demo, "Rock & Roll:2")
        self.enter(bob, "Rock & Roll:2")
        arrival = demo.expect(0x11, lambda p: p.fields[-1].startswith(b"bob"))
        self.assertEqual(arrival.fields[0], b"Rock & Roll:2")
        self.assertLess(len(arrival.fields[2]), 2)      # no room properties: one arrival
        bob.say("Rock & Roll:2", b"\x1b[31mhello <b>demo</b> :)<font CRVL ~w1~>")
        for client in (demo, bob):                       # YCHT echoes to the sender too
            line = client.expect(0x41)
            self.assertEqual(line.fields, [b"Rock & Roll:2", b"bob",
                                           b"\x1b[31mhello <b>demo</b> :)<font CRVL ~w1~>"])
        bob.send(0x12, b"Rock & Roll:2")
        self.assertEqual(demo.expect(0x12).fields, [b"Rock & Roll:2", b"bob"])
        self.assertEqual(bob.expect(0x12).fields, [b"Rock & Roll:2", b"bob"])

    def test_simulated_text_kinds(self):
        client = self.connect()
        self.enter(client)
        for verb, ptype in (("say", 0x41), ("think", 0x42), ("emote", 0x43)):
            with self.subTest(verb=verb):
                self.ctl.command("sim %s sunny_dee %s%%20test" % (verb, verb))
                line = client.expect(ptype, lambda p: p.fields[1] == b"sunny_dee")
                self.assertEqual(line.fields, [ROOM.encode(), b"sunny_dee", verb.encode() + b" test"])

    def test_a_flood_of_numbered_lines_arrives_whole_and_in_order(self):
        client = self.connect()
        self.enter(client)
        last = self.ctl.command("sim flood sunny_dee 300 burst%20of%20text")
        self.assertEqual(last, 'burst of text 300/300')
        for number in range(1, 301):
            line = client.expect(0x41, lambda p: p.fields[1] == b"sunny_dee")
            self.assertEqual(line.fields, [ROOM.encode(), b"sunny_dee", b"burst of text %d/300" % number])
        self.assertEqual(self.ctl.command("sim flood sunny_dee 1"), 'flood line 1/1')
        self.assertEqual(client.expect(0x41).fields[2], b"flood line 1/1")
        for bad in ("sim flood sunny_dee 0", "sim flood sunny_dee", "sim flood nobody_here 5"):
            with self.subTest(command=bad):
                with self.assertRaises(Exception):
                    self.ctl.command(bad)

    def test_away_and_back(self):
        client = self.connect()
        self.enter(client)
        self.ctl.command("sim away rosebud_77 10 watching%20TV")
        self.assertEqual(client.expect(0x21).fields, [b"rosebud_77", ROOM.encode(), b"10", b"watching TV"])
        self.ctl.command("sim back rosebud_77")
        self.assertEqual(client.expect(0x21).fields[:3], [b"rosebud_77", ROOM.encode(), b"0"])
        mark = self.ctl.mark()
        client.send(0x21, ROOM.encode() + SEP + b"0" + SEP)       # "back" while not away
        self.ctl.wait(2000, since=mark, dir="in", service=0x21, client="demo")
        self.assertEqual(self.ctl.count(since=mark, dir="out", service=0x21), 0)
        client.send(0x21, ROOM.encode() + SEP + b"10" + SEP + b"out for lunch")
        self.assertEqual(client.expect(0x21).fields, [b"demo", ROOM.encode(), b"10", b"out for lunch"])
        client.send(0x21, ROOM.encode() + SEP + b"0" + SEP)
        self.assertEqual(client.expect(0x21).fields[:3], [b"demo", ROOM.encode(), b"0"])

    def test_private_messages_both_ways(self):
        client = self.connect()
        client.send(0x45, b"demo\x01klaus_de\x01wie geht's?")
        reply = client.expect(0x45)
        self.assertEqual(reply.fields[:3], [b"klaus_de", b"demo", b"Hi demo! You said: wie geht's?"])
        self.assertEqual(len(reply.fields), 4)
        self.ctl.command("sim pm nightowl demo psst")
        self.assertEqual(client.expect(0x45, lambda p: p.fields[0] == b"nightowl").fields[:3],
                         [b"nightowl", b"demo", b"psst"])
        client.send(0x45, b"demo\x01nobody_here\x01hello?")
        self.assertIn(b"nobody_here", client.expect(0x25).payload)

    def test_invitations(self):
        client = self.connect()
        self.enter(client, "Python:1")
        client.send(0x17, b"penguin_pete")
        arrival = client.expect(0x11, lambda p: p.fields[-1].startswith(b"penguin_pete"))
        self.assertEqual(arrival.fields[0], b"Python:1")
        self.assertEqual(client.expect(0x41).fields[1], b"penguin_pete")
        self.ctl.command("sim invite lizzy_lou demo")
        invite = client.expect(0x17, lambda p: p.status == 0)
        self.assertEqual(invite.fields[1:], [b"Chat Central:2", b"lizzy_lou"])
        for who, status in ((b"", -15), (b"nobody_here", -11)):
            client.send(0x17, who)
            self.assertEqual(client.expect(0x17, lambda p: p.status != 0).status, status)

    def test_entry_failures(self):
        client = self.connect()
        client.join("Packed Room:1")
        full = client.expect(0x11)
        self.assertEqual((full.status, len(full.fields)), (0, 2))     # no field 3: full
        self.assertEqual(full.fields, [b"Packed Room:1", b"Packed Room:2"])
        for room, status in (("Secret Den", -33), ("No Such Room", -1)):
            client.join(room)
            self.assertEqual(client.expect(0x11).status, status)
        self.ctl.command("failjoin demo -33")
        client.join(ROOM)
        self.assertEqual(client.expect(0x11).status, -33)

    def test_goto_and_private_room_by_invitation(self):
        client = self.connect()
        client.send(0x25, b"klaus_de")
        entry = client.expect(0x11, lambda p: p.status == 0 and len(p.fields) >= 7)
        self.assertEqual(entry.fields[0], b"Berlin:1")
        client.send(0x25, b"nobody_here")
        self.assertEqual(client.expect(0x11).status, -11)
        self.ctl.command("sim join lizzy_lou Secret%20Den")     # the owner may enter
        try:
            client.send(0x25, b"lizzy_lou")
            self.assertEqual(client.expect(0x11).status, -33)
            self.ctl.command("sim invite lizzy_lou demo")
            client.expect(0x17)
            client.send(0x25, b"lizzy_lou")
            entry = client.expect(0x11, lambda p: p.status == 0 and len(p.fields) >= 7)
            self.assertEqual(entry.fields[0], b"Secret Den")
        finally:
            self.ctl.command("sim join lizzy_lou Chat%20Central:2")

    def test_buddy_presence_and_mail_at_login(self):
        _, cookie = chatclient.web_login(self.ports["http"], "bob", "bobpass")
        bob = self.track(chatclient.YchtClient(self.ports["ycht"]))
        bob.login("bob", cookie)
        status = bob.expect(0x68)
        fields = status.fields
        self.assertEqual(fields[0], b"1")
        pairs = dict(zip(fields[1::2], fields[2::2]))
        self.assertEqual(pairs[b"sunny_dee"], b"6")             # chat and pager
        self.assertEqual(bob.expect(0x69).payload, b"3")
        demo = self.connect()
        on = bob.expect(0x68, lambda p: b"demo" in p.fields)
        self.assertEqual(on.fields[:2], [b"1", b"demo"])
        demo.send(0x02, b"")
        self.assertEqual(demo.expect(0x02).fields, [b"demo"])
        off = bob.expect(0x68, lambda p: b"demo" in p.fields)
        self.assertEqual(off.fields[:2], [b"0", b"demo"])

    def test_dice_and_rumor(self):
        client = self.connect()
        self.enter(client, "C++ Programming:1")
        client.send(0x71, b"roll 2")
        dice = client.expect(0x47)
        self.assertEqual(dice.fields[0], b"demo")
        self.assertRegex(dice.fields[1].decode(), r"^rolled 2 dice: [1-6] [1-6]$")
        _, cookie = chatclient.web_login(self.ports["http"], "bob", "bobpass")
        bob = self.track(chatclient.YchtClient(self.ports["ycht"]))
        bob.login("bob", cookie)
        self.enter(bob, "C++ Programming:1")
        client.send(0x80, b"A" + SEP + b"0\x84\x96")
        rumor = bob.expect(0x80)
        self.assertEqual(rumor.payload, b"C++ Programming:1" + SEP + b"demo" + SEP + b"A" + SEP + b"0\x84\x96")

    def test_forced_move_and_disconnection_notice(self):
        client = self.connect()
        self.enter(client)
        self.ctl.command("move demo Python:1")
        moved = client.expect(0x11, lambda p: p.fields[0] == b"Python:1")
        self.assertTrue(moved.fields[-1].startswith(b"demo\x02"))
        self.ctl.command("poof demo")
        self.assertEqual((client.expect(0x02).status), -1)

    def test_requests_are_recorded_with_fields(self):
        mark = self.ctl.mark()
        client = self.connect()
        self.enter(client)
        client.say(ROOM, b"recorded line")
        record = self.ctl.wait(2000, since=mark, dir="in", proto="ycht", service=0x41)
        self.assertEqual(record["fields"], [ROOM, "recorded line"])
        self.assertEqual(record["client"], "demo")
        self.assertEqual(self.warnings_since(mark), [])


if __name__ == "__main__":
    unittest.main()
