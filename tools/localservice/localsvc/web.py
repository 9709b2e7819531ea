"""The HTTP/1.0 side: login, account lists, room directory, profiles, update.

One request per connection. After the reply the service half-closes and
reads what the client still sends (the classic login sends one extra CR LF)
until the client closes, so the reply is never cut off by a reset; those
bytes are recorded as a `trailer` of the request's connection.
"""

import asyncio
import email.utils
import itertools
import urllib.parse

from . import pages
from .accounts import chat_id_from_cookie
from .record import text

MAX_HEADER = 65536
MAX_BODY = 1 << 20
REQUEST_TIMEOUT = 20.0
MAX_TRAILER = 65536
TRAILER_TIMEOUT = 2.0

_request_ids = itertools.count(1)

REASONS = {200: "OK", 400: "Bad Request", 404: "Not Found", 405: "Method Not Allowed",
           413: "Request Entity Too Large"}


class Request(object):
    def __init__(self, method, target, version, headers, body, raw):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers          # [(name, value)] as received
        self.body = body
        self.local_port = None
        self.raw = raw
        path = target
        if path.lower().startswith("http://"):
            slash = path.find("/", 7)
            path = path[slash:] if slash >= 0 else "/"
        while path.startswith("//"):
            path = path[1:]
        self.path, _, self.query = path.partition("?")

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def form(self):
        """Query and (for a POST) body fields; bytes are kept as latin-1."""
        data = self.query
        if self.method == "POST" and self.body:
            data = (data + "&" if data else "") + self.body.decode("latin-1").strip("\r\n")
        return dict(urllib.parse.parse_qsl(data, keep_blank_values=True, encoding="latin-1"))


class Reply(object):
    def __init__(self, status=200, body=b"", content_type=pages.TEXT, headers=(), raw=None):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.headers = list(headers)
        self.raw = raw

    def encode(self, head_only=False):
        if self.raw is not None:
            return self.raw
        lines = ["HTTP/1.0 %d %s" % (self.status, REASONS.get(self.status, "Error")),
                 "Date: %s" % email.utils.formatdate(usegmt=True),
                 "Server: Corvelle-LocalService/1.0"]
        lines += ["%s: %s" % h for h in self.headers]
        lines += ["Content-Type: %s" % self.content_type,
                  "Content-Length: %d" % len(self.body), "Connection: close", "", ""]
        head = "\r\n".join(lines).encode("latin-1")
        return head if head_only else head + self.body


async def read_request(reader):
    raw = await reader.readuntil(b"\r\n\r\n")
    head = raw.decode("latin-1")
    lines = head.split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3 or not parts[2].startswith("HTTP/"):
        raise ValueError("bad request line %r" % lines[0][:200])
    headers = []
    for line in lines[1:]:
        if not line:
            continue
        if ":" not in line:
            raise ValueError("bad header line %r" % line[:200])
        name, value = line.split(":", 1)
        headers.append((name.strip(), value.strip()))
    request = Request(parts[0].upper(), parts[1], parts[2], headers, b"", raw)
    length = request.header("Content-Length")
    if length is not None:
        try:
            size = int(length)
        except ValueError:
            raise ValueError("bad Content-Length %r" % length)
        if size < 0 or size > MAX_BODY:
            raise OverflowError(size)
        body = b""
        while len(body) < size:
            piece = await reader.read(size - len(body))
            if not piece:
                break           # a short body is taken as it came
            body += piece
        request.body = body
        request.raw = raw + body
    return request


