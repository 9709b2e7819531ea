#!/usr/bin/python3
"""Runs a test program with the local chat service around it.

    with_chat_service.py [wine] PROGRAM [ARGS...]

Starts tools/localservice (quiet rooms, a fixed seed) on free ports of
127.0.0.1, logs the account "demo" in over its web login to obtain the login
cookie, and hands the ports, the account and the cookie to the program in
CRV_CHAT_* environment variables (a Windows program under Wine sees them too).
While the program runs, the YMSG port is captured on the loopback interface
(when this process may capture); afterwards every YMSG packet the program sent
must decode in tshark's YMSG dissector into the service, status, session and
key/value pairs that the service recorded on receiving it, else the run fails.
Then the service is stopped, also when the program fails or crashes. Listing
the tests (--gtest_list_tests) needs no service.
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "localservice"))
sys.path.insert(0, os.path.join(HERE, ".."))
from localsvc.client import LocalService  # noqa: E402
from launcher import free_port, run_program  # noqa: E402

ACCOUNT = "demo"
PASSWORD = "demo"


def login_cookie(http_port):
    """The login cookie as the program keeps it: each cookie up to its ';', joined by '; '."""
    url = "http://127.0.0.1:%d/config/login?.src=&login=%s&passwd=%s&n=1" % (http_port, ACCOUNT, PASSWORD)
    with urllib.request.urlopen(url, timeout=10) as reply:
        cookies = reply.headers.get_all("Set-Cookie") or []
    return "; ".join(c.split(";", 1)[0].strip() for c in cookies)


class Capture:
    """dumpcap on the loopback interface for one port, when allowed."""

    def __init__(self, port, folder):
        self.port = port
        self.file = os.path.join(folder, "ymsg.pcapng")
        self.process = None
        self.reason = None
        self.dropped = 0
        if not (shutil.which("dumpcap") and shutil.which("tshark")):
            self.reason = "dumpcap or tshark is not installed"
        elif hasattr(os, "geteuid") and os.geteuid() != 0:
            self.reason = "capturing on the loopback interface needs root"

    def start(self):
        if self.reason:
            return
        probe = free_port()
        self.process = subprocess.Popen(
            ["dumpcap", "-i", "lo", "-B", "32", "-f", "tcp port %d or tcp port %d" % (self.port, probe), "-w", self.file, "-q",
             "-a", "duration:300"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if b"Capturing on" not in self.process.stderr.readline():
            self.reason = "dumpcap did not start"
            return
        # The capture is live once a refused connection to the probe port shows in the file.
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", probe), timeout=1).close()
            except OSError:
                pass
            time.sleep(0.2)
            if os.path.exists(self.file) and os.path.getsize(self.file) > 300:
                return
        self.reason = "the capture did not become live"

    def stop(self):
        if self.process and self.process.poll() is None:
            time.sleep(0.5)  # let the last packets reach the file
            self.process.send_signal(signal.SIGINT)
            try:
                _, tail = self.process.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                _, tail = self.process.communicate()
            # "Packets received/dropped on interface 'lo': 40/0 (pcap:0/dumpcap:0/flushed:0) (100.0%)"
            found = re.search(rb"received/dropped on interface [^:]*: *\d+/(\d+)", tail or b"")
            self.dropped = int(found.group(1)) if found else 0

    def client_packets(self):
        """[(service, status, session hex, [(key, value)])] sent to the YMSG port, in order."""
        pdml = subprocess.run(["tshark", "-2", "-r", self.file, "-T", "pdml"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        found = []
        for packet in ET.fromstring(pdml).iter("packet"):
            to_server = False
            for proto in packet.findall("proto"):
                if proto.get("name") == "tcp":
                    fields = dict((f.get("name"), f.get("show")) for f in proto.iter("field"))
                    to_server = int(fields["tcp.dstport"]) == self.port
                elif proto.get("name") == "ymsg" and to_server:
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
                            key = bytes.fromhex(f.get("value") or "").decode("latin-1")
                        elif name == "ymsg.content-line.value":
                            pairs.append((key, bytes.fromhex(f.get("value") or "").decode("latin-1")))
                    found.append((service, status, session, pairs))
        return found


def recorded_packets(control):
    """The same tuples from the service's own records of what it received."""
    out = []
    for r in control.records(dir="in", proto="ymsg", kind="packet"):
        pairs = [(k, v) for k, v in r["fields"]]
        out.append((r["service"], r["status"] & 0xFFFFFFFF, r["session"], pairs))
    return out


def check_capture(capture, control):
    """'' when tshark decodes every recorded client packet as recorded, else the differences."""
    recorded = recorded_packets(control)
    if not recorded:
        return ""
    decoded = capture.client_packets()
    if decoded == recorded:
        sys.stdout.write("tshark: the program's %d YMSG packets decode as the service received them\n" % len(decoded))
        return ""
    if capture.dropped:
        sys.stdout.write("tshark check skipped: the capture dropped %d packets\n" % capture.dropped)
        return ""
    lines = ["tshark's decoding differs from what the service received:"]
    for i in range(max(len(decoded), len(recorded))):
        a = decoded[i] if i < len(decoded) else None
        b = recorded[i] if i < len(recorded) else None
        if a != b:
            lines.append("  #%d tshark  %r\n      service %r" % (i, a, b))
    return "\n".join(lines)


def main(argv):
    folder = tempfile.mkdtemp(prefix="crv-chat-")
    service = LocalService(["--quiet-room", "--seed", "7"])
    capture = None

    def start():
        nonlocal capture
        service.start()
        ports = service.ports
        capture = Capture(ports["ymsg"], folder)
        capture.start()
        if capture.reason:
            sys.stdout.write("tshark check skipped: %s\n" % capture.reason)
        return dict(CRV_CHAT_SERVICE="1", CRV_CHAT_YCHT_PORT=str(ports["ycht"]),
                    CRV_CHAT_YMSG_PORT=str(ports["ymsg"]), CRV_CHAT_CONTROL_PORT=str(ports["control"]),
                    CRV_CHAT_ACCOUNT=ACCOUNT, CRV_CHAT_PASSWORD=PASSWORD, CRV_CHAT_COOKIE=login_cookie(ports["http"]))

    def after(code):
        capture.stop()
        if code == 0 and not capture.reason:
            control = service.control()
            problem = check_capture(capture, control)
            control.close()
            if problem:
                sys.stderr.write(problem + "\n")
                code = 1
        if code != 0:
            sys.stderr.write("---- localservice\n%s\n" % service.stderr_text()[-4000:])
        return code

    def stop():
        if capture is not None:
            capture.stop()
        service.stop()
        shutil.rmtree(folder, ignore_errors=True)

    return run_program(argv, __doc__, start, stop, after)

if __name__ == "__main__":
    sys.exit(main(sys.argv))
