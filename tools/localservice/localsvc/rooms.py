"""Room directory: categories, rooms and the places a user can be in.

A public room has numbered lobbies; each lobby is a place named
"Room:N". A user room is one place named by the room alone. A place keeps its
members in arrival order.
"""

import collections

from . import defaults


class Category(object):
    def __init__(self, ident, depth, name, adult=False):
        self.ident = ident
        self.depth = depth
        self.name = name
        self.adult = adult


class Place(object):
    def __init__(self, room, lobby):
        self.room = room
        self.lobby = lobby
        self.members = collections.OrderedDict()   # lower-case name -> Member
        self.invited = set()

    @property
    def name(self):
        return self.room.name if self.lobby is None else "%s:%d" % (self.room.name, self.lobby)

    @property
    def capacity(self):
        return self.room.capacity

    def is_full(self):
        return len(self.members) >= self.capacity

    def may_enter(self, name):
        return not self.room.private or name.lower() in self.invited \
            or name.lower() == (self.room.owner or "").lower()

    def member_list(self):
        return list(self.members.values())

    def voice_count(self):
        return 0


class Room(object):
    def __init__(self, name, category, ident, title, capacity, lobbies=None,
                 voice=False, owner=None, private=False, secret=False):
        self.name = name
        self.category = category
        self.ident = ident
        self.title = title
        self.capacity = capacity
        self.voice = voice
        self.owner = owner
        self.private = private
        self.secret = secret
        self.is_user_room = lobbies is None
        self.places = collections.OrderedDict()
        if lobbies is None:
            self.places[None] = Place(self, None)
        else:
            for n in range(1, lobbies + 1):
                self.places[n] = Place(self, n)

    def lobby(self, number, create=False):
        place = self.places.get(number)
        if place is None and create and not self.is_user_room and 1 <= number <= defaults.MAX_LOBBIES:
            place = Place(self, number)
            self.places[number] = place
        return place

    def first_free_lobby(self):
        for place in self.places.values():
            if not place.is_full():
                return place
        return next(iter(self.places.values()))

    def properties(self, webcam_auth):
        """The YCHT room property string."""
        text = ".rmcat=%d&.rmspace=%d" % (self.category, self.ident)
        if self.voice:
            text += "&.vc=1&.vcauth=%s" % self.voice_auth()
        return text

    def voice_auth(self):
        return "va%08x" % (self.ident & 0xFFFFFFFF) if self.voice else ""


class Directory(object):
    def __init__(self):
        self.categories = [Category(*c) for c in defaults.CATEGORIES]
        self.rooms = collections.OrderedDict()        # lower-case name -> Room
        for name, cat, ident, lobbies, cap, title, voice in defaults.PUBLIC_ROOMS:
            self.add(Room(name, cat, ident, title, cap, lobbies=lobbies, voice=voice))
        for name, cat, ident, owner, topic, private in defaults.USER_ROOMS:
            self.add(Room(name, cat, ident, topic, 40, owner=owner, private=private))
        self.next_user_room_id = 1700000100

    def add(self, room):
        self.rooms[room.name.lower()] = room
        return room

    def category(self, ident):
        for cat in self.categories:
            if cat.ident == ident:
                return cat
        return None

    def create_user_room(self, name, category, topic, owner, private, secret, capacity):
        room = Room(name, category, self.next_user_room_id, topic, capacity,
                    owner=owner, private=private, secret=secret)
        self.next_user_room_id += 1
        return self.add(room)

    def resolve(self, room_text):
        """The place a join text names, or None.

        The text may carry a "::" suffix (the room identifier the directory
        gave) which does not take part in the lookup. "Name:N" is lobby N of a
        public room (lobbies up to the maximum are opened on demand); a public
        room named without a lobby gives its first lobby with a free seat.
        """
        name = room_text.split("::", 1)[0].strip()
        if not name:
            return None
        room = self.rooms.get(name.lower())
        if room is not None:
            return room.first_free_lobby()
        base, sep, number = name.rpartition(":")
        if sep and number.isdigit():
            room = self.rooms.get(base.lower())
            if room is not None and not room.is_user_room:
                return room.lobby(int(number), create=True)
        return None

    def all_places(self):
        for room in self.rooms.values():
            for place in room.places.values():
                yield place

    def find_place(self, name):
        for place in self.all_places():
            if place.name.lower() == name.lower():
                return place
        return None
