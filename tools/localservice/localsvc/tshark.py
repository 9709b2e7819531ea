"""Wireshark's YMSG dissector as an independent judge of YMSG framing.

A YmsgCapture records one TCP port on the loopback interface with dumpcap;
packets() then asks tshark what YMSG packets it decodes from the capture. The
local service's own tests check what the service sends with it, and the
program's integration launcher checks what the program sends.
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import time
import xml.etree.ElementTree as ET
from collections import namedtuple

# One decoded YMSG packet: TCP ports, header values and the (key, value) pairs
# as bytes. `session` is the session identifier's hex text.
YmsgPdu = namedtuple("YmsgPdu", "src dst service status session pairs")


def capture_unavailable():
    """Why this process cannot capture on the loopback interface, or None."""
    if not (shutil.which("dumpcap") and shutil.which("tshark")):
        return "dumpcap or tshark is not installed"
    if hasattr(os, "geteuid") and os.geteuid() != 0:
        probe = subprocess.run(["dumpcap", "-D"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if b"lo" not in probe.stdout:
            return "capturing on the loopback interface needs root or capture rights"
    return None


def _free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


class YmsgCapture:
    """dumpcap on the loopback interface for one port. `reason` says why there
    is no capture (None while there is one); `dropped` counts the packets the
    capture lost, once stopped."""

    def __init__(self, port, folder, seconds=300):
        self.port = port
        self.file = os.path.join(folder, "ymsg.pcapng")
        self.seconds = seconds  # the capture never outlives a broken run for long
        self.process = None
        self.dropped = 0
        self.reason = capture_unavailable()

    def start(self):
        if self.reason:
            return
        probe = _free_port()
        self.process = subprocess.Popen(
            ["dumpcap", "-i", "lo", "-B", "32", "-f", "tcp port %d or tcp port %d" % (self.port, probe),
             "-w", self.file, "-q", "-a", "duration:%d" % self.seconds],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if b"Capturing on" not in self.process.stderr.readline():
            self.reason = "dumpcap did not start"
            return
        # The capture is live once a refused connection to the probe port shows in it.
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", probe), timeout=1).close()
            except OSError:
                pass
            time.sleep(0.2)
            frames = subprocess.run(["tshark", "-r", self.file], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL).stdout
            if frames.strip():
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
        if self.process and self.process.stderr:
            self.process.stderr.close()

    def packets(self):
        """Every YMSG packet tshark decodes from the capture so far, in order."""
        pdml = subprocess.run(["tshark", "-2", "-r", self.file, "-T", "pdml"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        found = []
        for packet in ET.fromstring(pdml).iter("packet"):
            ports = None
            for proto in packet.findall("proto"):
                if proto.get("name") == "tcp":
                    fields = dict((f.get("name"), f.get("show")) for f in proto.iter("field"))
                    ports = (int(fields["tcp.srcport"]), int(fields["tcp.dstport"]))
                elif proto.get("name") == "ymsg" and ports:
                    found.append(_pdu(ports, proto))
        return found


def _pdu(ports, proto):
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
            key = bytes.fromhex(f.get("value") or "")
        elif name == "ymsg.content-line.value":
            pairs.append((key, bytes.fromhex(f.get("value") or "")))
    return YmsgPdu(ports[0], ports[1], service, status, session, pairs)
