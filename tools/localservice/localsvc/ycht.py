"""The YCHT chat server side: requests from a client and events sent to it.

Client packets separate their fields with the byte 0x01 (the away request
uses C0 80); the service's packets separate fields with C0 80.
"""

from . import framing, world as w
from .chatconn import ChatConnection
from .record import text

LOGIN, LOGOUT, JOIN, LEAVE, INVITE, AWAY, GOTO = 0x01, 0x02, 0x11, 0x12, 0x17, 0x21, 0x25
TEXT, THOUGHT, EMOTE, ADVERT, PM, BUDDY_MSG, DICE = 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47
PING, HELP, BUDDY_STATUS, MAIL, ANNOUNCE, ERROR, RUMOR = 0x62, 0x64, 0x68, 0x69, 0x70, 0x71, 0x80

KIND_TYPES = {w.TEXT: TEXT, w.EMOTE: EMOTE, w.THOUGHT: THOUGHT}

# Status words of failed room entries and invitations.
STATUS_PRIVATE, STATUS_OFFLINE, STATUS_GENERAL = -33, -11, -1
INVITE_BAD_REQUEST, INVITE_UNSUITABLE, INVITE_OFFLINE = -15, -12, -11

MAX_NAME = 32


def _name(data):
    return data.decode("latin-1")


def _enc(value):
    if isinstance(value, bytes):
        return value
    return str(value).encode("latin-1", "replace")


def split_client_payload(ptype, payload):
    """The fields of a client packet as the client wrote them."""
    if ptype == AWAY:
        return payload.split(framing.SEP)
    if ptype == JOIN:
        if payload[:1] in (b"\x01", b"\x02"):
            return [payload[:1], payload[1:]]
        return [b"", payload]
    if ptype == RUMOR:
        return [payload]
    if ptype in (TEXT, LOGIN):
        return payload.split(b"\x01", 1) if payload else []
    if ptype == PM:
        return payload.split(b"\x01", 2) if payload else []
    return payload.split(b"\x01") if payload else []


