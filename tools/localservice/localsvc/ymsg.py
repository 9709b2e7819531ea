"""The YMSG chat server side (versions 9 and 10).

Login: the client sends service 87 with its account login; the service
answers with a challenge (87, status 1: keys 1, 13, 94) and a session
identifier in the header; the client answers with service 84 carrying the two
challenge responses, which the service checks against the account password.
Then the service sends the account lists (85), the login reply with buddy
presence (1, status 0) and any mail notice (11).
"""

from . import auth, framing, world as w
from .chatconn import ChatConnection, ymsg_fields_json

CONNECT, DISCONNECT, AWAY, BACK, PM = 1, 2, 3, 4, 6
MAIL, INVITE_FAILED, CHAT_LOGOFF, NOTIFY = 11, 23, 31, 75
AUTH_RESPONSE, ACCOUNT_INFO, AUTH_CHALLENGE = 84, 85, 87
ADD_BUDDY, DELETE_BUDDY, PING10 = 131, 132, 138
PREPARE, GOTO, ENTER, LEAVE, INVITE, LOGOUT, PING9, TEXT = 150, 151, 152, 155, 157, 160, 161, 168
BUDDY_MESSAGE, SYSTEM_MESSAGE, GAME_LOGOUT = 15, 20, 41
CONFERENCE_INVITE, CONFERENCE_CLOSED, VOICE_INVITE = 24, 27, 74

STATUS_V10_LOGIN = 0x5A55AA55
STATUS_PM = 0x5A55AA2E

# Login failure reasons (key 66 of service 84).
REASON_ILLEGAL_NAME, REASON_UNKNOWN_ACCOUNT, REASON_RECONNECT, REASON_RESTRICTED = 1, 3, 13, 14

# Room entry and goto failure codes (key 114).
CODE_FULL, CODE_PRIVATE, CODE_OFFLINE, CODE_UNKNOWN_ROOM, CODE_ALREADY = -35, -33, -11, -3, 16
FAILURE_CODES = {w.FULL: CODE_FULL, w.PRIVATE: CODE_PRIVATE, w.OFFLINE: CODE_OFFLINE,
                 w.UNKNOWN_ROOM: CODE_UNKNOWN_ROOM, w.ALREADY_THERE: CODE_ALREADY}

# Away code sent for a custom away message.
CUSTOM_AWAY = 99

MAX_NAME = 32


def state_bits(presence):
    """Presence bits (games 1, chat 2, pager 4) in the key 13 encoding."""
    value = 0
    if presence & w.GAMES:
        value |= 4
    if presence & w.CHAT:
        value |= 2
    if presence & w.PAGER:
        value |= 1
    return value


def caps(member):
    return 0x450 if member.webcam else 0x440


def _name(data):
    return data.decode("latin-1")


