"""Page bodies of the web side: room directory, profiles, update site, lists.

Each function returns (content type, body bytes). Links to other pages of the
service use the host (and port) the request came in on.
"""

import hashlib
import html
import time
import urllib.parse

from . import defaults

TEXT = "text/plain"
HTML = "text/html"


# -- room directory -----------------------------------------------------------

def category_feed(directory, adult):
    lines = []
    for cat in directory.categories:
        if cat.adult and not adult:
            continue
        lines.append("%d\t%d\t%s" % (cat.ident, cat.depth, cat.name))
    return TEXT, ("\n".join(lines) + "\n").encode("latin-1")


def _lobby_list(room):
    parts = []
    for number, place in room.places.items():
        parts.append("%d:%d:%d" % (number or 1, len(place.members), place.voice_count()))
    return ",".join(parts)


def _users(room):
    return sum(len(p.members) for p in room.places.values())


def rooms_in_category(directory, ident):
    rooms = [r for r in directory.rooms.values() if not r.secret]
    if ident == defaults.FEATURED_CATEGORY:
        public = [r for r in rooms if not r.is_user_room]
        return sorted(public, key=lambda r: -_users(r))[:3]
    if ident == defaults.VOICE_CATEGORY:
        return [r for r in rooms if r.voice]
    return [r for r in rooms if r.category == ident]


def room_feed(directory, ident):
    """Public rooms as "id TAB name TAB users TAB lobbies", user rooms as
    "id TAB name TAB (empty) TAB topic TAB lobbies"."""
    rooms = rooms_in_category(directory, ident)
    lines = ["PUBLIC_ROOMS"]
    for room in rooms:
        if not room.is_user_room:
            lines.append("%d\t%s\t%d\t%s" % (room.ident, room.name, _users(room), _lobby_list(room)))
    lines.append("PRIVATE_ROOMS")
    for room in rooms:
        if room.is_user_room:
            lines.append("%d\t%s\t\t%s\t%s" % (room.ident, room.name,
                                               room.title.replace("\t", " "), _lobby_list(room)))
    return TEXT, ("\n".join(lines) + "\n").encode("latin-1")


def all_rooms_page(directory):
    out = ["<html><head><title>All Yahoo! Chat Rooms</title></head><body>"]
    for cat in directory.categories:
        if cat.adult:
            continue
        rooms = [r for r in directory.rooms.values() if r.category == cat.ident and not r.secret]
        if not rooms:
            continue
        out.append("<b><big>%s</b></big><br>" % html.escape(cat.name))
        for room in rooms:
            target = urllib.parse.quote_plus(room.name) + "::%d" % room.ident
            out.append('<a href="/?room=%s">%s</a><br>' % (target, html.escape(room.name, False)))
    out.append("</body></html>")
    return HTML, "\n".join(out).encode("latin-1")


# -- profiles -------------------------------------------------------------------

_EN_LABELS = [
    ("Yahoo! ID:", "id"), ("Last Updated:", "updated"), ("RealName:", "real"),
    ("NickName:", "nick"), ("Location:", "location"), ("Age:", "age"),
    ("Gender:", "gender"), ("Marital Status:", "marital"), ("Occupation:", "occupation"),
]
_EN_MORE = [("Hobbies:", "hobbies"), ("Latest News:", "news"), ("Favorite Quote", "quote")]
_DE_LABELS = [
    ("Yahoo! ID:", "id"), ("Letzter Update:", "updated"), ("Realer Name:", "real"),
    ("NickName:", "nick"), ("Ort:", "location"), ("Alter:", "age"),
    ("Geschlecht:", "gender"), ("Familienstand:", "marital"), ("Beruf:", "occupation"),
]
_DE_MORE = [("Hobbys:", "hobbies"), ("Neuste Nachrichten:", "news"),
            ("Mein Lieblingsspruch", "quote")]


