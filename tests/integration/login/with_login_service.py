#!/usr/bin/python3
"""Runs a test program with the local chat service around it.

    with_login_service.py [wine] PROGRAM [ARGS...]

Starts tools/localservice (quiet rooms, a fixed seed) on free ports of
127.0.0.1 and hands its HTTP, YCHT and control ports to the program in
CRV_LOGIN_* environment variables (a Windows program under Wine sees them
too). The service is stopped afterwards, also when the program fails or
crashes; its error output is shown after a failure. Listing the tests
(--gtest_list_tests) needs no service.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools", "localservice"))
sys.path.insert(0, os.path.join(HERE, ".."))
from localsvc.client import LocalService  # noqa: E402
from launcher import run_program  # noqa: E402


def main(argv):
    service = LocalService(["--quiet-room", "--seed", "11"])

    def start():
        service.start()
        ports = service.ports
        return dict(CRV_LOGIN_HTTP_PORT=str(ports["http"]), CRV_LOGIN_YCHT_PORT=str(ports["ycht"]),
                    CRV_LOGIN_CONTROL_PORT=str(ports["control"]))

    def after(code):
        if code != 0:
            sys.stderr.write("---- localservice\n%s\n" % service.stderr_text()[-4000:])
        return code

    return run_program(argv, __doc__, start, service.stop, after)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
