"""Starts the listeners, holds the shared pieces together, and stops cleanly."""

import argparse
import asyncio
import hashlib
import os
import random
import signal
import stat
import sys
import threading

from . import auth, defaults, pages
from .control import ControlServer
from .record import Recorder
from .simulation import Simulation
from .web import WebServer
from .world import World
from .ycht import YchtConnection
from .ymsg import YmsgConnection

# A client chooses YCHT for a chat port above 8000 and YMSG otherwise, so the
# YMSG listener must sit at or below 8000 and the YCHT listeners above it.
YMSG_PORT_LIMIT = 8000
PREFERRED_YMSG_PORT = 5050


def parse_args(argv):
    p = argparse.ArgumentParser(
        prog="localservice",
        description="A stand-in for the chat service on this machine: web login, "
                    "room directory, profiles, update site, YCHT and YMSG chat servers "
                    "with simulated users, and a control channel for tests.")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--http-port", type=int, default=0, help="0 picks a free port")
    p.add_argument("--ycht-port", type=int, default=0, help="0 picks a free port above 8000")
    p.add_argument("--ycht-port2", type=int, default=0, help="0 picks a free port above 8000")
    p.add_argument("--ymsg-port", type=int, default=0,
                   help="0 picks a free port at or below 8000 (5050 when free)")
    p.add_argument("--control-port", type=int, default=0, help="0 picks a free port")
    p.add_argument("--account", action="append", default=[], metavar="NAME:PASSWORD",
                   help="an account (repeatable); 'demo:demo' always exists")
    p.add_argument("--identity", action="append", default=[], metavar="ACCOUNT:NAME",
                   help="one more chat name for an account")
    p.add_argument("--buddy", action="append", default=[], metavar="ACCOUNT:NAME[:GROUP]")
    p.add_argument("--ignore", action="append", default=[], metavar="ACCOUNT:NAME")
    p.add_argument("--mail", action="append", default=[], metavar="ACCOUNT:COUNT",
                   help="new mail items announced at chat login")
    p.add_argument("--quiet-room", action="store_true",
                   help="simulated users do nothing on their own (they still answer)")
    p.add_argument("--pace", type=float, default=3.0,
                   help="seconds between simulated events (default 3)")
    p.add_argument("--reply-delay", type=float, default=0.3,
                   help="seconds before a simulated user answers a PM or invitation")
    p.add_argument("--seed", type=int, default=None, help="seed for a repeatable simulation")
    p.add_argument("--record", metavar="FILE", help="append every packet and request as JSON lines")
    p.add_argument("--update-dir", metavar="DIR", help="files served by the update site")
    p.add_argument("--stdin", choices=("auto", "watch", "ignore"), default="auto",
                   help="stop when stdin closes: auto = when stdin is a pipe or socket")
    p.add_argument("--verbose", action="store_true", help="log events to stderr")
    args = p.parse_args(argv)
    for value in args.account:
        if ":" not in value or not value.split(":", 1)[0]:
            p.error("--account wants NAME:PASSWORD, got %r" % value)
    return args


def _pairs(values, minimum, option):
    for value in values:
        parts = value.split(":")
        if len(parts) < minimum or not all(parts[:minimum]):
            raise SystemExit("localservice: %s wants %s" % (option, value))
        yield parts


