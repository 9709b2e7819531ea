"""The room flood under Wine (run by bench/room-flood): Corvelle.exe logs in
to the local chat service and joins Chat Central as in the end-to-end room
test; the service floods the room with COUNT lines from sunny_dee while
room_flood_probe.exe types into the input line and watches the display. The
bare rich edit with painting off is measured in the same run (display_wine_bench
--bare) for the comparison. Prints every figure and whether each goal is met:
at least half the bare rate, key echo within 100 ms, and the memory after each
flood's trimming within a megabyte of what it was before the floods. "Before"
is taken once an unmeasured first flood has filled the display to the size its
trimming keeps, so that both figures hold as many lines; what holding them
costs is printed too."""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from harness import BUILD, wine_env  # noqa: E402
# The end-to-end tests' steps into a room.
from chat_room import MAIN, PROTOCOLS, ChatRoomTest as RoomSteps  # noqa: E402

PROBE = os.path.join(BUILD, "bench", "room_flood_probe.exe")
DISPLAY_BENCH = os.path.join(BUILD, "bench", "display_wine_bench.exe")
ECHO_GOAL_MS = 100
MEMORY_SLACK_MB = 1.0


def run(*command, timeout):
    done = subprocess.run(list(command), env=wine_env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          timeout=timeout, text=True, errors="replace")
    return done.returncode, done.stdout


def bare_rate(count):
    code, out = run("wine", DISPLAY_BENCH, str(count), "--bare", timeout=600)
    found = re.search(r"bare rich edit, painting off: (\d+)", out)
    if code != 0 or not found:
        raise SystemExit("room-flood: the bare display bench failed:\n" + out)
    return float(found.group(1))


def flood(label, count, rounds):
    """Corvelle in the room over `label`; the probe's output."""
    room = RoomSteps()
    room.setUp()
    try:
        corvelle, _ = room.join_room(label)
        code, out = run("wine", PROBE, str(room.service.ports["control"]), str(count), "sunny_dee", str(rounds),
                        timeout=600)
        corvelle.close(MAIN)
        if code != 0:
            raise SystemExit("room-flood: the probe failed:\n" + out)
        return out
    finally:
        room.tearDown()
        room.doCleanups()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, default=10000)
    parser.add_argument("--rounds", type=int, default=2, help="floods one after the other (default 2)")
    parser.add_argument("protocols", nargs="*", default=["YCHT", "YMSG10"], choices=sorted(PROTOCOLS))
    args = parser.parse_args()
    bare = bare_rate(args.lines)
    print("bare rich edit, painting off: %.0f lines/s (goal for Corvelle: %.0f)" % (bare, bare / 2))
    missed = []
    for label in args.protocols:
        out = flood(label, args.lines, args.rounds)
        print("=== %s" % label)
        print("\n".join(line for line in out.splitlines() if not line.startswith("RESULT")))
        results = [dict((k, float(v)) for k, v in re.findall(r"(\w+)=([\d.]+)", line))
                   for line in out.splitlines() if line.startswith("RESULT")]
        for number, r in enumerate(results, 1):
            rate_ok = r["rate"] >= bare / 2
            echo_ok = r["echo_max"] <= ECHO_GOAL_MS and r["lost"] == 0
            print("flood %d: %.0f%% of the bare rate (%s); echo (%s)" % (
                number, 100 * r["rate"] / bare, "met" if rate_ok else "MISSED", "met" if echo_ok else "MISSED"))
            if not rate_ok:
                missed.append("%s flood %d rate" % (label, number))
            if not echo_ok:
                missed.append("%s flood %d echo" % (label, number))
        before = results[0]["private_before"]
        left = [r["private_after"] - before for r in results]
        memory_ok = max(left) <= MEMORY_SLACK_MB
        print("memory: the full display holds %.2f MB; private after the floods against before: %s (%s)" % (
            before - results[0]["private_start"], ", ".join("%+.2f MB" % x for x in left),
            "met" if memory_ok else "MISSED"))
        if not memory_ok:
            missed.append("%s memory" % label)
    print("goals: " + ("all met" if not missed else "MISSED " + ", ".join(missed)))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
