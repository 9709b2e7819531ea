"""Simulated users: they talk, emote, think, go away, come and go, and answer.

Every `pace` seconds one simulated event happens (none while the room is
quiet). Answers to a client's private message or invitation come regardless
of the pace, after `reply_delay` seconds, so tests can rely on them.
"""

import asyncio
import re

from . import defaults, world as w

ESC = "\x1b"
_MARKUP = re.compile(r"\x1b\[[^m]{0,40}m|<[^>]{0,80}>")


def plain(data):
    """Text without escapes and tags (for quoting a message back)."""
    return _MARKUP.sub("", data.decode("utf-8", "replace"))


def styled(style, phrase, rng):
    """The phrase in the markup of the kind of client the user runs."""
    if style == "escapes":
        colour = rng.choice("012345678")
        if rng.random() < 0.3:
            return "%s[3%sm%s[1m%s%s[x1m" % (ESC, colour, ESC, phrase, ESC)
        return "%s[3%sm%s" % (ESC, colour, phrase)
    if style == "fonts":
        return '<font face="Comic Sans MS" size="14">%s' % phrase
    if style == "hexcolour":
        return "%s[#%02x80ffm%s" % (ESC, rng.randrange(0, 100), phrase)
    if style == "links":
        return "%s%s[0m" % (rng.choice(defaults.LINKS), ESC)
    if style == "fade":
        if rng.random() < 0.5:
            return "<fade #ff0000,#0000ff>%s</fade>" % phrase
        return "<alt #ff00ff,#00c000>%s</alt>" % phrase
    if style == "german":
        return "<b>%s</b>" % rng.choice(defaults.GERMAN_PHRASES)
    if style == "advert":
        return "<red><b>%s</b></red>" % rng.choice(defaults.ADVERTS)
    if style == "corvelle":
        return "%s<font CRVL ~w1~>" % phrase
    return phrase


def thought(text):
    return ". o O ( %s[*m%s%s[%%m )" % (ESC, text, ESC)