def profile_facts(name, language):
    """The values shown on a user's profile, made up from the name."""
    digest = int(hashlib.md5(name.encode("latin-1")).hexdigest(), 16)
    first = name.split("_")[0].capitalize()
    if language == "de":
        return {
            "id": name, "updated": "5. Januar 2002", "real": "%s M\xfcller" % first,
            "nick": first, "location": "Berlin, Deutschland", "age": str(20 + digest % 30),
            "gender": "m\xe4nnlich", "marital": "ledig", "occupation": "Informatiker",
            "hobbies": "Fu\xdfball, Chatten", "news": "Neue Wohnung!",
            "quote": "\"Wer wagt, gewinnt\"", "email": "%s@example.de" % name,
        }
    return {
        "id": name, "updated": "January 5, 2002", "real": "%s Example" % first,
        "nick": first, "location": ["Boston, MA", "London, UK", "Sydney"][digest % 3],
        "age": str(20 + digest % 30), "gender": ["Female", "Male"][digest % 2],
        "marital": "Single", "occupation": ["Baker", "Student", "Engineer"][digest % 3],
        "hobbies": "Chatting & music", "news": "Got a new webcam!",
        "quote": "\"Carpe diem\"", "email": "%s@example.com" % name,
    }


def _row(label, value):
    return "<tr><td><b>%s</b></td><td>%s</td></tr>" % (label, html.escape(value, False))


def _link_row(label, url):
    url = html.escape(url, True)
    return '<tr><td><b>%s</b></td><td><a href="%s">%s</a></td></tr>' % (label, url, url)


def profile_page(name, language, base):
    facts = profile_facts(name, language)
    german = language == "de"
    labels, more = (_DE_LABELS, _DE_MORE) if german else (_EN_LABELS, _EN_MORE)
    title = "Yahoo! Profil von %s" % name if german else "%s's Yahoo! Profile" % name
    out = ['<html><head><title>%s</title></head>' % html.escape(title, False),
           '<body bgcolor="#ffffff" link="#0000cc">',
           '<table width="100%%"><tr><td><font face="Arial" size="+2"><b>%s</b></font></td></tr>'
           '</table><hr size="1" noshade>' % html.escape(title, False),
           '<table border="0" cellpadding="2" cellspacing="0">']
    for label, key in labels:
        out.append(_row(label, facts[key]))
    out.append('<tr><td colspan="2"><a href="%s/photos/%s.gif"></a></td></tr>' % (base, name))
    for label, key in more:
        out.append(_row(label, facts[key]))
    email = html.escape(facts["email"], True)
    out.append('<tr><td><b>%s</b></td><td><a href="mailto:%s">%s</a></td></tr>'
               % ("Meine E-Mail" if german else "My Email", email, email))
    out.append(_link_row("Homepage:" if german else "Home Page:",
                         "%s/homepages/%s/" % (base, name)))
    for n in (1, 2, 3):
        out.append(_link_row(("Cooler Link %d:" if german else "Cool Link %d:") % n,
                             "http://www.example.com/link%d" % n))
    out.append("</table><p>")
    if not german:
        out.append('<b>My Voice</b> <a href="%s/voice/%s.wav">Play Message</a><br>' % (base, name))
    calendar = "Meine Yahoo! Mappe anzeigen" if german else "View my public calendar"
    out.append('<a href="%s/calendar/%s">%s</a>' % (base, name, calendar))
    out.append("&nbsp;&#169;&nbsp;2002</body></html>")
    return HTML + "; charset=ISO-8859-1", "\n".join(out).encode("latin-1", "replace")


def no_profile_page(name):
    body = ("<html><head><title>Yahoo! Member Directory</title></head><body>"
            "<p>Sorry, the profile of <b>%s</b> is not available.</p></body></html>"
            % html.escape(name))
    return HTML, body.encode("latin-1", "replace")


# Smallest valid GIF: one transparent pixel.
PHOTO_GIF = bytes.fromhex("47494638396101000100800000000000ffffff21f90401000000002c"
                          "00000000010001000002024401003b")


# -- update site ----------------------------------------------------------------

UPDATE_ITEMS = ["CrvTTF", "Lumeni", "Beamor", "Sonari", "Corvelle"]
UPDATE_FILES = {"Corvelle": "Corvelle.exe", "Lumeni": "Lumeni.exe", "Beamor": "Beamor.exe",
                "Sonari": "Sonari.exe", "CrvTTF": "CORVELLE.TTF"}
UPDATE_PATH = "/corvelle/"


