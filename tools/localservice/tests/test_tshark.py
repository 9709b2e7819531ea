"""Every YMSG packet the service sends decodes, in Wireshark's YMSG dissector,
into the service, status, keys and values the service meant to send."""

import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

import chatclient
from support import ServiceTestCase


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def capture_unavailable():
    if not (shutil.which("dumpcap") and shutil.which("tshark")):
        return "dumpcap or tshark is not installed"
    if hasattr(os, "geteuid") and os.geteuid() != 0:
        probe = subprocess.run(["dumpcap", "-D"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if b"lo" not in probe.stdout:
            return "capturing on the loopback interface needs root or capture rights"
    return None


def server_pdus(pcap, server_port):
    """[(client port, service, status, session hex, [(key hex, value hex)])] sent by the server."""
    pdml = subprocess.run(["tshark", "-r", pcap, "-T", "pdml"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=True).stdout
    found = []
    for packet in ET.fromstring(pdml).iter("packet"):
        ports = None
        for proto in packet.findall("proto"):
            if proto.get("name") == "tcp":
                fields = dict((f.get("name"), f.get("show")) for f in proto.iter("field"))
                ports = (int(fields["tcp.srcport"]), int(fields["tcp.dstport"]))
            elif proto.get("name") == "ymsg" and ports and ports[0] == server_port:
                service = status = session = None
                pairs, key = [], None
                for f in proto.iter("field"):
                    name = f.get("name")
                    if name == "ymsg.service":
                        service = int(f.get("show"))
                    elif name == "ymsg.status":
                        status = int(f.get("value"), 16)
                    elif name == "ymsg.session_id":
                        session = f.get("value")
                    elif name == "ymsg.content-line.key":
                        key = f.get("value") or ""
                    elif name == "ymsg.content-line.value":
                        pairs.append((key, f.get("value") or ""))
                found.append((ports[1], service, status, session, pairs))
    return found


@unittest.skipIf(capture_unavailable(), capture_unavailable())
class YmsgDecodesInTshark(ServiceTestCase):
    def setUp(self):
        ServiceTestCase.setUp(self)
        self.tmp = tempfile.mkdtemp(prefix="lsvc-cap-")
        self.pcap = os.path.join(self.tmp, "ymsg.pcapng")
        probe_port = free_port()
        self.dumpcap = subprocess.Popen(
            ["dumpcap", "-i", "lo", "-f", "tcp port %d or tcp port %d"
             % (self.ports["ymsg"], probe_port), "-w", self.pcap, "-q",
             "-a", "duration:120"],     # never outlives a broken test run for long
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.assertIn(b"Capturing on", self.dumpcap.stderr.readline())
        # The capture is live once a refused connection to the probe port shows in the file.
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", probe_port), timeout=1).close()
            except OSError:
                pass
            frames = subprocess.run(["tshark", "-r", self.pcap], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL).stdout
            if frames.strip():
                return
            time.sleep(0.1)
        self.fail("the capture did not start")

    def tearDown(self):
        if self.dumpcap.poll() is None:
            self.dumpcap.terminate()
            self.dumpcap.wait(10)
        self.dumpcap.stderr.close()
        shutil.rmtree(self.tmp, ignore_errors=True)
        ServiceTestCase.tearDown(self)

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
            decoded = server_pdus(self.pcap, self.ports["ymsg"])
            if len(decoded) >= len(expected):
                break
            time.sleep(0.2)
        self.dumpcap.terminate()
        self.dumpcap.wait(10)
        decoded = server_pdus(self.pcap, self.ports["ymsg"])
        for port in set(p[0] for p in expected):
            with self.subTest(client_port=port):
                self.assertEqual([d for d in decoded if d[0] == port],
                                 [e for e in expected if e[0] == port])


if __name__ == "__main__":
    unittest.main()