class Simulation(object):
    def __init__(self, world, recorder, rng, pace=3.0, quiet=False, reply_delay=0.3):
        self.world = world
        self.recorder = recorder
        self.rng = rng
        self.pace = pace
        self.quiet = quiet
        self.reply_delay = reply_delay
        self.away_since = {}
        self.returning = []          # (member, place name, steps left)
        self._wake = asyncio.Event()
        self._task = None
        world.simulation = self
        for name, room, style, language, webcam in defaults.SIM_USERS:
            self.add_user(name, room, style, language, webcam)

    # -- population ---------------------------------------------------------
    def add_user(self, name, room=None, style="plain", language="en", webcam=False):
        member = w.Member(name, sim=True, webcam=webcam)
        member.style = style
        member.language = language
        self.world.login(member)
        if room:
            place = self.world.directory.resolve(room)
            if place is not None and not place.is_full():
                self.world._enter(member, place)
        return member

    def sims(self, acting=True):
        found = [m for m in self.world.members.values() if m.sim]
        if acting:
            found = [m for m in found if m.name not in defaults.STATIC_USERS]
        return found

    # -- the clock ----------------------------------------------------------
    def start(self):
        self._task = asyncio.ensure_future(self._run())

    def stop(self):
        if self._task:
            self._task.cancel()

    def set_pace(self, seconds):
        self.pace = max(0.0, float(seconds))
        self._wake.set()

    def set_quiet(self, quiet):
        self.quiet = bool(quiet)
        self._wake.set()

    async def _run(self):
        while True:
            self._wake.clear()
            if self.quiet or self.pace <= 0:
                await self._wake.wait()
                continue
            try:
                await asyncio.wait_for(self._wake.wait(), self.pace)
                continue        # the pace changed: start the interval anew
            except asyncio.TimeoutError:
                pass
            try:
                self.step()
            except Exception as exc:     # a simulation fault must not stop the service
                self.recorder.event("simulation-error", error=repr(exc))

    def later(self, delay, action, *args):
        asyncio.get_event_loop().call_later(delay, self._guarded, action, args)

    def _guarded(self, action, args):
        try:
            action(*args)
        except Exception as exc:
            self.recorder.event("simulation-error", error=repr(exc))

    # -- one random event ---------------------------------------------------
    def step(self):
        self._advance_returns()
        candidates = [m for m in self.sims() if m.place is not None]
        if not candidates:
            return None
        # Most events happen where a client can see them.
        watched = [m for m in candidates if any(not o.sim for o in m.place.member_list())]
        if watched and self.rng.random() < 0.8:
            candidates = watched
        member = self.rng.choice(candidates)
        if member.style == "advert":
            return self.say(member, styled("advert", "", self.rng))
        roll = self.rng.random()
        if member.away_code:
            if roll < 0.5:
                return self.set_away(member, 0)
            return None
        if roll < 0.55:
            return self.say(member, styled(member.style, self._phrase(member), self.rng))
        if roll < 0.67:
            return self.say(member, self._fill(self.rng.choice(defaults.EMOTES), member), w.EMOTE)
        if roll < 0.74:
            return self.say(member, thought(self.rng.choice(defaults.THOUGHTS)), w.THOUGHT)
        if roll < 0.84:
            code = self.rng.choice([1, 2, 4, 6, 8, 9, 10, 11])
            message = self.rng.choice(defaults.AWAY_MESSAGES) if code == 10 else ""
            return self.set_away(member, code, message)
        if roll < 0.92:
            return self.leave_for_a_while(member)
        return self.pm_someone(member)

    def _phrase(self, member):
        return self._fill(self.rng.choice(defaults.PHRASES), member)

    def _fill(self, phrase, member):
        others = [m.name for m in member.place.member_list() if m is not member] \
            if member.place else []
        return phrase.format(other=self.rng.choice(others) if others else "everyone",
                             city=self.rng.choice(defaults.CITIES))

    def _advance_returns(self):
        still = []
        for member, place_name, steps in self.returning:
            if steps <= 1:
                if self.world.online(member.name) is member and member.place is None:
                    self.world.join(member, place_name)
            else:
                still.append((member, place_name, steps - 1))
        self.returning = still

    # -- actions (also used by the control channel) ------------------------
    def say(self, member, text, kind=w.TEXT):
        data = text.encode("utf-8") if isinstance(text, str) else text
        self.world.say(member, data, kind)
        return ("say", member.name, kind)

    def enter_and_say(self, name, room, text, kind=w.TEXT):
        """A simulated user (a plain new one when `name` is not online)
        enters `room` and says `text` in the same moment, as a spammer
        does; None, or why it could not."""
        member = self.world.online(name)
        if member is None:
            member = self.add_user(name)
        elif not member.sim:
            return "%s is a client" % name
        result = self.world.join(member, room)
        if result is not None:
            return result
        self.say(member, text, kind)
        return None

    def flood(self, member, count, text):
        """COUNT room lines "TEXT N/COUNT" from MEMBER at once; returns the
        last line's text, the one to wait for."""
        line = b""
        for number in range(1, count + 1):
            line = b"%s %d/%d" % (text, number, count)
            self.world.say(member, line)
        return line.decode("utf-8", "replace")

    def set_away(self, member, code, message=""):
        data = message.encode("utf-8") if isinstance(message, str) else message
        self.world.set_away(member, code, data)
        return ("away", member.name, code)

    def leave_for_a_while(self, member):
        place = member.place
        self.world.leave(member)
        self.returning.append((member, place.name, self.rng.randint(2, 4)))
        return ("leave", member.name, place.name)

    def pm_someone(self, member):
        targets = [m for m in member.place.member_list() if not m.sim] if member.place else []
        if not targets:
            return self.say(member, styled(member.style, self._phrase(member), self.rng))
        target = self.rng.choice(targets)
        self.world.private_message(member, target.name,
                                   self.rng.choice(defaults.PM_OPENERS).encode())
        return ("pm", member.name, target.name)

    # -- reactions to clients ------------------------------------------------
    def on_pm(self, sim, sender, text):
        if sender.sim:
            return
        reply = defaults.PM_REPLY.format(sender=sender.name, text=plain(text)[:200])
        self.world.typing(sim, sender.name)
        self.later(self.reply_delay, self._reply_pm, sim, sender.name, reply)

    def _reply_pm(self, sim, to_name, reply):
        if self.world.online(sim.name) is sim:
            self.world.private_message(sim, to_name, reply.encode("utf-8"))

    def on_invite(self, sim, inviter, place):
        if inviter.sim or sim.name in defaults.STATIC_USERS:
            return
        self.later(self.reply_delay, self._accept_invite, sim, inviter.name, place)

    def _accept_invite(self, sim, inviter_name, place):
        if self.world.online(sim.name) is not sim or sim.place is place:
            return
        if self.world.join(sim, place.name) is None:
            self.say(sim, "thanks for the invitation, %s!" % inviter_name)

    def on_arrival(self, place, member):
        if member.sim or self.quiet or self.pace <= 0:
            return
        greeters = [m for m in place.member_list() if m.sim and m.name not in defaults.STATIC_USERS
                    and m.style != "advert"]
        if greeters:
            greeter = self.rng.choice(greeters)
            self.later(self.reply_delay, self._greet, greeter, member, place)

    def _greet(self, greeter, member, place):
        if greeter.place is place and member.place is place:
            self.say(greeter, styled(greeter.style, "hi %s, welcome! :)" % member.name, self.rng))

    def on_text(self, place, member, text, kind):
        if member.sim or self.quiet or self.pace <= 0:
            return
        lowered = text.lower()
        for sim in place.member_list():
            if sim.sim and sim.name.encode() in lowered and sim.name not in defaults.STATIC_USERS:
                self.later(self.reply_delay, self._answer_mention, sim, member, place)
                break

    def _answer_mention(self, sim, member, place):
        if sim.place is place:
            self.say(sim, "%s: you called? :)" % member.name)
