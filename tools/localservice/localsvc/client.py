"""Python API for tests: start the service as a process and drive it.

    with LocalService(["--quiet-room"]) as svc:
        ctl = svc.control()
        ctl.command("sim say sunny_dee hello")
        record = ctl.wait(2000, proto="ymsg", service=168, dir="out")

The service runs as its own process (started with the same Python), is
stopped when its stdin closes, and is killed if it does not stop in time.
"""

import json
import os
import selectors
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

LAUNCHER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        "localservice")


class ControlError(Exception):
    pass


def quote(value):
    """Encodes one argument of a control command."""
    if isinstance(value, str):
        value = value.encode("latin-1")
    if value == b"":
        return "''"
    return urllib.parse.quote_from_bytes(value, safe="")


class Control(object):
    def __init__(self, port, host="127.0.0.1", timeout=30.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        self.file = self.sock.makefile("rb")

    def close(self):
        self.file.close()
        self.sock.close()

    def command(self, line):
        """Sends one command line; returns the result text after "OK"."""
        self.sock.sendall(line.encode("latin-1") + b"\n")
        reply = self.file.readline().decode("latin-1").rstrip("\n")
        if reply.startswith("OK"):
            return reply[3:]
        raise ControlError(reply)

    def call(self, *args):
        """Like command, with each argument encoded."""
        return self.command(" ".join([args[0]] + [quote(a) for a in args[1:]]))

    def json(self, line):
        return json.loads(self.command(line))

    @staticmethod
    def _conditions(conditions):
        parts = []
        for name, value in conditions.items():
            parts.append("%s=%s" % (name.replace("__", "."), quote(str(value))))
        return " ".join(parts)

    def mark(self):
        return int(self.command("mark"))

    def records(self, **conditions):
        return self.json("records " + self._conditions(conditions))

    def count(self, **conditions):
        return int(self.command("count " + self._conditions(conditions)))

    def wait(self, timeout_ms, **conditions):
        """The first record that matches (field__117="x" means field.117=x)."""
        return self.json("wait %d %s" % (timeout_ms, self._conditions(conditions)))


class LocalService(object):
    def __init__(self, args=(), python=None, record=None, ready_timeout=20.0):
        self.args = list(args)
        self.python = python or sys.executable
        self.record = record
        self.ready_timeout = ready_timeout
        self.process = None
        self.ports = {}
        self.stderr_file = None
        self.stderr_saved = ""

    def start(self):
        cmd = [self.python, LAUNCHER] + self.args
        if self.record:
            cmd += ["--record", self.record]
        # stderr goes to a file so that a chatty service never blocks on a full pipe.
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr_file)
        line = self._read_ready()
        words = line.split()
        if not words or words[0] != "ready":
            self.stop()
            err = self.stderr_text()
            raise RuntimeError("service did not start: %r %s" % (line, err))
        self.ports = dict((k, int(v)) for k, v in (w.split("=") for w in words[1:]))
        return self

    def _read_ready(self):
        selector = selectors.DefaultSelector()
        selector.register(self.process.stdout, selectors.EVENT_READ)
        deadline = time.time() + self.ready_timeout
        data = b""
        while b"\n" not in data and time.time() < deadline:
            if not selector.select(max(0.0, deadline - time.time())):
                break
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                break
            data += chunk
        selector.close()
        return data.split(b"\n")[0].decode("latin-1")

    def control(self):
        return Control(self.ports["control"])

    def stop(self, timeout=10.0):
        """Closes stdin (the service stops) and waits; kills it if it hangs."""
        if self.process is None:
            return None
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        self.process.stdout.close()
        self.process = None
        self.stderr_saved = self.stderr_text()
        self.stderr_file.close()
        return code

    def stderr_text(self):
        """What the service wrote to stderr (so far, or in all once stopped)."""
        if self.stderr_file is None or self.stderr_file.closed:
            return self.stderr_saved
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode("latin-1", "replace")

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