class WebServer(object):
    def __init__(self, service):
        self.service = service
        self.world = service.world
        self.recorder = service.recorder
        self.overrides = {}     # path -> [raw reply bytes, remaining uses or None]
        self.routes = {
            "/config/login": self.login,
            "/config/get_buddylist": self.buddy_list,
            "/config/set_buddygrp": self.set_buddy_group,
            "/config": self.account_page,
            "/c/roomlist/catfeed.html": self.category_feed,
            "/c/roomlist/feed.html": self.room_feed,
            "/c/roomlist.html": self.all_rooms,
            "/chat/create": self.create_room,
            "/c/webcam/uploader.html": self.uploader,
            "/groupignore/ignore.txt": lambda r: Reply(200, *reversed(pages.group_ignore_list())),
            "/groupignore/noignore.txt": lambda r: Reply(200, *reversed(pages.never_ignore_list())),
            "/": self.index,
        }

    async def handle(self, reader, writer):
        conn = "h%d" % next(_request_ids)
        try:
            try:
                request = await asyncio.wait_for(read_request(reader), REQUEST_TIMEOUT)
            except asyncio.IncompleteReadError as exc:
                if exc.partial:
                    self.recorder.event("http-incomplete", conn=conn, proto="http",
                                        hex=exc.partial[:4096].hex())
                return
            except asyncio.LimitOverrunError:
                self.recorder.event("http-bad-request", conn=conn, proto="http",
                                    error="header too long")
                return await self._send(writer, conn, None, Reply(413, b"header too long\r\n"))
            except OverflowError:
                self.recorder.event("http-bad-request", conn=conn, proto="http",
                                    error="body too long")
                return await self._send(writer, conn, None, Reply(413, b"body too long\r\n"))
            except ValueError as exc:
                self.recorder.event("http-bad-request", conn=conn, proto="http", error=str(exc))
                return await self._send(writer, conn, None, Reply(400, b"bad request\r\n"))
            except asyncio.TimeoutError:
                self.recorder.event("http-timeout", conn=conn, proto="http")
                return
            sockname = writer.get_extra_info("sockname")
            request.local_port = sockname[1] if sockname else None
            self._record(conn, request)
            try:
                reply = self.route(request)
            except Exception as exc:    # a page fault must never stop the service
                self.recorder.event("handler-error", conn=conn, proto="http", error=repr(exc))
                reply = Reply(500, b"internal error\r\n")
            await self._send(writer, conn, request, reply)
            await self._drain(reader, conn)
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def _drain(self, reader, conn):
        """Reads what the client still sends after its request (the classic
        login's extra CR LF) until it closes, and records it as a trailer."""
        data = b""
        try:
            while len(data) < MAX_TRAILER:
                piece = await asyncio.wait_for(reader.read(MAX_TRAILER - len(data)), TRAILER_TIMEOUT)
                if not piece:
                    break
                data += piece
        except asyncio.TimeoutError:
            pass
        if data:
            self.recorder.add(dir="in", kind="trailer", proto="http", conn=conn, length=len(data),
                              hex=data.hex())

    async def _send(self, writer, conn, request, reply):
        data = reply.encode(head_only=request is not None and request.method == "HEAD")
        self.recorder.add(dir="out", kind="reply", proto="http", conn=conn,
                          path=request.path if request else None, status=reply.status,
                          length=len(data))
        writer.write(data)
        await writer.drain()
        if writer.can_write_eof():
            writer.write_eof()

    def _record(self, conn, request):
        fields = [[k, v] for k, v in request.form().items()] if request.method != "HEAD" else []
        cookie = request.header("Cookie")
        self.recorder.add(dir="in", kind="request", proto="http", conn=conn,
                          client=chat_id_from_cookie(cookie), method=request.method,
                          path=request.path, query=request.query,
                          headers=[[k, v] for k, v in request.headers],
                          fields=fields, body=text(request.body), hex=request.raw.hex())

    # -- routing ------------------------------------------------------------
    def route(self, request):
        override = self.overrides.get(request.path)
        if override is not None:
            raw, uses = override
            if uses is not None:
                if uses <= 1:
                    del self.overrides[request.path]
                else:
                    override[1] = uses - 1
            return Reply(raw=raw)
        if request.method not in ("GET", "POST", "HEAD"):
            return Reply(405, b"method not allowed\r\n")
        handler = self.routes.get(request.path)
        if handler is not None:
            return handler(request)
        path = request.path
        if path.startswith(pages.UPDATE_PATH):
            return self.update_site(request, path[len(pages.UPDATE_PATH):])
        if path.startswith("/photos/"):
            return Reply(200, pages.PHOTO_GIF, "image/gif")
        name = urllib.parse.unquote(path[1:], encoding="latin-1")
        if name and "/" not in name:
            return self.profile(request, name)
        return Reply(404, b"not found\r\n")

    def base(self, request):
        return "http://" + self.host(request)

    def host(self, request):
        """Host and port the request came in on, for links to this service."""
        host = request.header("Host") or "127.0.0.1"
        port = request.local_port or self.service.ports["http"]
        if ":" not in host and port != 80:
            host += ":%d" % port
        return host

    def session(self, request):
        return self.world.sessions.from_cookie_text(request.header("Cookie"))

    # -- pages ----------------------------------------------------------------
    def login(self, request):
        form = request.form()
        login, password = form.get("login", ""), form.get("passwd", "")
        forced = self.service.settings.get("login_error")
        if forced:
            return Reply(200, ("ERROR: %s\r\n" % forced).encode("latin-1"))
        account = self.world.accounts.get(login)
        if account is None or account.password != password.encode("latin-1"):
            self.recorder.event("web-login-failed", proto="http", login=login)
            return Reply(200, b"ERROR: Invalid NCC Login\r\n")
        session = self.world.sessions.issue(account)
        expires = self.service.settings.get("cookie_expires", "Thu, 15 Apr 2038 20:00:00 GMT")
        headers = [
            ("Set-Cookie", "Y=%s; expires=%s; path=/; domain=%s"
             % (session.y_value, expires, self.world.sessions.COOKIE_DOMAIN)),
            ("Set-Cookie", "T=%s; path=/; domain=%s"
             % (session.t_value, self.world.sessions.COOKIE_DOMAIN)),
        ]
        self.recorder.event("web-login", proto="http", login=account.login)
        return Reply(200, ("OK\r\nLogin=%s\r\n" % account.login).encode("latin-1"), headers=headers)

    def buddy_list(self, request):
        session = self.session(request)
        if session is None:
            return Reply(200, b"ERROR: Invalid cookie, please log in again\r\n")
        account = session.account
        lines = ["BEGIN IGNORELIST"]
        if account.ignores:
            lines.append(",".join(account.ignores))
        lines += ["END IGNORELIST", "BEGIN IDENTITIES", ",".join(account.identities),
                  "END IDENTITIES", "BEGIN BUDDYLIST"]
        lines += ["%s:%s" % (group, ",".join(names)) for group, names in account.groups()]
        lines.append("END BUDDYLIST")
        return Reply(200, ("\r\n".join(lines) + "\r\n").encode("latin-1"))

    def set_buddy_group(self, request):
        session = self.session(request)
        if session is None:
            return Reply(200, b"ERROR: Invalid cookie, please log in again\r\n")
        form = request.form()
        buddy, group = form.get(".bdl", ""), form.get(".bg", "")
        if not buddy:
            return Reply(200, b"ERROR: No buddy given\r\n")
        if form.get(".cmd") == "d":
            session.account.remove_buddy(buddy)
            return Reply(200, ("OK\r\n%s was removed from %s\r\n" % (buddy, group)).encode("latin-1"))
        session.account.add_buddy(buddy, group or "Friends")
        for member in self.world.clients():
            if member.account is session.account:
                self.world.buddy_added(member, buddy)
        return Reply(200, ("OK\r\n%s was added to %s\r\n" % (buddy, group)).encode("latin-1"))

    def account_page(self, request):
        done = request.form().get(".done", "")
        body = ("<html><body><p>You are logged in.</p><p><a href=\"%s\">Continue</a></p>"
                "</body></html>" % done)
        return Reply(200, body.encode("latin-1", "replace"), pages.HTML)

    def category_feed(self, request):
        ctype, body = pages.category_feed(self.world.directory, self.session(request) is not None)
        return Reply(200, body, ctype)

    def room_feed(self, request):
        try:
            ident = int(request.form().get(".rmcat", ""))
        except ValueError:
            return Reply(200, b"PUBLIC_ROOMS\nPRIVATE_ROOMS\n")
        ctype, body = pages.room_feed(self.world.directory, ident)
        return Reply(200, body, ctype)

    def all_rooms(self, request):
        ctype, body = pages.all_rooms_page(self.world.directory)
        return Reply(200, body, ctype)

    def create_room(self, request):
        if request.method != "POST":
            return Reply(405, b"use POST\r\n")
        session = self.session(request)
        if session is None:
            return Reply(200, b"ERROR: Invalid cookie, please log in again\r\n")
        form = request.form()
        name = form.get("name", "").strip()
        owner = chat_id_from_cookie(request.header("Cookie")) or session.account.login
        directory = self.world.directory
        if not name or len(name) > 64 or "::" in name:
            return Reply(200, b"ERROR: Invalid room name\r\n")
        if name.lower() in directory.rooms:
            return Reply(200, b"ERROR: A room of that name exists\r\n")
        try:
            category = int(form.get("category", "1600000010"))
            capacity = max(1, min(99, int(form.get("maxusers", "40"))))
        except ValueError:
            return Reply(200, b"ERROR: Invalid category or user limit\r\n")
        room = directory.create_user_room(name, category, form.get("topic", ""), owner,
                                          form.get("private") == "y", form.get("secret") == "y",
                                          capacity)
        self.recorder.event("room-created", proto="http", room=name, owner=owner)
        member = self.world.online(owner)
        if member is not None and member.account is session.account and member.adapter:
            self.world.join(member, room.name)
        return Reply(200, ("OK\r\nRoom %s created\r\n" % name).encode("latin-1"))

    def uploader(self, request):
        session = self.session(request)
        user = chat_id_from_cookie(request.header("Cookie")) or (
            session.account.login if session else "")
        token = self.service.uploader_token(user)
        ctype, body = pages.uploader_page(token, user)
        return Reply(200, body, ctype)

    def update_site(self, request, name):
        service = self.service
        if name == "version.html":
            ctype, body = pages.version_page(service.update_items, self.host(request),
                                             service.update_news)
            return Reply(200, body, ctype)
        if name == "versioncheck.cgi":
            return Reply(200, b"<html><body>Version check</body></html>", pages.HTML)
        data = service.update_file(name)
        if data is None:
            return Reply(404, b"not found\r\n")
        return Reply(200, data, "application/octet-stream")

    def profile(self, request, name):
        member = self.world.online(name)
        language = member.language if member is not None else "en"
        known = member is not None or self.world.accounts.owner_of(name) is not None \
            or any(n.lower() == name.lower() for n, *_ in self.service.sim_user_table)
        if not known:
            ctype, body = pages.no_profile_page(name)
            return Reply(404, body, ctype)
        ctype, body = pages.profile_page(name, language, self.base(request))
        return Reply(200, body, ctype)

    def index(self, request):
        ports = self.service.ready_text()
        ctype, body = pages.index_page(self.base(request), ports)
        return Reply(200, body, ctype)
