"""The web side, fetched with curl and with the client's own request forms."""

import re
import shutil
import subprocess
import time
import unittest

import chatclient
import profile_text
from support import ServiceTestCase


def parse_account_reply(text):
    """Sections of a login or account-list reply as the client reads them."""
    sections, current = {"IGNORELIST": [], "IDENTITIES": [], "BUDDYLIST": []}, None
    login, errors = None, []
    for line in re.split(r"[\r\n]+", text):
        if not line:
            continue
        if line in ("BEGIN IGNORELIST", "BEGIN IDENTITIES", "BEGIN BUDDYLIST"):
            current = line[6:]
        elif line.startswith("END "):
            current = None
        elif line.startswith("ERROR: "):
            errors.append(line)
        elif current == "BUDDYLIST" and ":" in line:
            group, names = line.split(":", 1)
            sections[current] += [(n, group) for n in names.split(",")]
        elif current in ("IGNORELIST", "IDENTITIES"):
            sections[current] += line.split(",")
        elif current is None and line.startswith("Login="):
            login = line[6:]
    return sections, login, errors


class WebPages(ServiceTestCase):
    service_args = ServiceTestCase.service_args + ["--account", "alice:Wonder land-1"]

    def setUp(self):
        # The pages are fetched with the real curl: without it the tests fail.
        self.assertTrue(shutil.which("curl"), "curl is not installed")
        ServiceTestCase.setUp(self)

    def curl(self, path, *options):
        out = subprocess.run(["curl", "-s", "-i", "--http1.0", "--max-time", "10"] + list(options)
                             + ["http://127.0.0.1:%d%s" % (self.ports["http"], path)],
                             stdout=subprocess.PIPE, check=True).stdout
        head, _, body = out.partition(b"\r\n\r\n")
        return head.decode("latin-1"), body

    def login_cookie(self, name="demo", password="demo"):
        reply, cookie = chatclient.web_login(self.ports["http"], name, password)
        self.assertIsNotNone(cookie, reply)
        return cookie

    # -- login -------------------------------------------------------------------
    def test_login_by_get_and_post(self):
        form = chatclient.login_form("alice", "Wonder land-1")
        head, body = self.curl("/config/login?" + form)
        head_post, body_post = self.curl("/config/login", "--data-binary", form + "\r\n")
        for h, b in ((head, body), (head_post, body_post)):
            self.assertIn(" 200 OK\r\n", h + "\r\n")
            cookies = re.findall(r"^Set-Cookie: ?([YT])=", h, re.M)
            self.assertEqual(cookies, ["Y", "T"])
            self.assertEqual(parse_account_reply(b.decode())[1], "alice")
        self.assertEqual(self.ctl.count(dir="event", kind="web-login", proto="http") >= 2, True)

    def test_client_request_forms(self):
        for post in (False, True):
            reply, cookie = chatclient.web_login(self.ports["http"], "Alice", "Wonder land-1", post)
            head, body = chatclient.split_reply(reply)
            self.assertTrue(cookie.startswith("Y=") and "; T=" in cookie, head)
            self.assertEqual(parse_account_reply(body.decode())[1], "alice")

    def test_wrong_password_and_unknown_account(self):
        for name, password in (("demo", "wrong"), ("nobody", "demo"), ("", "")):
            with self.subTest(name=name):
                reply, cookie = chatclient.web_login(self.ports["http"], name, password)
                self.assertIsNone(cookie)
                self.assertIn(b"\r\n\r\nERROR: Invalid NCC Login\r\n", reply)

    def test_bytes_after_the_request_are_recorded_as_its_trailer(self):
        mark = self.ctl.mark()
        chatclient.web_login(self.ports["http"], "demo", "demo", post=False)  # the classic extra CR LF
        chatclient.web_login(self.ports["http"], "demo", "demo", post=True)   # a body of its stated length
        requests = self.ctl.records(since=mark, kind="request", path="/config/login")
        self.assertEqual(len(requests), 2)
        get_trailer = self.ctl.wait(5000, since=mark, kind="trailer", proto="http")
        self.assertEqual(get_trailer["conn"], requests[0]["conn"])
        self.assertEqual(get_trailer["hex"], "0d0a")
        self.assertTrue(requests[0]["hex"].endswith("0d0a0d0a"))
        self.assertTrue(bytes.fromhex(requests[1]["hex"]).endswith(b"&n=1\r\n"))
        self.assertEqual(self.ctl.count(since=mark, kind="trailer"), 1)

    def test_cookie_expiry_is_in_the_future(self):
        head, _ = self.curl("/config/login?" + chatclient.login_form("demo", "demo"))
        expires = re.search(r"expires=([^;\r\n]+)", head).group(1)
        when = time.mktime(time.strptime(expires, "%a, %d %b %Y %H:%M:%S GMT"))
        self.assertGreater(when, time.time())

    # -- account lists -------------------------------------------------------------
    def test_buddy_list_with_cookie(self):
        cookie = self.login_cookie()
        head, body = self.curl("/config/get_buddylist?.src=bl", "-b",
                               cookie + "; CHT=chid=demo&face=")
        sections, _, errors = parse_account_reply(body.decode())
        self.assertEqual(errors, [])
        self.assertEqual(sections["IDENTITIES"], ["demo", "demo_2"])
        self.assertEqual(sections["IGNORELIST"], ["spam_o_matic"])
        self.assertIn(("sunny_dee", "Friends"), sections["BUDDYLIST"])
        self.assertIn(("alice", "Friends"), sections["BUDDYLIST"])
        self.assertIn(("nightowl", "Chat Pals"), sections["BUDDYLIST"])

    def test_buddy_list_without_valid_cookie(self):
        for cookie in (None, "Y=v=1&n=x; T=z=forged&a=QAE"):
            with self.subTest(cookie=cookie):
                options = ["-b", cookie] if cookie else []
                _, body = self.curl("/config/get_buddylist?.src=bl", *options)
                self.assertEqual(parse_account_reply(body.decode())[2],
                                 ["ERROR: Invalid cookie, please log in again"])

    def test_set_buddy_group_adds_and_deletes(self):
        cookie = self.login_cookie("alice", "Wonder land-1")
        lists = lambda: parse_account_reply(self.curl(  # noqa: E731
            "/config/get_buddylist?.src=bl", "-b", cookie)[1].decode())[0]["BUDDYLIST"]
        self.curl("/config/set_buddygrp?.src=&.bg=Corvelle&.bdl=penguin_pete&.add=+Add+Friend&.done=",
                  "-b", cookie)
        self.assertIn(("penguin_pete", "Corvelle"), lists())
        self.curl("/config/set_buddygrp?.done=&.cmd=d&.src=&.bg=Corvelle&.bdl=penguin_pete&confirm=1",
                  "-b", cookie)
        self.assertNotIn(("penguin_pete", "Corvelle"), lists())

    # -- room directory -------------------------------------------------------------
    def test_category_feed(self):
        _, body = self.curl("/c/roomlist/catfeed.html")
        rows = [line.lstrip().split("\t") for line in re.split(r"[\r\n]+", body.decode()) if line]
        self.assertTrue(all(len(r) == 3 and r[0].lstrip("-").isdigit() and r[1].isdigit()
                            for r in rows), rows)
        names = [r[2] for r in rows]
        self.assertIn("Friends", names)
        self.assertNotIn("Romance", names)
        _, body = self.curl("/c/roomlist/catfeed.html", "-b", self.login_cookie())
        self.assertIn(b"\tRomance\n", body)

    def test_room_feed_as_the_client_reads_it(self):
        _, body = self.curl("/c/roomlist/feed.html?.rmcat=1600000010&chat_client=Voice")
        public, user, target = [], [], None
        for line in re.split(r"[\r\n]+", body.decode()):
            if line.startswith("PUBLIC_ROOMS"):
                target = public
                continue
            if line.startswith("PRIVATE_ROOMS"):
                target = user
                continue
            if not line:
                continue
            fields = line.split("\t")
            if fields[2] == "":
                name, lobbies = fields[1], "\t".join(fields[4:])
            elif not fields[2][:1].isdigit():
                name, lobbies = fields[2], "\t".join(fields[3:])
            else:
                name, lobbies = fields[1], "\t".join(fields[3:])
            triples = [tuple(int(x) for x in t.split(":")) for t in lobbies.split(",")]
            (target if target is not None else user).append((int(fields[0]), name, triples))
        names = dict((name, triples) for _, name, triples in public)
        self.assertEqual([t[0] for t in names["Chat Central"]], [1, 2, 3])
        self.assertGreaterEqual(names["Chat Central"][0][1], 6)   # the simulated regulars
        self.assertIn("20 Somethings", names)
        self.assertIn("nightowl's Room", [u[1] for u in user])
        self.assertIn((1600326591, "Chat Central"), [(i, n) for i, n, _ in public])

    def test_all_rooms_page(self):
        _, body = self.curl("/c/roomlist.html")
        text = body.decode()
        self.assertIn("<b><big>Friends</b></big>", text)
        links = re.findall(r'<a href="/\?room=([^"]*)::(\d+)">([^<]*)</a>', text)
        self.assertIn(("1600326591", "Chat Central"), [(i, n) for _, i, n in links])

    def test_create_room_moves_the_creator(self):
        cookie = self.login_cookie()
        ycht = self.track(chatclient.YchtClient(self.ports["ycht"]))
        ycht.login("demo", cookie)
        body = "name=Test+Lounge&secret=n&private=y&voice=n&maxusers=5&category=1600000010" \
               "&topic=Just+testing\r\n\r\n"
        head, reply = self.curl("/chat/create", "--data-binary", body, "-b",
                                cookie + "; CHT=chid=demo&face=")
        self.assertIn(" 200 OK", head)
        entry = ycht.expect(0x11)
        self.assertEqual(entry.fields[0], b"Test Lounge")
        self.assertEqual(entry.fields[1], b"Just testing")
        rooms = self.ctl.json("rooms")
        lounge = [r for r in rooms if r["room"] == "Test Lounge"][0]
        self.assertEqual((lounge["members"], lounge["capacity"], lounge["private"]),
                         (["demo"], 5, True))

    # -- profiles --------------------------------------------------------------------
    def test_profiles_give_every_field(self):
        for name, title in (("sunny_dee", "sunny_dee's Yahoo! Profile"), ("klaus_de", None),
                            ("demo", "demo's Yahoo! Profile")):
            with self.subTest(name=name):
                head, body = self.curl("/" + name, "-H", "Referer: http://127.0.0.1/")
                self.assertIn(" 200 OK", head)
                got_title, fields = profile_text.profile_fields(
                    profile_text.html_to_text(body.decode("latin-1")))
                self.assertEqual(got_title, title)
                expected = {"Yahoo! ID", "Last Updated", "Real Name", "NickName", "Location",
                            "Age", "Gender", "Occupation", "Marital Status", "Hobbies",
                            "Latest News", "Favorite Quote", "Email Address", "Calendar",
                            "Photo", "Home Page", "Cool Link 1", "Cool Link 2", "Cool Link 3"}
                if title:
                    expected.add("Voice Message")
                self.assertEqual(set(fields), expected)
                self.assertEqual(fields["Yahoo! ID"], name)
                self.assertIn("@", fields["Email Address"])
                self.assertTrue(fields["Photo"].startswith("http://127.0.0.1:%d/photos/"
                                                           % self.ports["http"]))
        _, body = self.curl("/klaus_de")
        _, fields = profile_text.profile_fields(profile_text.html_to_text(body.decode("latin-1")))
        self.assertEqual(fields["Gender"], "m\xe4nnlich")

    def test_unknown_profile(self):
        head, body = self.curl("/no_such_user_here")
        self.assertIn(" 404 ", head)
        _, fields = profile_text.profile_fields(profile_text.html_to_text(body.decode("latin-1")))
        self.assertEqual(fields, {})

    # -- webcam, update site, group ignore ---------------------------------------------
    def test_uploader_token(self):
        cookie = self.login_cookie()
        _, body = self.curl("/c/webcam/uploader.html", "-b", cookie + "; CHT=chid=demo&face=")
        token = re.search(rb'UplDlg\.Token="([^"]*)"', body).group(1)
        self.assertTrue(0 < len(token) < 100)
        self.ctl.command("set uploader_token none")
        try:
            _, body = self.curl("/c/webcam/uploader.html")
            self.assertNotIn(b"UplDlg.Token=", body)
        finally:
            self.ctl.command("unset uploader_token")

    def test_update_site(self):
        head, body = self.curl("/corvelle/version.html?20240101120000",
                               "-H", "Referer: http://127.0.0.1/corvelle/versioncheck.cgi?autodaily")
        self.assertIn(" 200 OK\r\n", head + "\r\n")
        length = int(re.search(r"(?i)content-length: *(\d+)", head).group(1))
        self.assertEqual(length, len(body))
        text = body.decode()
        items = {}
        for name in ("CrvTTF", "Lumeni", "Beamor", "Sonari", "Corvelle"):
            m = re.search(r"\n%sversion: ver=([^;\r\n]*);rel=([^;\r\n]*);url=([^;\r\n]*)" % name, text)
            self.assertIsNotNone(m, name)
            items[name] = m.groups()
        self.assertEqual(items["Corvelle"][1], "226")
        self.assertIn("\nSonariChannel: 7", text)
        self.assertIn("<EOF>", text.split("\nCorvellev")[1])
        host_path = items["Corvelle"][2]
        self.assertEqual(host_path, "127.0.0.1:%d/corvelle/" % self.ports["http"])
        self.assertEqual(items["CrvTTF"][2], ".")          # "the current mirror"
        # A Host line without a port still gives links with the port it came in on.
        _, body = chatclient.split_reply(chatclient.http_get(self.ports["http"],
                                                             "/corvelle/version.html"))
        self.assertIn(("url=127.0.0.1:%d/corvelle/" % self.ports["http"]).encode(), body)
        head, body = self.curl("/corvelle/Corvelle.exe")
        self.assertEqual(int(re.search(r"(?i)content-length: *(\d+)", head).group(1)), len(body))
        self.ctl.command("update Corvelle rel=227 ver=2.27")
        self.ctl.command("update-file Corvelle.exe 4d5a0001")
        try:
            _, body = self.curl("/corvelle/version.html")
            self.assertIn(b"Corvelleversion: ver=2.27;rel=227;", body)
            self.assertEqual(self.curl("/corvelle/Corvelle.exe")[1], b"MZ\x00\x01")
        finally:
            self.ctl.command("update Corvelle rel=226 ver=2.26")

    def test_group_ignore_lists(self):
        _, body = self.curl("/groupignore/ignore.txt")
        lines = [l for l in re.split(r"[\r\n]+", body.decode()) if l and not l.startswith("#")]
        dates = dict((l.split(",")[0], l.split(",")[1]) for l in lines)
        self.assertEqual(len(dates["spam_o_matic"]), 10)
        self.assertTrue(re.match(r"^\d{4}/\d\d/\d\d$", dates["flood_frank"]))
        self.assertLess(int(dates["old_offender"], 16), time.time() - 30 * 86400)
        self.assertEqual(len(dates["badly_dated"]), 9)
        _, body = self.curl("/groupignore/noignore.txt")
        vetoes = [l for l in re.split(r"[\r\n]+", body.decode()) if l and not l.startswith("#")]
        self.assertEqual([v.split(",")[0] for v in vetoes if v.count(",") >= 2], ["nightowl"])

    # -- scripted replies and bad requests ------------------------------------------------
    def test_scripted_reply_is_used_once(self):
        raw = b"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"
        self.ctl.command("http-reply /corvelle/version.html %s 1" % raw.hex())
        self.assertEqual(self.curl("/corvelle/version.html")[1], b"hello")
        self.assertIn(b"Corvelleversion", self.curl("/corvelle/version.html")[1])

    def test_bad_requests_do_not_stop_the_service(self):
        port = self.ports["http"]
        for request in (b"garbage\r\n\r\n", b"GET / HTTP/1.0\r\nContent-Length: x\r\n\r\n",
                        b"GET / HTTP/1.0\r\nContent-Length: 999999999\r\n\r\n",
                        b"GET /x HTTP/1.0\r\nBroken header\r\n\r\n", b"GET / HTTP/1.0\r\n"):
            with self.subTest(request=request):
                reply = chatclient.http_request(port, request, half_close=True)
                self.assertTrue(reply == b"" or reply.startswith(b"HTTP/1.0 4"), reply[:40])
        self.assertIn(" 200 OK", self.curl("/")[0])
        self.assertGreaterEqual(self.ctl.count(dir="event", kind="http-bad-request"), 4)

    def test_requests_are_recorded(self):
        mark = self.ctl.mark()
        self.curl("/c/roomlist/feed.html?.rmcat=1600000004&chat_client=Voice", "-b", "CHT=chid=zed&face=")
        record = self.ctl.wait(2000, since=mark, proto="http", dir="in", path="/c/roomlist/feed.html")
        self.assertEqual(record["method"], "GET")
        self.assertEqual(record["client"], "zed")
        self.assertIn([".rmcat", "1600000004"], record["fields"])
        self.assertTrue(bytes.fromhex(record["hex"]).startswith(b"GET /c/roomlist/feed.html?"))


if __name__ == "__main__":
    unittest.main()