class YmsgConnection(ChatConnection):
    proto = "ymsg"

    def __init__(self, service, reader, writer):
        ChatConnection.__init__(self, service, reader, writer)
        self.version = None
        self.session = b"\0\0\0\0"
        self.account = None
        self.challenge = None
        self.handlers = {
            AUTH_CHALLENGE: self.h_challenge_request, AUTH_RESPONSE: self.h_response,
            PREPARE: self.h_prepare, ENTER: self.h_join, TEXT: self.h_text, AWAY: self.h_away,
            PM: self.h_pm, INVITE: self.h_invite, GOTO: self.h_goto, PING9: self.h_ping,
            PING10: self.h_ping, ADD_BUDDY: self.h_add_buddy, DELETE_BUDDY: self.h_delete_buddy,
            LOGOUT: self.h_logout, DISCONNECT: self.h_disconnect, NOTIFY: self.h_notify,
        }

    def describe_fields(self, packet):
        return ymsg_fields_json(packet.payload)

    def describe_server_fields(self, packet):
        return ymsg_fields_json(packet.payload)

    def send(self, service, fields=(), status=0):
        self.send_bytes(framing.ymsg_packet(service, fields, status, self.session,
                                            self.version or 9))

    # -- requests -----------------------------------------------------------
    def handle(self, packet):
        if packet.version not in (9, 10):
            self.warn("unknown YMSG version", version=packet.version)
        elif self.version is None:
            self.version = packet.version
        elif packet.version != self.version:
            self.warn("YMSG version changed within a session", version=packet.version)
        if packet.ptype not in (AUTH_CHALLENGE,) and packet.session != self.session:
            self.warn("wrong session identifier", session=packet.session.hex(),
                      expected=self.session.hex())
        handler = self.handlers.get(packet.ptype)
        if handler is None:
            self.warn("unknown YMSG service", service=packet.ptype)
            return
        pairs, leftover = framing.split_ymsg_fields(packet.payload)
        if leftover:
            self.warn("YMSG payload with a broken last field", hex=leftover.hex())
        if self.member is None and packet.ptype not in (AUTH_CHALLENGE, AUTH_RESPONSE, DISCONNECT):
            self.warn("request before login", service=packet.ptype)
            return
        fields = {}
        for key, value in pairs:
            fields.setdefault(key.decode("latin-1"), value)
        handler(fields, pairs, packet)

    def _expect_status(self, packet, status):
        if packet.status & 0xFFFFFFFF != status:
            self.warn("unexpected status bytes", service=packet.ptype,
                      status="%08x" % (packet.status & 0xFFFFFFFF), expected="%08x" % status)

    def h_challenge_request(self, fields, pairs, packet):
        self._expect_status(packet, 0)
        login = _name(fields.get("1", b""))
        if login != login.lower():
            self.warn("login name not in lower case", login=login)
        account = self.service.world.accounts.get(login)
        if account is None:
            return self._login_failed(REASON_UNKNOWN_ACCOUNT, "unknown account %s" % login)
        self.account = account
        self.session = self.service.new_session_id()
        self.challenge = self.service.next_challenge()
        self.event("challenge", account=account.login, challenge=self.challenge.decode("latin-1"))
        self.send(AUTH_CHALLENGE, [("1", account.login), ("13", "0"), ("94", self.challenge)],
                  status=1)

    def h_response(self, fields, pairs, packet):
        if self.account is None or self.challenge is None:
            self.warn("challenge response without a challenge")
            return self._login_failed(REASON_UNKNOWN_ACCOUNT, "no challenge was sent")
        v10 = self.version == 10
        self._expect_status(packet, STATUS_V10_LOGIN if v10 else 0)
        if v10 and fields.get("135") is None:
            self.warn("version 10 response without key 135")
        if not v10 and "135" in fields:
            self.warn("version 9 response with key 135")
        user = fields.get("0", b"")
        if fields.get("1", b"") != user:
            self.warn("keys 0 and 1 of the response differ")
        name = _name(user)
        forced = self.service.settings.get("login_fail_code")
        if forced:
            return self._login_failed(int(forced), "forced by the control channel")
        if not name or len(name) > MAX_NAME or any(c in name for c in " ,:;\t"):
            return self._login_failed(REASON_ILLEGAL_NAME, "illegal name %r" % name)
        if not self.account.has_identity(name):
            return self._login_failed(REASON_UNKNOWN_ACCOUNT,
                                      "%s is not an identity of %s" % (name, self.account.login))
        if self.account.restricted:
            return self._login_failed(REASON_RESTRICTED, "account restricted")
        want6, want96 = auth.challenge_responses(user, self.challenge, self.account.password)
        if fields.get("6") != want6 or fields.get("96") != want96:
            return self._login_failed(REASON_RECONNECT, "wrong challenge response",
                                      expected6=want6.decode(), expected96=want96.decode())
        self._logged_in(name)

    def _login_failed(self, reason, why, **details):
        self.event("login-failed", reason=why, code=reason, **details)
        self.send(AUTH_RESPONSE, [("66", str(reason))], status=-1)
        self.close()

    def _logged_in(self, name):
        member = w.Member(name)
        member.account = self.account
        member.adapter = self
        self.member = member
        self.world.login(member)
        self.event("login", account=self.account.login)
        account = self.account
        buddies = "\n".join("%s:%s" % (g, ",".join(n)) for g, n in account.groups())
        self.send(ACCOUNT_INFO, [("87", buddies), ("88", ",".join(account.ignores)),
                                 ("89", ",".join(account.identities))], status=0)
        fields = [("0", account.login), ("1", name)]
        online = self.world.buddy_snapshot(account)
        if online:
            fields.append(("8", str(len(online))))
            for m in online:
                fields += self._presence_fields(m)
        self.send(CONNECT, fields, status=0)
        if account.mail:
            self.on_mail(account.mail)

    @staticmethod
    def _presence_fields(member):
        fields = [("7", member.name)]
        if member.away_code:
            fields.append(("10", str(CUSTOM_AWAY if member.away_code == 10 else member.away_code)))
            if member.away_code == 10:
                fields.append(("19", member.away_msg))
        else:
            fields.append(("10", "0"))
        fields += [("11", "0"), ("17", "0"), ("13", str(state_bits(member.presence)))]
        return fields

    def h_prepare(self, fields, pairs, packet):
        if _name(fields.get("1", b"")).lower() != self.member.key:
            self.warn("prepare chat for another name")
        self.send(PREPARE, [("1", self.member.name)], status=1)

    def h_join(self, fields, pairs, packet):
        room = _name(fields.get("104", b""))
        extra = fields.get("129")
        room_text = room + ("::" + _name(extra) if extra else "")
        self.join_room(room_text)

    def _join_failed(self, room_text, reason):
        code = reason if isinstance(reason, int) else FAILURE_CODES.get(reason, CODE_UNKNOWN_ROOM)
        self.event("join-failed", room=room_text, reason=str(reason), code=code)
        self.send(ENTER, [("114", str(code))], status=-1)

    def h_text(self, fields, pairs, packet):
        mode = fields.get("124", b"1")
        try:
            kind = int(mode)
        except ValueError:
            kind = w.TEXT
        if kind not in (w.TEXT, w.EMOTE, w.THOUGHT):
            self.warn("unknown text mode", mode=mode.decode("latin-1"))
            kind = w.TEXT
        place = self.member.place
        room = _name(fields.get("104", b""))
        if place is None:
            return self.warn("text while in no room")
        if room.lower() != place.name.lower():
            self.warn("text for a room the client is not in", room=room)
        self.world.say(self.member, fields.get("117", b""), kind)

    def h_away(self, fields, pairs, packet):
        try:
            code = int(fields.get("10", b"0"))
        except ValueError:
            code = 10
        if code == 10:
            self.warn("away code 10 sent as such (custom away travels as 99)")
        if code == CUSTOM_AWAY:
            code = 10
        self.world.set_away(self.member, code, fields.get("19", b""))

    def h_pm(self, fields, pairs, packet):
        self._expect_status(packet, STATUS_PM)
        recipient = _name(fields.get("5", b""))
        if not self.world.private_message(self.member, recipient, fields.get("14", b"")):
            self.event("pm-undeliverable", to=recipient)

    def h_notify(self, fields, pairs, packet):
        target = _name(fields.get("5", b""))
        if fields.get("49") == b"TYPING" and target:
            self.world.typing(self.member, target)

    def h_invite(self, fields, pairs, packet):
        who = _name(fields.get("118", b""))
        room = _name(fields.get("104", b""))
        place = self.member.place
        if place is not None and room and room.lower() != place.name.lower():
            place = self.world.directory.find_place(room) or place
        result = self.world.invite(self.member, who, fields.get("117", b""), place) \
            if who else "bad-request"
        if result is not None:
            self.event("invite-failed", to=who, reason=result)
            self.send(INVITE_FAILED, [("1", self.member.name)], status=-1)

    def h_goto(self, fields, pairs, packet):
        first = _name(fields.get("1", b""))
        target = _name(fields.get("109", b""))
        if first.lower() != self.member.key:
            # Bringing someone else here is not offered to clients.
            return self.send(GOTO, [("114", "-1")], status=-1)
        result = self.world.goto(self.member, target)
        if result is not None:
            self.event("goto-failed", to=target, reason=result)
            self.send(GOTO, [("114", str(FAILURE_CODES.get(result, CODE_OFFLINE)))], status=-1)

    def h_ping(self, fields, pairs, packet):
        if self.version == 10 and ("109" not in fields or "0" not in fields):
            self.warn("version 10 ping without keys 109 and 0")
        if self.version == 9 and "0" not in fields:
            self.warn("version 9 ping without key 0")

    def h_add_buddy(self, fields, pairs, packet):
        buddy, group = _name(fields.get("7", b"")), _name(fields.get("65", b""))
        if not buddy:
            return self.warn("add buddy without a name")
        self.account.add_buddy(buddy, group or "Friends")
        self.send(ADD_BUDDY, [("1", self.member.name), ("7", buddy), ("65", group)], status=1)
        self.world.buddy_added(self.member, buddy)

    def h_delete_buddy(self, fields, pairs, packet):
        buddy, group = _name(fields.get("7", b"")), _name(fields.get("65", b""))
        self.account.remove_buddy(buddy)
        self.send(DELETE_BUDDY, [("1", self.member.name), ("7", buddy), ("65", group)], status=1)

    def h_logout(self, fields, pairs, packet):
        name = self.member.name
        self.world.logout(self.member)
        self.send(LOGOUT, [("1", name)], status=1)
        self.event("logout")
        self.member = None

    def h_disconnect(self, fields, pairs, packet):
        if self.member is not None:
            self.world.logout(self.member)
            self.member = None
        self.close()

    # -- events -------------------------------------------------------------
    def on_entry(self, place):
        room = place.room
        members = place.member_list()
        fields = [("104", place.name), ("105", room.title), ("108", str(len(members))),
                  ("126", "328704"), ("128", str(room.category)), ("129", str(room.ident)),
                  ("61", self.service.webcam_token(self.member))]
        if room.voice:
            fields.append(("130", room.voice_auth()))
        for m in members:
            fields += [("109", m.name), ("113", str(caps(m)))]
        self.send(ENTER, fields, status=1)

    def on_arrival(self, place, member):
        self.send(ENTER, [("104", place.name), ("109", member.name), ("113", str(caps(member)))],
                  status=1)

    def on_moved(self, place):
        self.on_arrival(place, self.member)

    def on_departure(self, place, member):
        self.send(LEAVE, [("104", place.name), ("108", str(len(place.members))),
                          ("109", member.name)], status=1)

    def on_text(self, place, member, message, kind, extra):
        if member is self.member:
            return          # the client shows its own lines itself
        self.send(TEXT, [("104", place.name), ("109", member.name), ("117", message),
                         ("124", str(kind))], status=1)

    def on_away(self, member, code, message):
        fields = [("7", member.name), ("10", str(CUSTOM_AWAY if code == 10 else code))]
        if code == 10:
            fields.append(("19", message))
        fields += [("47", "1" if code else "0"), ("13", str(state_bits(member.presence)))]
        self.send(AWAY, fields, status=1)

    def on_pm(self, sender, recipient, message):
        self.send(PM, [("4", sender), ("5", recipient), ("14", message)], status=1)

    def on_typing(self, sender, recipient):
        self.send(NOTIFY, [("4", sender), ("5", recipient), ("13", "1"), ("14", " "),
                           ("49", "TYPING")], status=1)

    def on_invite(self, place, inviter, message):
        self.send(INVITE, [("104", place.name), ("117", message), ("118", self.member.name),
                           ("119", inviter), ("126", "0"), ("129", str(place.room.ident))],
                  status=1)

    def on_buddy_status(self, items):
        for member, state in items:
            if state == "on":
                self.send(CONNECT, self._presence_fields(member), status=1)
            else:
                self.send(DISCONNECT, [("7", member.name), ("10", "0"), ("13", "0")], status=1)

    def on_mail(self, count):
        self.send(MAIL, [("9", str(count))], status=1)

    def on_dice(self, member, message):
        pass        # not part of YMSG

    def on_rumor(self, place, member, raw):
        pass        # not part of YMSG

    def on_disconnect_notice(self):
        self.send(DISCONNECT, [], status=-1)

    def on_notice(self, kind, sender, text):
        """The messenger notices of another user (`sim notice`)."""
        me = self.member.name
        if kind == "games":
            self.send(GAME_LOGOUT, [("7", sender), ("10", "0"), ("13", "0")], status=1)
        elif kind == "conference":
            self.send(CONFERENCE_INVITE, [("1", me), ("50", sender), ("57", "conf-" + sender),
                                          ("58", text or "Join my conference")], status=1)
        elif kind == "closed":
            self.send(CONFERENCE_CLOSED, [("1", sender), ("57", "conf-" + sender)], status=1)
        elif kind == "voice":
            self.send(VOICE_INVITE, [("4", sender), ("5", me), ("57", "voice-" + sender)], status=1)
        elif kind == "buddyadd":
            fields = [("1", me), ("3", sender)] + ([("14", text)] if text else []) + [("15", "0")]
            self.send(BUDDY_MESSAGE, fields, status=3)
        elif kind == "system":
            self.send(SYSTEM_MESSAGE, [("4", sender), ("5", me), ("14", text or "System notice")],
                      status=1)