class Service(object):
    def __init__(self, args):
        self.args = args
        # Separate generators keep the simulation repeatable under a seed
        # whatever the logins and port choices draw.
        self.rng = random.Random(args.seed)
        self.sim_rng = random.Random(None if args.seed is None else args.seed + 1)
        self.port_rng = random.Random()
        self.recorder = Recorder(args.record, args.verbose)
        self.world = World(self.recorder, self.rng)
        self.settings = {}
        self.ports = {}
        self.servers = []
        self.connections = []
        self.stopped = None
        self.update_items = pages.default_update_items()
        self.update_news = "Welcome to the Corvelle local update site.\r\nNothing new today."
        self.update_files = {}
        self.sim_user_table = defaults.SIM_USERS
        self.web = WebServer(self)
        self.control = ControlServer(self)
        self._setup_accounts()

    def _setup_accounts(self):
        accounts = self.world.accounts
        for login, password in defaults.DEFAULT_ACCOUNTS:
            accounts.add(login, password)
        for value in self.args.account:
            login, password = value.split(":", 1)
            if accounts.get(login):
                accounts.get(login).password = password.encode("latin-1")
            else:
                accounts.add(login, password)
        for parts in _pairs(self.args.identity, 2, "--identity"):
            self._account(parts[0]).add_identity(parts[1])
        for parts in _pairs(self.args.buddy, 2, "--buddy"):
            self._account(parts[0]).add_buddy(parts[1], parts[2] if len(parts) > 2 else "Friends")
        for parts in _pairs(self.args.ignore, 2, "--ignore"):
            self._account(parts[0]).ignores.append(parts[1])
        for parts in _pairs(self.args.mail, 2, "--mail"):
            self._account(parts[0]).mail = int(parts[1])

    def _account(self, login):
        account = self.world.accounts.get(login)
        if account is None:
            raise SystemExit("localservice: no account named %s" % login)
        return account

    # -- shared helpers -----------------------------------------------------
    def new_session_id(self):
        return bytes(self.rng.randrange(256) for _ in range(4))

    def next_challenge(self):
        fixed = self.settings.get("challenge")
        if fixed:
            return fixed.encode("latin-1")
        return auth.new_challenge(self.rng)

    def webcam_token(self, member):
        digest = hashlib.md5(("webcam:" + member.name.lower()).encode("latin-1")).hexdigest()
        return "wc" + digest[:16]

    def uploader_token(self, user):
        token = self.settings.get("uploader_token")
        if token == "none":
            return None
        if token:
            return token
        return "up" + hashlib.md5(("upload:" + (user or "").lower()).encode()).hexdigest()[:24]

    def update_file(self, name):
        if name in self.update_files:
            return self.update_files[name]
        if self.args.update_dir:
            path = os.path.join(self.args.update_dir, os.path.basename(name))
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    return f.read()
        if name in pages.UPDATE_FILES.values() or name in (
                "CorvelleFull.exe", "CorvelleBeta.zip"):
            return pages.placeholder_file(name)
        if name in ("getzip.html", "getbeta.html"):
            return b"<html><body>Corvelle downloads</body></html>"
        return None

    def chat_connections(self):
        return list(self.connections)

    def forget(self, conn):
        if conn in self.connections:
            self.connections.remove(conn)

    def ready_text(self):
        return "http=%d ycht=%d ycht2=%d ymsg=%d control=%d" % (
            self.ports["http"], self.ports["ycht"], self.ports["ycht2"], self.ports["ymsg"],
            self.ports["control"])

    # -- listeners ------------------------------------------------------------
    def _chat_handler(self, cls):
        async def handler(reader, writer):
            conn = cls(self, reader, writer)
            self.connections.append(conn)
            await conn.serve()
        return handler

    async def _listen(self, handler, port, accept=None):
        """A listener on `port`; port 0 picks a free one that `accept` allows."""
        host = self.args.host
        if port:
            server = await asyncio.start_server(handler, host, port)
        elif accept is None:
            server = await asyncio.start_server(handler, host, 0)
        else:
            server = None
            candidates = [PREFERRED_YMSG_PORT] if accept(PREFERRED_YMSG_PORT) else []
            candidates += [self.port_rng.randrange(2000, YMSG_PORT_LIMIT + 1) for _ in range(200)]
            for candidate in candidates:
                try:
                    server = await asyncio.start_server(handler, host, candidate)
                    break
                except OSError:
                    continue
            if server is None:
                raise OSError("no free port found")
        self.servers.append(server)
        return server.sockets[0].getsockname()[1]

    async def _listen_above(self, handler, port):
        for _ in range(50):
            server = await asyncio.start_server(handler, self.args.host, port)
            actual = server.sockets[0].getsockname()[1]
            if port or actual > YMSG_PORT_LIMIT:
                self.servers.append(server)
                return actual
            server.close()
        raise OSError("no free port above %d" % YMSG_PORT_LIMIT)

    async def start(self):
        self.stopped = asyncio.Event()
        args = self.args
        self.simulation = Simulation(self.world, self.recorder, self.sim_rng, pace=args.pace,
                                     quiet=args.quiet_room, reply_delay=args.reply_delay)
        self.ports["http"] = await self._listen(self.web.handle, args.http_port)
        self.ports["ycht"] = await self._listen_above(self._chat_handler(YchtConnection),
                                                      args.ycht_port)
        self.ports["ycht2"] = await self._listen_above(self._chat_handler(YchtConnection),
                                                       args.ycht_port2)
        self.ports["ymsg"] = await self._listen(self._chat_handler(YmsgConnection),
                                                args.ymsg_port,
                                                accept=lambda p: p <= YMSG_PORT_LIMIT)
        self.ports["control"] = await self._listen(self.control.handle, args.control_port)
        for name in ("ycht", "ycht2"):
            if self.ports[name] <= YMSG_PORT_LIMIT:
                sys.stderr.write("localservice: warning: %s port %d is not above %d; a client "
                                 "will speak YMSG to it\n" % (name, self.ports[name],
                                                              YMSG_PORT_LIMIT))
        if self.ports["ymsg"] > YMSG_PORT_LIMIT:
            sys.stderr.write("localservice: warning: ymsg port %d is above %d; a client will "
                             "speak YCHT to it\n" % (self.ports["ymsg"], YMSG_PORT_LIMIT))
        self.simulation.start()
        self.recorder.event("ready", **self.ports)

    def request_stop(self):
        if self.stopped is not None and not self.stopped.is_set():
            self.stopped.set()

    async def stop(self):
        self.simulation.stop()
        for server in self.servers:
            server.close()
        for conn in list(self.connections):
            conn.close()
        await asyncio.sleep(0.05)
        self.recorder.event("stopped")
        self.recorder.close()


def _watch_stdin(loop, service):
    def run():
        try:
            while os.read(0, 4096):
                pass
        except OSError:
            pass
        loop.call_soon_threadsafe(service.request_stop)
    threading.Thread(target=run, name="stdin-watch", daemon=True).start()


def _stdin_is_pipe():
    try:
        mode = os.fstat(0).st_mode
    except OSError:
        return False
    return stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode)


async def _main(args):
    service = Service(args)
    loop = asyncio.get_event_loop()
    await service.start()
    for sig in (signal.SIGTERM, signal.SIGINT):
        try:
            loop.add_signal_handler(sig, service.request_stop)
        except (NotImplementedError, RuntimeError):
            pass
    if args.stdin == "watch" or (args.stdin == "auto" and _stdin_is_pipe()):
        _watch_stdin(loop, service)
    sys.stdout.write("ready %s\n" % service.ready_text())
    sys.stdout.flush()
    await service.stopped.wait()
    await service.stop()


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        asyncio.run(_main(args))
    except OSError as exc:
        sys.stderr.write("localservice: %s\n" % exc)
        return 1
    return 0
