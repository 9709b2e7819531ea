"""What the integration launchers share: a free port, and running the test
program (natively or through Wine) while the launcher's servers are up.

A launcher is the test program's emulator: ctest calls it with the program's
command line. `run_program` passes test listing straight through, starts the
servers, runs the program with their environment, and stops everything again,
also on failure or SIGTERM.
"""
import os
import signal
import socket
import subprocess
import sys


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_program(argv, usage, start, stop, after=None):
    """Runs argv[1:] between start() (which returns the extra environment) and
    stop(). after(exit code) may turn a passing run into a failure (it returns
    the final code) or add diagnostics to a failing one."""
    command = argv[1:]
    if not command:
        sys.stderr.write(usage)
        return 2
    if "--gtest_list_tests" in command:
        return subprocess.call(command)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    program = None
    try:
        env = start()
        program = subprocess.Popen(command, env=dict(os.environ, **env))
        code = program.wait()
        return after(code) if after else code
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        stop()