class YchtConnection(ChatConnection):
    proto = "ycht"

    def __init__(self, service, reader, writer):
        ChatConnection.__init__(self, service, reader, writer)
        self.handlers = {
            LOGIN: self.h_login, LOGOUT: self.h_logout, JOIN: self.h_join,
            LEAVE: self.h_leave, INVITE: self.h_invite, AWAY: self.h_away,
            GOTO: self.h_goto, TEXT: self.h_text, PM: self.h_pm, PING: self.h_ping,
            ERROR: self.h_dice, RUMOR: self.h_rumor,
        }

    def describe_fields(self, packet):
        return [text(f) for f in split_client_payload(packet.ptype, packet.payload)]

    def describe_server_fields(self, packet):
        return [text(f) for f in framing.split_server_ycht_fields(packet.payload)]

    def send(self, ptype, fields=(), status=0, payload=None):
        self.send_bytes(framing.ycht_packet(ptype, [_enc(f) for f in fields], status, payload))

    # -- requests -----------------------------------------------------------
    def handle(self, packet):
        if packet.raw[4:8] != b"\x00\x00\x01\x7d":
            self.warn("unusual YCHT version bytes", version=packet.raw[4:8].hex())
        handler = self.handlers.get(packet.ptype)
        if handler is None:
            self.warn("unknown YCHT packet type", service=packet.ptype)
            return
        if self.member is None and packet.ptype == ERROR and packet.payload == b"help":
            # A client's chat-host probe: the server answers it without a login.
            self.send(ERROR, ["log in first"])
            return
        if self.member is None and packet.ptype != LOGIN:
            self.warn("request before login", service=packet.ptype)
            return
        handler(split_client_payload(packet.ptype, packet.payload), packet)

    def h_login(self, fields, packet):
        if self.member is not None:
            self.warn("second login on one connection")
            return
        if len(fields) < 2:
            return self._refuse_login("missing name or cookie")
        name, cookie = _name(fields[0]), _name(fields[1])
        session = self.world.sessions.from_cookie_text(cookie)
        if not name or len(name) > MAX_NAME:
            return self._refuse_login("bad chat name")
        if session is None:
            return self._refuse_login("invalid or expired cookie")
        if not session.account.has_identity(name):
            return self._refuse_login("%s is not an identity of this account" % name)
        member = w.Member(name)
        member.account = session.account
        member.adapter = self
        self.member = member
        self.world.login(member)
        self.event("login", account=session.account.login)
        self.send(LOGIN, [name, "Welcome to the Corvelle local chat service"])
        online = self.world.buddy_snapshot(session.account)
        if online:
            self.on_buddy_status([(m, "on") for m in online])
        if session.account.mail:
            self.on_mail(session.account.mail)

    def _refuse_login(self, reason):
        self.event("login-failed", reason=reason)
        self.send(LOGOUT, ["Login refused: " + reason], status=STATUS_GENERAL)
        self.close()

    def h_logout(self, fields, packet):
        name = self.member.name
        self.world.logout(self.member)
        self.send(LOGOUT, [name])
        self.event("logout")
        self.member = None
        self.close()

    def h_join(self, fields, packet):
        presence, room_text = fields[0], _name(fields[1])
        if presence == b"\x01":
            self.member.webcam = True
        elif presence == b"\x02":
            self.member.webcam = False
        self.join_room(room_text)

    def _join_failed(self, room_text, reason):
        self.event("join-failed", room=room_text, reason=str(reason))
        if reason == w.FULL:
            place = self.world.directory.resolve(room_text)
            alternative = self.world.alternative_for(place) if place else room_text
            self.send(JOIN, [place.name if place else room_text, alternative])
        elif reason == w.PRIVATE:
            self.send(JOIN, [room_text], status=STATUS_PRIVATE)
        elif reason == w.OFFLINE:
            self.send(JOIN, [room_text], status=STATUS_OFFLINE)
        elif isinstance(reason, int):
            self.send(JOIN, [room_text], status=reason)
        else:
            self.send(JOIN, [room_text], status=STATUS_GENERAL)

    def h_leave(self, fields, packet):
        self.world.leave(self.member, tell_self=True)

    def h_invite(self, fields, packet):
        who = _name(fields[0]) if fields else ""
        if not who:
            return self.send(INVITE, [who], status=INVITE_BAD_REQUEST)
        result = self.world.invite(self.member, who)
        if result == "unsuitable":
            self.send(INVITE, [who], status=INVITE_UNSUITABLE)
        elif result is not None:
            self.send(INVITE, [who], status=INVITE_OFFLINE)

    def h_away(self, fields, packet):
        if len(fields) < 2:
            return self.warn("away request without a code")
        try:
            code = int(fields[1].decode("latin-1") or "0")
        except ValueError:
            code = 10
        message = fields[2] if len(fields) > 2 else b""
        self.world.set_away(self.member, code, message)

    def h_goto(self, fields, packet):
        who = _name(fields[0]) if fields else ""
        result = self.world.goto(self.member, who)
        if result == w.ALREADY_THERE:
            self.on_entry(self.member.place)     # nothing to move: refresh the room
        elif result is not None:
            target = self.world.online(who)
            self._join_failed(target.place.name if target and target.place else who, result)

    def h_text(self, fields, packet):
        if len(fields) < 2:
            return self.warn("text without room or text")
        room, message = _name(fields[0]), fields[1]
        if self.member.place is None or room.lower() != self.member.place.name.lower():
            self.warn("text for a room the client is not in", room=room)
            if self.member.place is None:
                return
        self.world.say(self.member, message, w.TEXT)

    def h_pm(self, fields, packet):
        if len(fields) < 3:
            return self.warn("private message with missing fields")
        sender, recipient, message = _name(fields[0]), _name(fields[1]), fields[2]
        if sender.lower() != self.member.key:
            self.warn("private message with a foreign sender", sender=sender)
        if not self.world.private_message(self.member, recipient, message):
            self.send(GOTO, ["%s is not online" % recipient])

    def h_ping(self, fields, packet):
        if packet.payload:
            self.warn("ping with a payload")

    def h_dice(self, fields, packet):
        request = b"\x01".join(fields).decode("latin-1")
        if not request.startswith("roll"):
            return self.warn("unknown request of type 0x71", text=request)
        self.world.dice(self.member, request[4:])

    def h_rumor(self, fields, packet):
        self.world.rumor(self.member, packet.payload)

    # -- events -------------------------------------------------------------
    @staticmethod
    def _user_entry(member):
        return _enc(member.name) + b"\x02" + (b"1" if member.webcam else b"0")

    def on_entry(self, place):
        members = place.member_list()
        users = b"\x01".join(self._user_entry(m) for m in members)
        self.send(JOIN, [place.name, place.room.title, place.room.properties(None),
                         str(len(members)), users, "0", self.service.webcam_token(self.member)])

    def on_arrival(self, place, member):
        self.send(JOIN, [place.name, place.room.title, "0", str(len(place.members)),
                         self._user_entry(member)])

    def on_moved(self, place):
        self.on_arrival(place, self.member)

    def on_departure(self, place, member):
        self.send(LEAVE, [place.name, member.name])

    def on_text(self, place, member, message, kind, extra):
        fields = [place.name, member.name, message]
        if extra:
            fields.append(extra)
        self.send(KIND_TYPES.get(kind, TEXT), fields)

    def on_away(self, member, code, message):
        place = member.place.name if member.place else ""
        self.send(AWAY, [member.name, place, str(code), message])

    def on_pm(self, sender, recipient, message):
        self.send(PM, [sender, recipient, message, "1"])

    def on_typing(self, sender, recipient):
        pass

    def on_invite(self, place, inviter, message):
        self.send(INVITE, [self.member.name, place.name, inviter])

    def on_buddy_status(self, items):
        on = [m for m, state in items if state == "on"]
        off = [m for m, state in items if state != "on"]
        for mode, members in (("1", on), ("0", off)):
            if members:
                fields = [mode]
                for m in members:
                    fields += [m.name, str(m.presence & 7 if mode == "1" else w.CHAT | w.PAGER)]
                self.send(BUDDY_STATUS, fields)

    def on_mail(self, count):
        self.send(MAIL, payload=str(count).encode())

    def on_dice(self, member, message):
        self.send(DICE, [member.name, message])

    def on_rumor(self, place, member, raw):
        self.send(RUMOR, payload=framing.SEP.join([_enc(place.name), _enc(member.name), raw]))

    def on_notice(self, kind, sender, text):
        pass        # messenger notices are not part of YCHT

    def on_disconnect_notice(self):
        self.send(LOGOUT, ["You have been disconnected"], status=STATUS_GENERAL)
