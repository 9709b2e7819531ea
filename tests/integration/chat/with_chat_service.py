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
import shutil
import sys
import tempfile
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "localservice"))
sys.path.insert(0, os.path.join(HERE, ".."))
from localsvc.client import LocalService  # noqa: E402
from localsvc.tshark import YmsgCapture  # noqa: E402
from launcher import run_program  # noqa: E402

ACCOUNT = "demo"
PASSWORD = "demo"


def login_cookie(http_port):
    """The login cookie as the program keeps it: each cookie up to its ';', joined by '; '."""
    url = "http://127.0.0.1:%d/config/login?.src=&login=%s&passwd=%s&n=1" % (http_port, ACCOUNT, PASSWORD)
    with urllib.request.urlopen(url, timeout=10) as reply:
        cookies = reply.headers.get_all("Set-Cookie") or []
    return "; ".join(c.split(";", 1)[0].strip() for c in cookies)


def client_packets(capture):
    """[(service, status, session hex, [(key, value)])] the program sent to the YMSG port, in order."""
    return [(p.service, p.status, p.session, [(k.decode("latin-1"), v.decode("latin-1")) for k, v in p.pairs])
            for p in capture.packets() if p.dst == capture.port]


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
    decoded = client_packets(capture)
    if decoded == recorded:
        sys.stdout.write("tshark: the program's %d YMSG packets decode as the service received them\n" % len(decoded))
        return ""
    if capture.dropped:
        return "the capture dropped %d packets: tshark's decoding could not be checked" % capture.dropped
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
        capture = YmsgCapture(ports["ymsg"], folder)
        capture.start()
        if capture.reason:
            sys.stdout.write("tshark capture did not start: %s\n" % capture.reason)
        return dict(CRV_CHAT_SERVICE="1", CRV_CHAT_YCHT_PORT=str(ports["ycht"]),
                    CRV_CHAT_YMSG_PORT=str(ports["ymsg"]), CRV_CHAT_CONTROL_PORT=str(ports["control"]),
                    CRV_CHAT_ACCOUNT=ACCOUNT, CRV_CHAT_PASSWORD=PASSWORD, CRV_CHAT_COOKIE=login_cookie(ports["http"]))

    def after(code):
        capture.stop()
        if code == 0 and capture.reason and os.environ.get("CRV_ALLOW_NO_CAPTURE") != "1":
            # The check of the YMSG bytes against tshark is part of the test:
            # a capture that could not start fails it (CRV_ALLOW_NO_CAPTURE=1
            # lets a developer's partial machine go on without it).
            sys.stderr.write("tshark capture did not start: %s\n" % capture.reason)
            code = 1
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
