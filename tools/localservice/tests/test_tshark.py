"""Every YMSG packet the service sends decodes, in Wireshark's YMSG dissector,
into the service, status, keys and values the service meant to send."""

import os
import shutil
import tempfile
import time
import unittest

import chatclient
from localsvc.tshark import YmsgCapture, capture_unavailable
from support import ServiceTestCase


class YmsgDecodesInTshark(ServiceTestCase):
    def setUp(self):
        # Without the capture tools the test fails; LOCALSERVICE_ALLOW_NO_CAPTURE=1
        # lets a developer's partial machine skip it.
        missing = capture_unavailable()
        if missing:
            if os.environ.get("LOCALSERVICE_ALLOW_NO_CAPTURE") == "1":
                self.skipTest(missing)
            self.fail(missing)
        ServiceTestCase.setUp(self)
        self.tmp = tempfile.mkdtemp(prefix="lsvc-cap-")
        self.capture = YmsgCapture(self.ports["ymsg"], self.tmp, seconds=120)
        self.capture.start()
        if self.capture.reason:
            self.fail(self.capture.reason)

    def tearDown(self):
        self.capture.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)
        ServiceTestCase.tearDown(self)

    def server_pdus(self):
        """[(client port, service, status, session hex, [(key hex, value hex)])] the server sent."""
        port = self.ports["ymsg"]
        return [(p.dst, p.service, p.status, p.session, [(k.hex(), v.hex()) for k, v in p.pairs])
                for p in self.capture.packets() if p.src == port]

    def session(self, version, account, chat_id):
        client = self.track(chatclient.YmsgClient(self.ports["ymsg"], version))
        client.login(account, chat_id, account)
        client.join(chat_id, "Chat Central:1")
        client.expect(152, lambda p: p.get("128") is not None)
        return client

    def test_every_sent_packet(self):
        mark = self.ctl.mark()
        v9 = self.session(9, "demo", "demo")
        v10 = self.session(10, "demo", "demo_2")
        ctl = self.ctl
        ctl.command("sim say sunny_dee \x1b[31mhello%20<b>world</b>%20:)%20gr%C3%BC%C3%9Fe".replace(
            "\x1b", "%1B"))
        ctl.command("sim emote techno_tom waves")
        ctl.command("sim think rosebud_77 hmm")
        ctl.command("sim away webcam_wendy 10 brb")
        ctl.command("sim back webcam_wendy")
        ctl.command("sim pm klaus_de demo hallo")
        ctl.command("sim invite lizzy_lou demo_2")
        ctl.command("sim leave techno_tom")
        ctl.command("sim join techno_tom Chat%20Central:1")
        ctl.command("mail demo 4")
        ctl.command("ymsg demo 168 1 104=Chat%20Central:1 109=x 117= 124=1")
        v10.send(6, [("1", "demo_2"), ("5", "sunny_dee"), ("14", "hi")], b"\x5a\x55\xaa\x2e")
        v10.expect(6)
        v9.send(131, [("1", "demo"), ("7", "penguin_pete"), ("65", "Corvelle")])
        v9.expect(131)
        v9.send(151, [("1", "demo"), ("109", "nobody"), ("62", "2")])
        v9.expect(151)
        v9.send(157, [("1", "demo"), ("118", "nobody"), ("104", "Chat Central:1"), ("117", "x"),
                      ("128", "0")])
        v9.expect(23)
        v9.send(132, [("1", "demo"), ("7", "penguin_pete"), ("65", "Corvelle")])
        v9.expect(132)
        ctl.command("sim logoff klaus_de")
        v9.expect(2, lambda p: p.get("7") == b"klaus_de")
        intruder = self.track(chatclient.YmsgClient(self.ports["ymsg"], 9))
        intruder.login("demo", "demo", "wrong password", expect_ok=False)
        ctl.command("poof demo_2")
        v10.expect(2)
        v9.send(160, [("1", "demo")])
        v9.expect(160)

        peers = {}
        for event in ctl.records(since=mark, dir="event", kind="connect", proto="ymsg"):
            peers[event["conn"]] = int(event["peer"].rsplit(":", 1)[1])
        expected = []
        for record in ctl.records(since=mark, dir="out", proto="ymsg", kind="packet"):
            raw = bytes.fromhex(record["hex"])
            pairs = [(k.encode("latin-1").hex(), v.encode("latin-1").hex())
                     for k, v in record["fields"]]
            expected.append((peers[record["conn"]], record["service"], record["status"] & 0xFFFFFFFF,
                             raw[16:20].hex(), pairs))
        self.assertEqual(set(e[1] for e in expected),
                         {1, 2, 3, 6, 11, 23, 75, 84, 85, 87, 131, 132, 150, 151, 152, 155, 157,
                          160, 168})

        deadline = time.time() + 20
        decoded = []
        while time.time() < deadline:
            decoded = self.server_pdus()
            if len(decoded) >= len(expected):
                break
            time.sleep(0.2)
        self.capture.stop()
        decoded = self.server_pdus()
        for port in set(p[0] for p in expected):
            with self.subTest(client_port=port):
                self.assertEqual([d for d in decoded if d[0] == port],
                                 [e for e in expected if e[0] == port])


if __name__ == "__main__":
    unittest.main()