def default_update_items():
    return {
        "CrvTTF": {"ver": "1.23", "rel": "123", "url": "."},
        "Lumeni": {"ver": "1.0.4", "rel": "104", "url": None},
        "Beamor": {"ver": "1.0.4", "rel": "104", "url": None},
        "Sonari": {"ver": "2.1", "rel": "21", "url": None},
        "Corvelle": {"ver": "2.26", "rel": "226", "url": None},
    }


def version_page(items, host, news, channel="7"):
    """The version-info file. An item whose url is None points at this site."""
    lines = ["<html><head><title>Corvelle versions</title></head><body><pre>"]
    for name in UPDATE_ITEMS:
        item = items.get(name)
        if item is None:
            continue
        url = item["url"] if item["url"] is not None else host + UPDATE_PATH
        lines.append("%sversion: ver=%s;rel=%s;url=%s" % (name, item["ver"], item["rel"], url))
        if name == "Sonari" and channel:
            lines.append("SonariChannel: %s" % channel)
    lines.append(news.rstrip("\n"))
    lines.append("<EOF>")
    lines.append("</pre></body></html>")
    return HTML, ("\r\n".join(lines) + "\r\n").encode("latin-1", "replace")


def placeholder_file(name):
    return ("This is a placeholder for %s served by the Corvelle local chat service.\r\n"
            % name).encode("ascii")


# -- group ignore lists ----------------------------------------------------------

def group_ignore_list(now=None):
    """Entries with dates around now: recent, old, a buddy, a vetoed name and
    a line whose date is malformed."""
    now = int(now if now is not None else time.time())
    day = 86400
    ymd = time.strftime("%Y/%m/%d", time.localtime(now - 2 * day))
    lines = [
        "# Corvelle local group ignore list: name,date,reason",
        "spam_o_matic,0x%08x,advertising" % (now - day),
        "flood_frank,%s,flooding" % ymd,
        "old_offender,0x%08x,an entry from long ago" % (now - 60 * day),
        "sunny_dee,0x%08x,a buddy of the default accounts" % (now - day),
        "nightowl,0x%08x,on the never-ignore list" % (now - day),
        "",
        "badly_dated,2024/1/01,a nine-character date",
    ]
    return TEXT, ("\r\n".join(lines) + "\r\n").encode("ascii")


def never_ignore_list():
    lines = ["# names that are never ignored: name,since,reason",
             "nightowl,2001/01/01,room owner"]
    return TEXT, ("\r\n".join(lines) + "\r\n").encode("ascii")


# -- small pages -----------------------------------------------------------------

def uploader_page(token, user):
    script = 'UplDlg.Token="%s";\r\n' % token if token is not None else ""
    body = ('<html><head><title>Yahoo! Webcam Upload</title></head><body>\r\n'
            '<object id="UplDlg" classid="clsid:8714912E-380D-11D5-B8AA-00D0B78F3D48" '
            'width="320" height="240"></object>\r\n'
            '<script language="JavaScript">\r\n%sUplDlg.User="%s";\r\n</script>\r\n'
            '</body></html>\r\n' % (script, html.escape(user or "", True)))
    return HTML, body.encode("latin-1", "replace")


def index_page(base, ports):
    rows = [
        ("/config/login?.src=&login=demo&passwd=demo&n=1", "web login (GET or POST)"),
        ("/config/get_buddylist?.src=bl", "account lists (needs the login cookie)"),
        ("/c/roomlist/catfeed.html", "room categories"),
        ("/c/roomlist/feed.html?.rmcat=1600000010&chat_client=Voice", "rooms of a category"),
        ("/c/roomlist.html", "all rooms"),
        ("/c/webcam/uploader.html", "webcam uploader token"),
        ("/corvelle/version.html", "update site"),
        ("/groupignore/ignore.txt", "group ignore list"),
        ("/groupignore/noignore.txt", "never-ignore list"),
        ("/sunny_dee", "a profile (English)"),
        ("/klaus_de", "a profile (German)"),
    ]
    out = ["<html><head><title>Corvelle local chat service</title></head><body>",
           "<h1>Corvelle local chat service</h1><p>Chat ports: %s</p><ul>" % html.escape(ports)]
    for path, what in rows:
        out.append('<li><a href="%s%s">%s</a> %s</li>' % (base, html.escape(path, True),
                                                         html.escape(path), html.escape(what)))
    out.append("</ul></body></html>")
    return HTML, "\n".join(out).encode("latin-1")
