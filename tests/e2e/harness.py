"""Helpers for end-to-end tests of the Windows programs under Wine.

The tests run from ctest in the win build (scripts/test sets up the Wine prefix,
the X server and a persistent wineserver). Run alone, a test uses the same
prefix under build/ (or the one CRV_WINEPREFIX names, as scripts/wine-env
does; a WINEPREFIX of the user's own is not used) and needs DISPLAY to point
at an X server.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

SOURCE = os.environ.get("CRV_SOURCE", os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
BUILD = os.environ.get("CRV_BUILD", os.path.join(SOURCE, "build", "win"))
CORVELLE = os.path.join(BUILD, "Corvelle.exe")
WINTOOL = os.path.join(BUILD, "tests", "e2e", "wintool.exe")


def wine_env():
    env = dict(os.environ)
    env["WINEPREFIX"] = os.environ.get("CRV_WINEPREFIX") or os.path.join(SOURCE, "build", "wineprefix")
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml,winealsa.drv,winepulse.drv=")
    return env


def winpath(path):
    """The Wine (Z:) form of a Linux path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wintool(*args, timeout=30):
    """Runs wintool.exe; returns (exit code, printed text)."""
    done = subprocess.run(["wine", WINTOOL, *map(str, args)], env=wine_env(), stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=timeout, text=True, errors="replace")
    return done.returncode, done.stdout.rstrip("\r\n")


def calibrated_line(rate=2_000_000_000):
    """The [Options] Calibrated value in the platform's binary form."""
    data = rate.to_bytes(8, "little")
    return "Calibrated=" + data.hex().upper() + format(sum(data) & 0xFF, "02X")


def read_ini(path):
    """{section: {key: value}} with the first of duplicates, names as written."""
    sections, current = {}, None
    with open(path, "r", encoding="latin-1") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and "]" in line:
                current = sections.setdefault(line[1:line.index("]")], {})
            elif current is not None and "=" in line and not line.startswith(";"):
                key, value = line.split("=", 1)
                current.setdefault(key.strip(), value.strip())
    return sections


class Program:
    """One run of a Windows program under Wine."""

    def __init__(self, exe, *args):
        self.process = subprocess.Popen(["wine", exe, *args], env=wine_env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def answer(self, title, button, timeout_ms=20000):
        """Presses `button` in the box titled `title`; returns the box text."""
        code, text = wintool("answer", title, button, timeout_ms)
        if code != 0:
            raise AssertionError(f"no box titled {title!r} appeared")
        return text

    def wait_window(self, window_class, timeout_ms=20000):
        code, _ = wintool("wait", window_class, timeout_ms)
        if code != 0:
            raise AssertionError(f"no window of class {window_class!r} appeared")

    def close(self, window_class, timeout_ms=20000):
        code, _ = wintool("close", window_class, timeout_ms)
        if code != 0:
            raise AssertionError(f"the window of class {window_class!r} did not close")

    def wait(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WineTest(unittest.TestCase):
    """A test with a folder of its own; programs it starts are stopped at the end."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="crv-e2e-")
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.kill()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, exe, *args):
        program = Program(exe, *args)
        self.programs.append(program)
        return program

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w", newline="") as f:
            f.write(text)
        return self.path(name)
