"""One whole session per protocol: web login, room, text, PMs and presence
with the simulated users."""

import chatclient
from support import ServiceTestCase

ROOM = "Chat Central:1"


class WholeSession(ServiceTestCase):
    def test_each_protocol(self):
        for proto, version in (("ycht", None), ("ymsg", 9), ("ymsg", 10)):
            with self.subTest(proto=proto, version=version):
                reply, cookie = chatclient.web_login(self.ports["http"], "demo", "demo",
                                                     post=version == 10)
                self.assertIsNotNone(cookie, reply)
                if proto == "ycht":
                    self.ycht_session(cookie)
                else:
                    self.ymsg_session(version)

    def ycht_session(self, cookie):
        client = self.track(chatclient.YchtClient(self.ports["ycht2"]))
        client.login("demo", cookie)
        status = client.expect(0x68)                       # buddies online at login
        self.assertIn(b"klaus_de", status.fields)
        client.join(ROOM)
        client.expect(0x11, lambda p: len(p.fields) >= 7)
        self.ctl.command("sim say sunny_dee hi%20demo%20:)")
        self.assertEqual(client.expect(0x41).fields[1:], [b"sunny_dee", b"hi demo :)"])
        client.say(ROOM, b"hello sunny")
        self.assertEqual(client.expect(0x41).fields[1:], [b"demo", b"hello sunny"])
        client.send(0x45, b"demo\x01sunny_dee\x01nice to meet you")
        self.assertEqual(client.expect(0x45).fields[0], b"sunny_dee")
        self.ctl.command("sim logoff klaus_de")
        self.assertEqual(client.expect(0x68).fields[:2], [b"0", b"klaus_de"])
        self.ctl.command("sim logon klaus_de Berlin:1")
        self.assertEqual(client.expect(0x68).fields[:2], [b"1", b"klaus_de"])
        client.send(0x02, b"")
        client.expect(0x02)
        self.assertTrue(client.closed())

    def ymsg_session(self, version):
        client = self.track(chatclient.YmsgClient(self.ports["ymsg"], version))
        login = client.login("demo", "demo", "demo")
        self.assertIn(b"klaus_de", login.all("7"))
        client.join("demo", ROOM)
        client.expect(152, lambda p: p.get("128") is not None)
        self.ctl.command("sim say sunny_dee hi%20demo%20:)")
        line = client.expect(168)
        self.assertEqual((line.get("109"), line.get("117")), (b"sunny_dee", b"hi demo :)"))
        mark = self.ctl.mark()
        client.say("demo", ROOM, b"hello sunny<font CRVL ~>")
        self.ctl.wait(2000, since=mark, dir="in", proto="ymsg", service=168,
                      **{"field.117~": "hello sunny"})
        self.assertEqual(self.ctl.count(since=mark, dir="in", **{"field.117": "hello sunny"}), 0)
        client.send(6, [("1", "demo"), ("5", "sunny_dee"), ("14", "nice to meet you")],
                    b"\x5a\x55\xaa\x2e")
        self.assertEqual(client.expect(6).get("4"), b"sunny_dee")
        self.ctl.command("sim logoff klaus_de")
        self.assertEqual(client.expect(2, lambda p: p.get("7") == b"klaus_de").status, 1)
        self.ctl.command("sim logon klaus_de Berlin:1")
        self.assertEqual(client.expect(1, lambda p: p.get("7") == b"klaus_de").status, 1)
        client.send(160, [("1", "demo")])
        client.expect(160)
        client.send(2, [("1", "demo")])
        self.assertTrue(client.closed())
        self.assertEqual(self.warnings_since(mark), [])
