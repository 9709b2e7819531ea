"""Lumeni.exe and Beamor.exe under Wine with the stand-in for the service's
webcam controls (tools/webcam_standin), which the test registers in the test
prefix for the length of each test and which records every call the program
makes into the control, a call a line: "POSITION", "POSITION NUMBER" or
'POSITION "TEXT"' (and "27 out N" for a read of the zoom)."""
import os
import subprocess
import time

from harness import BUILD, WineTest, wine_env, winpath

LUMENI = os.path.join(BUILD, "Lumeni.exe")
BEAMOR = os.path.join(BUILD, "Beamor.exe")
WEBCAMTOOL = os.path.join(BUILD, "tests", "e2e", "webcamtool.exe")
STANDIN = os.path.join(BUILD, "tests", "e2e", "webcam_standin.dll")


def webcamtool(*args, timeout=60):
    """Runs webcamtool.exe; returns (exit code, printed text)."""
    done = subprocess.run(["wine", WEBCAMTOOL, *map(str, args)], env=wine_env(), stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=timeout, text=True, errors="replace")
    return done.returncode, done.stdout.replace("\r\n", "\n").rstrip("\n")


class WebcamRun:
    """One run of a webcam program, started the way the shell starts it (its
    command line exactly as given); ending it ends the program."""

    def __init__(self, exe, args, env):
        self.process = subprocess.Popen(["wine", WEBCAMTOOL, "run", winpath(exe), args], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def running(self):
        return self.process.poll() is None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WebcamTest(WineTest):
    """A test with the control stand-in registered, a record file of its own
    and no Beamor.ini in the prefix's Windows folder."""

    def setUp(self):
        super().setUp()
        self.record_file = self.path("calls.txt")
        self.beamor_ini = os.path.join(wine_env()["WINEPREFIX"], "drive_c", "windows", "Beamor.ini")
        self.remove_beamor_ini()
        self.addCleanup(self.remove_beamor_ini)
        self.camtool("register", winpath(STANDIN))
        self.addCleanup(webcamtool, "unregister")

    def remove_beamor_ini(self):
        if os.path.exists(self.beamor_ini):
            os.remove(self.beamor_ini)

    def camtool(self, *args):
        code, out = webcamtool(*args)
        self.assertEqual(code, 0, "webcamtool %s failed" % " ".join(map(str, args)))
        return out

    def run_program(self, exe, args, standin_mode=""):
        env = wine_env()
        env["CRV_WEBCAM_RECORD"] = winpath(self.record_file)
        env["CRV_WEBCAM_STANDIN"] = standin_mode
        program = WebcamRun(exe, args, env)
        self.programs.append(program)
        return program

    def calls(self):
        """The calls the stand-in recorded so far."""
        if not os.path.exists(self.record_file):
            return []
        with open(self.record_file, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]

    def wait_calls(self, expected_tail, timeout=15):
        """Waits until the recorded calls end with `expected_tail`; returns all."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            calls = self.calls()
            if calls[-len(expected_tail):] == expected_tail:
                return calls
            time.sleep(0.2)
        self.assertEqual(self.calls()[-len(expected_tail):], expected_tail)

    def wait_gone(self, program, timeout=30):
        self.assertEqual(program.wait(timeout), 0)

    def rect(self, window, control):
        return [int(v) for v in self.camtool("rect", window, control).split()]

    def client(self, window):
        return [int(v) for v in self.camtool("client", window).split()]
