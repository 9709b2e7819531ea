"""The shared state of the chat service and the operations on it.

Everyone online is a Member: a simulated user, or a client connected over
YCHT or YMSG. A client member has an adapter (its connection) that turns the
world's events into packets of its protocol; a simulated member has none and
its reactions live in simulation.py. Texts are byte strings; names are str.
"""

import random

from . import defaults
from .accounts import Accounts, Sessions
from .rooms import Directory

# Presence bits of the buddy list: games, chat, pager.
GAMES, CHAT, PAGER = 1, 2, 4

TEXT, EMOTE, THOUGHT = 1, 2, 3

# Join and goto failures, named independently of the protocol.
FULL, PRIVATE, UNKNOWN_ROOM, OFFLINE, ALREADY_THERE = (
    "full", "private", "unknown-room", "offline", "already-there")


class Member(object):
    def __init__(self, name, sim=False, webcam=False):
        self.name = name
        self.sim = sim
        self.webcam = webcam
        self.place = None
        self.away_code = 0
        self.away_msg = b""
        self.presence = CHAT | PAGER
        self.adapter = None
        self.account = None
        self.style = "plain"
        self.language = "en"

    @property
    def key(self):
        return self.name.lower()

    def deliver(self, event, *args):
        if self.adapter is not None:
            getattr(self.adapter, "on_" + event)(*args)

    def __repr__(self):
        return "<Member %s>" % self.name


