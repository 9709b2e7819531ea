"""The service's built-in world: categories, rooms, simulated users, accounts."""

# (identifier, depth, name, adult)
CATEGORIES = [
    (1600000002, 1, "Computers & Internet", False),
    (1600000003, 2, "Programming Languages", False),
    (1600000004, 2, "Operating Systems", False),
    (1600000010, 1, "Friends", False),
    (1600000020, 1, "Music", False),
    (1600000030, 1, "Regional", False),
    (1600000031, 2, "Europe", False),
    (1600000032, 3, "Germany", False),
    (1600000040, 1, "Recreation & Sports", False),
    (1600000050, 1, "Romance", True),
]

VOICE_CATEGORY = 20377088
FEATURED_CATEGORY = -1

# Public rooms: (name, category, room identifier, lobbies, capacity, title, voice)
PUBLIC_ROOMS = [
    ("Chat Central", 1600000010, 1600326591, 3, 50, "Welcome to Chat Central - say hi!", True),
    ("20 Somethings", 1600000010, 1600326597, 1, 40, "Twenty-something chat", False),
    ("Linux, FreeBSD, Solaris", 1600000004, 1600326592, 2, 40, "Free operating systems", False),
    ("C++ Programming", 1600000003, 1600326593, 1, 40, "Templates, pointers and coffee", False),
    ("Python", 1600000003, 1600326594, 1, 40, "Batteries included", False),
    ("Rock & Roll", 1600000020, 1600326595, 2, 40, "Turn it up to eleven", True),
    ("Berlin", 1600000032, 1600326596, 1, 40, "Willkommen in Berlin", False),
    ("Packed Room", 1600000040, 1600326598, 1, 3, "There is never a free seat here", False),
    ("Hearts & Flowers", 1600000050, 1600326599, 1, 40, "Romance", False),
]
MAX_LOBBIES = 9

# User rooms: (name, category, room identifier, owner, topic, private)
USER_ROOMS = [
    ("nightowl's Room", 1600000010, 1700000001, "nightowl", "Night owls welcome", False),
    ("Secret Den", 1600000010, 1700000002, "lizzy_lou", "Invitation only", True),
]

DEFAULT_ROOM = "Chat Central:1"

# Simulated users: name, starting room, style, profile language, webcam.
# The style names the kind of client the user appears to run (the markup it
# sends); simulation.py turns a plain phrase into that markup.
SIM_USERS = [
    ("sunny_dee", "Chat Central:1", "escapes", "en", False),
    ("captain_nemo2001", "Chat Central:1", "fonts", "en", False),
    ("rosebud_77", "Chat Central:1", "hexcolour", "en", False),
    ("techno_tom", "Chat Central:1", "links", "en", False),
    ("webcam_wendy", "Chat Central:1", "plain", "en", True),
    ("spam_o_matic", "Chat Central:1", "advert", "en", False),
    ("lizzy_lou", "Chat Central:2", "fade", "en", False),
    ("nightowl", "nightowl's Room", "plain", "en", False),
    ("klaus_de", "Berlin:1", "german", "de", False),
    ("penguin_pete", "Linux, FreeBSD, Solaris:1", "escapes", "en", True),
    ("bytebard", "C++ Programming:1", "corvelle", "en", False),
    ("crowd_anna", "Packed Room:1", "plain", "en", False),
    ("crowd_ben", "Packed Room:1", "plain", "en", False),
    ("crowd_cleo", "Packed Room:1", "plain", "en", False),
]

# Users that stay put and silent (they keep the packed room full).
STATIC_USERS = ("crowd_anna", "crowd_ben", "crowd_cleo")

DEFAULT_ACCOUNTS = [("demo", "demo")]

# Buddies every account gets: (group, [names]).
DEFAULT_BUDDIES = [
    ("Friends", ["sunny_dee", "klaus_de"]),
    ("Chat Pals", ["nightowl", "bytebard"]),
]
DEFAULT_IGNORES = ["spam_o_matic"]

PHRASES = [
    "hi everybody :)",
    "how is everyone doing tonight?",
    "lol that is the funniest thing i heard all week :))",
    "anyone here from {city}?",
    "brb, getting coffee",
    "did you see the game yesterday? :D",
    "wb {other}!",
    "{other}: totally agree with you ;)",
    "what a day... :(",
    "this room is so quiet :|",
    "has anyone tried the new version yet? :P",
    "good night all, see you tomorrow",
    "who wants to play some trivia? :O",
    "my cat just walked across the keyboard :))",
    "{other} you are so right B-)",
]
EMOTES = [
    "waves to everyone",
    "dances around the room",
    "hands {other} a cup of tea",
    "laughs out loud",
    "yawns",
]
THOUGHTS = [
    "I wonder what's for dinner",
    "should I go to bed?",
    "this is fun",
]
GERMAN_PHRASES = [
    "Hallo zusammen! Grüße aus Berlin :)",
    "Wie geht's euch heute?",
    "Schönes Wetter draußen, oder? ;)",
    "Ich muss gleich los, tschüß!",
]
ADVERTS = [
    "GET RICH QUICK!!! visit www.example.com/money NOW!!!",
    "FREE PRIZES at http://www.example.com/prizes :))",
]
LINKS = [
    "check this out: http://www.example.com/news",
    "nice page: www.example.org/chat",
    "<url=http://www.example.net/pics>my pictures</url>",
]
CITIES = ["Boston", "London", "Sydney", "Toronto", "Berlin"]

AWAY_MESSAGES = ["watching TV", "on the phone with mom", "making dinner"]

PM_REPLY = "Hi {sender}! You said: {text}"
PM_OPENERS = ["hey there, are you new here? :)", "hi! where are you from?"]
