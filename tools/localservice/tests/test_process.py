"""The program: its ready line, its record file, and how it stops."""

import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

import chatclient
from support import LocalService

READY = re.compile(r"^ready http=(\d+) ycht=(\d+) ycht2=(\d+) ymsg=(\d+) control=(\d+)$")


def refused(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=2).close()
    except ConnectionRefusedError:
        return True
    return False


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


class Lifecycle(unittest.TestCase):
    def start(self, *args, **kw):
        service = LocalService(["--quiet-room"] + list(args), **kw).start()
        self.addCleanup(service.stop)
        return service

    def test_ready_line_and_port_sides(self):
        service = self.start()
        line = "ready " + " ".join("%s=%d" % (k, service.ports[k])
                                   for k in ("http", "ycht", "ycht2", "ymsg", "control"))
        self.assertRegex(line, READY)
        self.assertGreater(service.ports["ycht"], 8000)     # a client speaks YCHT above 8000
        self.assertGreater(service.ports["ycht2"], 8000)
        self.assertLessEqual(service.ports["ymsg"], 8000)   # and YMSG at or below
        self.assertEqual(len(set(service.ports.values())), 5)

    def test_explicit_ports(self):
        wanted = {"http": free_port(), "ycht": 0, "ymsg": 0}
        ymsg = None
        for candidate in range(7000, 7990, 7):
            with socket.socket() as sock:
                try:
                    sock.bind(("127.0.0.1", candidate))
                except OSError:
                    continue
                ymsg = candidate
                break
        service = self.start("--http-port", str(wanted["http"]), "--ymsg-port", str(ymsg))
        self.assertEqual((service.ports["http"], service.ports["ymsg"]), (wanted["http"], ymsg))

    def test_stops_when_stdin_closes_and_leaves_nothing_listening(self):
        service = self.start()
        ports = dict(service.ports)
        client = chatclient.YmsgClient(ports["ymsg"])
        self.assertEqual(service.stop(), 0)
        self.assertTrue(client.closed())
        client.close()
        for name, port in ports.items():
            self.assertTrue(refused(port), name)

    def test_stops_on_sigterm_and_on_the_shutdown_command(self):
        for how in ("sigterm", "command"):
            with self.subTest(how=how):
                service = self.start()
                process = service.process
                if how == "sigterm":
                    process.send_signal(signal.SIGTERM)
                else:
                    ctl = service.control()
                    ctl.command("shutdown")
                    ctl.close()
                self.assertEqual(process.wait(10), 0)

    def test_record_file_has_one_json_object_per_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "record.jsonl")
            service = self.start(record=path)
            reply, cookie = chatclient.web_login(service.ports["http"], "demo", "demo")
            client = chatclient.YchtClient(service.ports["ycht"])
            client.login("demo", cookie)
            client.join("Chat Central:1")
            client.expect(0x11)
            client.close()
            with open(path, encoding="utf-8") as f:      # readable while the service runs
                lines = f.read().splitlines()
            records = [json.loads(line) for line in lines]
            kinds = set((r["dir"], r.get("proto"), r.get("kind")) for r in records)
            for wanted in (("in", "http", "request"), ("out", "http", "reply"),
                           ("in", "ycht", "packet"), ("out", "ycht", "packet"),
                           ("event", None, "ready")):
                self.assertIn(wanted, kinds)
            join = [r for r in records if r["dir"] == "in" and r.get("service") == 0x11][0]
            self.assertEqual((join["client"], join["fields"]), ("demo", ["", "Chat Central:1"]))
            self.assertEqual(bytes.fromhex(join["hex"])[:4], b"YCHT")
            self.assertEqual([r["seq"] for r in records], list(range(1, len(records) + 1)))

    def test_bad_command_line(self):
        for args in (["--account", "nopassword"], ["--buddy", "ghost:someone"], ["--pace", "x"]):
            with self.subTest(args=args):
                result = subprocess.run([sys.executable, os.path.join(os.path.dirname(
                    os.path.dirname(os.path.abspath(__file__))), "localservice")] + args,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    timeout=20)
                self.assertNotEqual(result.returncode, 0)
                self.assertFalse(result.stdout.startswith(b"ready"))


if __name__ == "__main__":
    unittest.main()