class World(object):
    def __init__(self, recorder, rng=None):
        self.recorder = recorder
        self.rng = rng or random.Random()
        self.directory = Directory()
        self.accounts = Accounts()
        self.sessions = Sessions(self.rng)
        self.members = {}
        self.simulation = None

    # -- who is online ---------------------------------------------------
    def online(self, name):
        return self.members.get((name or "").lower())

    def clients(self):
        return [m for m in self.members.values() if not m.sim]

    def watchers_of(self, name):
        """Client members whose account lists `name` as a buddy."""
        return [m for m in self.clients()
                if m.account is not None and m.account.buddy_group(name) is not None
                and m.key != name.lower()]

    def buddy_snapshot(self, account):
        """(member) for each buddy of the account who is online."""
        found = []
        for name, _group in account.buddies:
            member = self.online(name)
            if member is not None:
                found.append(member)
        return found

    def login(self, member):
        """Puts a member online; an earlier session of the same name is closed."""
        old = self.online(member.name)
        if old is not None and old is not member:
            if old.adapter is not None:
                old.adapter.kick("logged in elsewhere")
            self.logout(old)
        self.members[member.key] = member
        for watcher in self.watchers_of(member.name):
            watcher.deliver("buddy_status", [(member, "on")])

    def logout(self, member):
        if self.members.get(member.key) is not member:
            return
        self.leave(member)
        del self.members[member.key]
        for watcher in self.watchers_of(member.name):
            watcher.deliver("buddy_status", [(member, "off")])

    # -- rooms ------------------------------------------------------------
    def join(self, member, room_text):
        """Moves a member into the place the text names; None or a failure."""
        place = self.directory.resolve(room_text)
        if place is None:
            return UNKNOWN_ROOM
        if member.place is place:
            # A repeated join (for instance after a webcam change) refreshes
            # the member's own view and shows the others the new state.
            member.deliver("entry", place)
            for other in place.member_list():
                if other is not member:
                    other.deliver("arrival", place, member)
            return None
        if not place.may_enter(member.name):
            return PRIVATE
        if place.is_full():
            return FULL
        self._enter(member, place)
        member.deliver("entry", place)
        return None

    def _enter(self, member, place):
        self.leave(member)
        place.members[member.key] = member
        member.place = place
        member.away_code, member.away_msg = 0, b""
        for other in place.member_list():
            if other is not member:
                other.deliver("arrival", place, member)
        if self.simulation is not None:
            self.simulation.on_arrival(place, member)

    def move(self, member, place):
        """Moves a member against its will (the member sees itself arrive)."""
        self._enter(member, place)
        member.deliver("moved", place)

    def leave(self, member, tell_self=False):
        """Takes a member out of its place; `tell_self` also tells the member."""
        place = member.place
        if place is None:
            return
        place.members.pop(member.key, None)
        member.place = None
        for other in place.member_list():
            other.deliver("departure", place, member)
        if tell_self:
            member.deliver("departure", place, member)

    def alternative_for(self, place):
        """A place to suggest when `place` is full."""
        room = place.room
        if not room.is_user_room:
            for n in range(1, 10):
                candidate = room.lobby(n, create=True)
                if candidate is not None and not candidate.is_full():
                    return candidate.name
        return defaults.DEFAULT_ROOM

    # -- talk ---------------------------------------------------------------
    def say(self, member, text, kind=TEXT, extra=None):
        place = member.place
        if place is None:
            return False
        for other in place.member_list():
            other.deliver("text", place, member, text, kind, extra)
        if self.simulation is not None:
            self.simulation.on_text(place, member, text, kind)
        return True

    def set_away(self, member, code, message=b""):
        """Announces an away state; "back" from someone who is not away is
        not announced (clients send it before every line they send)."""
        if code == 0 and member.away_code == 0:
            return False
        member.away_code = code
        member.away_msg = message
        audience = {}
        if member.place is not None:
            for other in member.place.member_list():
                audience[other.key] = other
        for watcher in self.watchers_of(member.name):
            audience.setdefault(watcher.key, watcher)
        for other in audience.values():
            other.deliver("away", member, code, message)
        return True

    def private_message(self, sender, to_name, text):
        target = self.online(to_name)
        if target is None:
            return False
        target.deliver("pm", sender.name, target.name, text)
        if target.sim and self.simulation is not None:
            self.simulation.on_pm(target, sender, text)
        return True

    NOTICES = ("games", "conference", "closed", "voice", "buddyadd", "system")

    def notice(self, sender, to_name, kind, text=""):
        """A messenger notice of `sender` to a client: True when delivered."""
        target = self.online(to_name)
        if target is None or kind not in self.NOTICES:
            return False
        target.deliver("notice", kind, sender.name, text)
        return True

    def typing(self, sender, to_name):
        target = self.online(to_name)
        if target is not None:
            target.deliver("typing", sender.name, target.name)

    def invite(self, sender, to_name, message=b"", place=None):
        """Invites a user into the sender's place: None or a failure."""
        place = place or sender.place
        if place is None:
            return "unsuitable"
        target = self.online(to_name)
        if target is None:
            return OFFLINE
        place.invited.add(target.key)
        target.deliver("invite", place, sender.name, message)
        if target.sim and self.simulation is not None:
            self.simulation.on_invite(target, sender, place)
        return None

    def goto(self, member, target_name):
        target = self.online(target_name)
        if target is None or target.place is None:
            return OFFLINE
        if target.place is member.place:
            return ALREADY_THERE
        if not target.place.may_enter(member.name):
            return PRIVATE
        if target.place.is_full():
            return FULL
        return self.join(member, target.place.name)

    def dice(self, member, argument):
        place = member.place
        if place is None:
            return False
        try:
            count = max(1, min(10, int(argument.strip() or "1")))
        except ValueError:
            count = 1
        rolls = [self.rng.randint(1, 6) for _ in range(count)]
        text = ("rolled %d dice: %s" % (count, " ".join(str(r) for r in rolls))).encode()
        for other in place.member_list():
            other.deliver("dice", member, text)
        return True

    def rumor(self, member, raw):
        place = member.place
        if place is None:
            return False
        for other in place.member_list():
            if other is not member:
                other.deliver("rumor", place, member, raw)
        return True

    def buddy_added(self, member, buddy_name):
        """Tells a client about a new buddy's presence when it is online."""
        buddy = self.online(buddy_name)
        if buddy is not None:
            member.deliver("buddy_status", [(buddy, "on")])
