"""The control channel: a line protocol on its own TCP port for tests.

One command per line; arguments are separated by spaces and each argument is
percent-decoded (%20 for a space, %25 for a percent sign); the argument ''
(two single quotes) is an empty text. Every command gets exactly one reply
line: "OK" optionally followed by a space and a result, or "ERR " and a
reason. Results that are structures are JSON. See README.md for the list.
"""

import asyncio
import json
import urllib.parse

from . import defaults, framing, pages, world as w
from .record import Filter

EMPTY = "''"


def decode_arg(token):
    if token == EMPTY:
        return b""
    return urllib.parse.unquote_to_bytes(token)


def decode_text(token):
    return decode_arg(token).decode("latin-1")


class ControlError(Exception):
    pass


def _int(value, what):
    try:
        return int(value, 0)
    except (TypeError, ValueError):
        raise ControlError("%s must be a number, got %r" % (what, value))


class ControlServer(object):
    def __init__(self, service):
        self.service = service
        self.world = service.world
        self.recorder = service.recorder
        self.commands = {
            "help": self.c_help, "ping": self.c_ping, "ports": self.c_ports,
            "clients": self.c_clients, "members": self.c_members, "rooms": self.c_rooms,
            "mark": self.c_mark, "records": self.c_records, "count": self.c_count,
            "wait": self.c_wait, "ymsg": self.c_ymsg, "ycht": self.c_ycht, "raw": self.c_raw,
            "fault": self.c_fault, "challenge": self.c_challenge, "set": self.c_set,
            "unset": self.c_unset, "get": self.c_get, "failjoin": self.c_failjoin,
            "move": self.c_move, "poof": self.c_poof, "mail": self.c_mail, "kick": self.c_kick,
            "sim": self.c_sim, "http-reply": self.c_http_reply, "http-clear": self.c_http_clear,
            "update": self.c_update, "update-news": self.c_update_news,
            "update-file": self.c_update_file, "account": self.c_account,
            "identity": self.c_identity, "buddy": self.c_buddy, "ignore": self.c_ignore,
            "restrict": self.c_restrict, "shutdown": self.c_shutdown,
        }

    async def handle(self, reader, writer):
        try:
            while True:
                try:
                    line = await reader.readline()
                except (ValueError, asyncio.LimitOverrunError):
                    writer.write(b"ERR line too long\n")
                    break
                if not line:
                    break
                words = line.decode("latin-1").strip().split()
                if not words:
                    continue
                reply = await self.execute(words)
                writer.write(reply.encode("latin-1", "replace") + b"\n")
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def execute(self, words):
        command = self.commands.get(words[0].lower())
        if command is None:
            return "ERR unknown command '%s' (try help)" % words[0]
        try:
            result = command(words[1:])
            if asyncio.iscoroutine(result):
                result = await result
        except ControlError as exc:
            return "ERR %s" % exc
        except Exception as exc:    # a bad command must never stop the service
            return "ERR %s: %s" % (type(exc).__name__, exc)
        if result is None:
            return "OK"
        if not isinstance(result, str):
            result = json.dumps(result, sort_keys=True)
        return "OK " + result

    # -- helpers ------------------------------------------------------------
    def client(self, token):
        """A chat connection by chat name, connection id or 'last'."""
        name = decode_text(token)
        conns = self.service.chat_connections()
        if name == "last":
            if not conns:
                raise ControlError("no chat connection")
            return conns[-1]
        for conn in conns:
            if conn.conn_id == name or (conn.name or "").lower() == name.lower():
                return conn
        raise ControlError("no chat connection '%s'" % name)

    def sim_member(self, token):
        member = self.world.online(decode_text(token))
        if member is None or not member.sim:
            raise ControlError("no simulated user '%s'" % decode_text(token))
        return member

    @staticmethod
    def conditions(args):
        found = {}
        for arg in args:
            if "=" not in arg:
                raise ControlError("condition '%s' is not NAME=VALUE" % arg)
            name, value = arg.split("=", 1)
            found[name] = decode_text(value)
        return found

    def make_filter(self, args):
        conditions = self.conditions(args)
        limit = conditions.pop("limit", None)
        try:
            return Filter(conditions), (int(limit) if limit else None)
        except ValueError as exc:
            raise ControlError(str(exc))

    @staticmethod
    def need(args, count, usage):
        if len(args) < count:
            raise ControlError("usage: " + usage)

    # -- information ----------------------------------------------------------
    def c_help(self, args):
        return " ".join(sorted(self.commands))

    def c_ping(self, args):
        return "pong"

    def c_ports(self, args):
        return self.service.ready_text()

    def c_clients(self, args):
        return [conn.describe() for conn in self.service.chat_connections()]

    def c_members(self, args):
        members = self.world.members.values()
        if args:
            room = decode_text(args[0]).lower()
            members = [m for m in members if m.place and m.place.name.lower() == room]
        return [{"name": m.name, "sim": m.sim, "room": m.place.name if m.place else None,
                 "away": m.away_code, "webcam": m.webcam} for m in members]

    def c_rooms(self, args):
        return [{"room": p.name, "id": p.room.ident, "category": p.room.category,
                 "members": [m.name for m in p.member_list()], "capacity": p.capacity,
                 "private": p.room.private} for p in self.world.directory.all_places()]

    def c_mark(self, args):
        return str(self.recorder.seq)

    def c_records(self, args):
        flt, limit = self.make_filter(args)
        return self.recorder.select(flt, limit)

    def c_count(self, args):
        flt, _ = self.make_filter(args)
        return str(len(self.recorder.select(flt)))

    async def c_wait(self, args):
        self.need(args, 1, "wait MILLISECONDS [NAME=VALUE]...")
        timeout = _int(args[0], "timeout") / 1000.0
        flt, _ = self.make_filter(args[1:])
        try:
            return await self.recorder.wait(flt, timeout)
        except asyncio.TimeoutError:
            raise ControlError("timeout")

    # -- sending --------------------------------------------------------------
    def c_ymsg(self, args):
        self.need(args, 3, "ymsg CLIENT SERVICE STATUS [KEY=VALUE]... [hex=PAYLOAD] "
                           "[session=HEX] [version=N]")
        conn = self.client(args[0])
        service, status = _int(args[1], "service"), _int(args[2], "status")
        fields, payload = [], None
        session = getattr(conn, "session", b"\0\0\0\0")
        version = getattr(conn, "version", None) or 9
        for arg in args[3:]:
            key, sep, value = arg.partition("=")
            if not sep:
                raise ControlError("field '%s' is not KEY=VALUE" % arg)
            if key == "hex":
                payload = bytes.fromhex(value)
            elif key == "session":
                session = bytes.fromhex(value)
            elif key == "version":
                version = _int(value, "version")
            else:
                fields.append((decode_arg(key), decode_arg(value)))
        data = framing.ymsg_packet(service, fields, status, session, version, payload,
                                   allow_huge=True)
        self._send(conn, data, "ymsg")
        return str(len(data))

    def c_ycht(self, args):
        self.need(args, 3, "ycht CLIENT TYPE STATUS [FIELD]... | ycht CLIENT TYPE STATUS hex=PAYLOAD")
        conn = self.client(args[0])
        ptype, status = _int(args[1], "type"), _int(args[2], "status")
        if len(args) == 4 and args[3].startswith("hex="):
            payload = bytes.fromhex(args[3][4:])
        else:
            payload = framing.ycht_payload([decode_arg(a) for a in args[3:]])
        data = framing.ycht_packet(ptype, (), status, payload, allow_huge=True)
        self._send(conn, data, "ycht")
        return str(len(data))

    def _send(self, conn, data, proto):
        if conn.proto != proto:
            # Sending the other protocol's packet is a fault a test may want.
            conn.send_raw(data)
        else:
            conn.send_bytes(data)

    def c_raw(self, args):
        self.need(args, 2, "raw CLIENT HEX")
        conn = self.client(args[0])
        conn.send_raw(bytes.fromhex("".join(args[1:])))

    def c_fault(self, args):
        self.need(args, 2, "fault CLIENT garbage N | prefix HEX | huge [LENGTH] | cut N | "
                           "stall MS | stallmid MS | reset | close")
        conn = self.client(args[0])
        kind = args[1]
        rest = args[2:]
        outbox = conn.outbox
        if kind == "garbage":
            count = _int(rest[0] if rest else "7", "count")
            filler = bytes((0x21 + i % 50) for i in range(count))     # never 'Y'
            outbox.prefix += filler.replace(b"Y", b"y")
        elif kind == "prefix":
            outbox.prefix += bytes.fromhex(rest[0] if rest else "")
        elif kind == "huge":
            length = _int(rest[0] if rest else "2023", "length")
            filler = b"x" * length
            if conn.proto == "ymsg":
                data = framing.ymsg_packet(20, (), 1, conn.session, conn.version or 9,
                                           payload=filler, allow_huge=True)
            else:
                data = framing.ycht_packet(0x70, (), 0, payload=filler, allow_huge=True)
            conn.send_raw(data)
        elif kind == "cut":
            outbox.cut = _int(rest[0] if rest else "10", "byte count")
        elif kind == "stall":
            outbox.stall(_int(rest[0] if rest else "1000", "milliseconds") / 1000.0)
        elif kind == "stallmid":
            outbox.stall_mid = _int(rest[0] if rest else "1000", "milliseconds") / 1000.0
        elif kind == "reset":
            conn.event("fault-reset")
            conn.reset()
        elif kind == "close":
            conn.event("fault-close")
            conn.close()
        else:
            raise ControlError("unknown fault '%s'" % kind)

    # -- behaviour --------------------------------------------------------------
    def c_challenge(self, args):
        self.need(args, 1, "challenge TEXT|random")
        value = decode_text(args[0])
        if value == "random":
            self.service.settings.pop("challenge", None)
        else:
            self.service.settings["challenge"] = value

    def c_set(self, args):
        self.need(args, 2, "set NAME VALUE")
        self.service.settings[args[0]] = decode_text(" ".join(args[1:]))
        if args[0] == "cookie_p":
            self.world.sessions.cookie_p = self.service.settings["cookie_p"]

    def c_unset(self, args):
        self.need(args, 1, "unset NAME")
        self.service.settings.pop(args[0], None)

    def c_get(self, args):
        self.need(args, 1, "get NAME")
        return json.dumps(self.service.settings.get(args[0]))

    def c_failjoin(self, args):
        self.need(args, 2, "failjoin CLIENT CODE|full|private|unknown [COUNT]")
        conn = self.client(args[0])
        names = {"full": w.FULL, "private": w.PRIVATE, "unknown": w.UNKNOWN_ROOM}
        reason = names.get(args[1])
        if reason is None:
            reason = _int(args[1], "code")
        count = _int(args[2], "count") if len(args) > 2 else 1
        conn.fail_joins.extend([reason] * count)

    def c_move(self, args):
        self.need(args, 2, "move CLIENT ROOM")
        conn = self.client(args[0])
        place = self.world.directory.resolve(decode_text(args[1]))
        if place is None or conn.member is None:
            raise ControlError("no such room or client not logged in")
        self.world.move(conn.member, place)

    def c_poof(self, args):
        self.need(args, 1, "poof CLIENT")
        self.client(args[0]).on_disconnect_notice()

    def c_mail(self, args):
        self.need(args, 2, "mail CLIENT COUNT")
        self.client(args[0]).on_mail(_int(args[1], "count"))

    def c_kick(self, args):
        self.need(args, 1, "kick CLIENT")
        self.client(args[0]).kick("kicked by the control channel")

    def c_shutdown(self, args):
        self.service.request_stop()

    # -- simulated users --------------------------------------------------------
    def c_sim(self, args):
        self.need(args, 1, "sim pace|quiet|step|say|emote|think|enter-say|chorus|flood|join|leave|"
                           "away|back|pm|invite|typing|notice|logon|logoff ...")
        sim = self.service.simulation
        verb, rest = args[0], args[1:]
        if verb == "pace":
            self.need(rest, 1, "sim pace SECONDS")
            sim.set_pace(float(rest[0]))
            sim.set_quiet(False)
            return None
        if verb == "quiet":
            sim.set_quiet(not rest or rest[0] != "off")
            return None
        if verb == "step":
            count = _int(rest[0], "count") if rest else 1
            return [list(sim.step() or ()) for _ in range(count)]
        if verb in ("say", "emote", "think"):
            self.need(rest, 2, "sim %s USER TEXT" % verb)
            member = self.sim_member(rest[0])
            if member.place is None:
                raise ControlError("%s is in no room" % member.name)
            text = b" ".join(decode_arg(a) for a in rest[1:])
            kind = {"say": w.TEXT, "emote": w.EMOTE, "think": w.THOUGHT}[verb]
            sim.say(member, text, kind)
            return None
        if verb == "enter-say":
            self.need(rest, 3, "sim enter-say USER ROOM TEXT")
            text = b" ".join(decode_arg(a) for a in rest[2:])
            result = sim.enter_and_say(decode_text(rest[0]), decode_text(rest[1]), text)
            if result is not None:
                raise ControlError("enter-say failed: %s" % result)
            return None
        if verb == "chorus":
            self.need(rest, 2, "sim chorus TEXT USER...")
            members = [self.sim_member(a) for a in rest[1:]]
            silent = [m.name for m in members if m.place is None]
            if silent:
                raise ControlError("%s in no room" % ", ".join(silent))
            for member in members:
                sim.say(member, decode_arg(rest[0]))
            return None
        if verb == "flood":
            self.need(rest, 2, "sim flood USER COUNT [TEXT]")
            member = self.sim_member(rest[0])
            if member.place is None:
                raise ControlError("%s is in no room" % member.name)
            count = _int(rest[1], "count")
            if count < 1:
                raise ControlError("count must be at least 1")
            text = b" ".join(decode_arg(a) for a in rest[2:]) or b"flood line"
            return sim.flood(member, count, text)
        if verb == "join":
            self.need(rest, 2, "sim join USER ROOM")
            result = self.world.join(self.sim_member(rest[0]), decode_text(rest[1]))
            if result is not None:
                raise ControlError("join failed: %s" % result)
            return None
        if verb == "leave":
            self.need(rest, 1, "sim leave USER")
            self.world.leave(self.sim_member(rest[0]))
            return None
        if verb == "away":
            self.need(rest, 2, "sim away USER CODE [MESSAGE]")
            message = b" ".join(decode_arg(a) for a in rest[2:])
            sim.set_away(self.sim_member(rest[0]), _int(rest[1], "code"), message)
            return None
        if verb == "back":
            self.need(rest, 1, "sim back USER")
            sim.set_away(self.sim_member(rest[0]), 0)
            return None
        if verb == "pm":
            self.need(rest, 3, "sim pm USER TO TEXT")
            text = b" ".join(decode_arg(a) for a in rest[2:])
            if not self.world.private_message(self.sim_member(rest[0]), decode_text(rest[1]), text):
                raise ControlError("%s is not online" % decode_text(rest[1]))
            return None
        if verb == "invite":
            self.need(rest, 2, "sim invite USER TO")
            result = self.world.invite(self.sim_member(rest[0]), decode_text(rest[1]))
            if result is not None:
                raise ControlError("invite failed: %s" % result)
            return None
        if verb == "notice":
            self.need(rest, 3, "sim notice USER TO games|conference|closed|voice|buddyadd|system [TEXT]")
            text = " ".join(decode_text(a) for a in rest[3:])
            if not self.world.notice(self.sim_member(rest[0]), decode_text(rest[1]), rest[2], text):
                raise ControlError("no notice %s to %s" % (rest[2], decode_text(rest[1])))
            return None
        if verb == "typing":
            self.need(rest, 2, "sim typing USER TO")
            self.world.typing(self.sim_member(rest[0]), decode_text(rest[1]))
            return None
        if verb == "logon":
            self.need(rest, 1, "sim logon USER [ROOM]")
            name = decode_text(rest[0])
            if self.world.online(name) is not None:
                raise ControlError("%s is already online" % name)
            known = [u for u in defaults.SIM_USERS if u[0].lower() == name.lower()]
            _, home, style, language, webcam = known[0] if known else (name, None, "plain",
                                                                         "en", False)
            sim.add_user(name, decode_text(rest[1]) if len(rest) > 1 else home, style,
                         language, webcam)
            return None
        if verb == "logoff":
            self.need(rest, 1, "sim logoff USER")
            self.world.logout(self.sim_member(rest[0]))
            return None
        raise ControlError("unknown sim command '%s'" % verb)

    # -- web side -----------------------------------------------------------------
    def c_http_reply(self, args):
        self.need(args, 2, "http-reply PATH HEX [COUNT]")
        path = decode_text(args[0])
        uses = _int(args[2], "count") if len(args) > 2 else None
        self.service.web.overrides[path] = [bytes.fromhex(args[1]), uses]

    def c_http_clear(self, args):
        if args:
            self.service.web.overrides.pop(decode_text(args[0]), None)
        else:
            self.service.web.overrides.clear()

    def c_update(self, args):
        self.need(args, 2, "update ITEM KEY=VALUE... | update ITEM remove")
        item = decode_text(args[0])
        if item not in pages.UPDATE_ITEMS:
            raise ControlError("items are %s" % ", ".join(pages.UPDATE_ITEMS))
        if args[1] == "remove":
            self.service.update_items.pop(item, None)
            return None
        entry = self.service.update_items.setdefault(
            item, dict(pages.default_update_items()[item]))
        for key, value in self.conditions(args[1:]).items():
            if key not in ("ver", "rel", "url"):
                raise ControlError("keys are ver, rel and url")
            entry[key] = value
        return None

    def c_update_news(self, args):
        self.service.update_news = b" ".join(decode_arg(a) for a in args).decode("latin-1")

    def c_update_file(self, args):
        self.need(args, 2, "update-file NAME HEX")
        self.service.update_files[decode_text(args[0])] = bytes.fromhex(args[1])

    # -- accounts -------------------------------------------------------------------
    def _account(self, token):
        account = self.world.accounts.get(decode_text(token))
        if account is None:
            raise ControlError("no account '%s'" % decode_text(token))
        return account

    def c_account(self, args):
        self.need(args, 2, "account NAME PASSWORD")
        name, password = decode_text(args[0]), decode_arg(args[1])
        account = self.world.accounts.get(name) or self.world.accounts.add(name, b"")
        account.password = password

    def c_identity(self, args):
        self.need(args, 2, "identity ACCOUNT NAME")
        self._account(args[0]).add_identity(decode_text(args[1]))

    def c_buddy(self, args):
        self.need(args, 2, "buddy ACCOUNT NAME [GROUP]")
        group = decode_text(args[2]) if len(args) > 2 else "Friends"
        self._account(args[0]).add_buddy(decode_text(args[1]), group)

    def c_ignore(self, args):
        self.need(args, 2, "ignore ACCOUNT NAME")
        self._account(args[0]).ignores.append(decode_text(args[1]))

    def c_restrict(self, args):
        self.need(args, 1, "restrict ACCOUNT [on|off]")
        self._account(args[0]).restricted = not (len(args) > 1 and args[1] == "off")
