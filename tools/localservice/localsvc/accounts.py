"""Accounts, their identities, buddies and ignore lists, and login cookies."""

import random
import time

from . import defaults

MAX_NAME = 32


class Account(object):
    def __init__(self, login, password):
        self.login = login.lower()
        self.password = password.encode("latin-1") if isinstance(password, str) else password
        self.identities = [self.login]
        self.buddies = []          # [(name, group)] in order
        self.ignores = []
        self.mail = 0
        self.restricted = False

    def has_identity(self, name):
        return name.lower() in (i.lower() for i in self.identities)

    def add_identity(self, name):
        if len(name) <= MAX_NAME and not self.has_identity(name):
            self.identities.append(name)

    def buddy_group(self, name):
        for buddy, group in self.buddies:
            if buddy.lower() == name.lower():
                return group
        return None

    def add_buddy(self, name, group):
        if self.buddy_group(name) is None:
            self.buddies.append((name, group))
            return True
        return False

    def remove_buddy(self, name):
        before = len(self.buddies)
        self.buddies = [(b, g) for b, g in self.buddies if b.lower() != name.lower()]
        return len(self.buddies) != before

    def groups(self):
        order = []
        for _, group in self.buddies:
            if group not in order:
                order.append(group)
        return [(g, [b for b, gg in self.buddies if gg == g]) for g in order]


class Accounts(object):
    def __init__(self):
        self.by_login = {}

    def add(self, login, password, with_defaults=True):
        account = Account(login, password)
        if with_defaults:
            second = account.login + "_2"
            account.add_identity(second)
            for group, names in defaults.DEFAULT_BUDDIES:
                for name in names:
                    account.add_buddy(name, group)
            account.ignores = list(defaults.DEFAULT_IGNORES)
        for other in self.by_login.values():
            other.add_buddy(account.login, "Friends")
            account.add_buddy(other.login, "Friends")
        self.by_login[account.login] = account
        return account

    def get(self, login):
        return self.by_login.get((login or "").lower())

    def owner_of(self, chat_name):
        """The account that may use this chat name, or None."""
        for account in self.by_login.values():
            if account.has_identity(chat_name):
                return account
        return None

    def all(self):
        return list(self.by_login.values())


class Session(object):
    """One successful web login: its cookies and the account."""

    def __init__(self, account, y_value, t_value, token):
        self.account = account
        self.y_value = y_value
        self.t_value = t_value
        self.token = token
        self.created = time.time()


class Sessions(object):
    COOKIE_DOMAIN = "127.0.0.1"

    def __init__(self, rng=None):
        self.rng = rng or random.Random()
        self.by_token = {}
        self.cookie_p = "m2l0e8x0000"

    def _hex(self, n):
        return "".join(self.rng.choice("0123456789abcdef") for _ in range(n))

    def issue(self, account):
        token = self._hex(24)
        y_value = "v=1&n=%s&l=%s&p=%s&r=%s&lg=us&intl=us" % (
            self._hex(12), account.login, self.cookie_p, self._hex(3))
        t_value = "z=%s&a=QAE&sk=DAA%s&d=c2wBTURNNUFURTUBYQFRQUUBdGlwAU1CNmU0QgF6egE-" % (
            token, self._hex(10))
        session = Session(account, y_value, t_value, token)
        self.by_token[token] = session
        return session

    def revoke_all(self):
        self.by_token.clear()

    def from_cookie_text(self, text):
        """Finds the session named by a cookie text ("Y=...; T=...; ...")."""
        if not text:
            return None
        for part in text.split(";"):
            part = part.strip()
            if not part.startswith("T="):
                continue
            for item in part[2:].split("&"):
                if item.startswith("z="):
                    session = self.by_token.get(item[2:])
                    if session:
                        return session
        return None


def cookie_items(text):
    """name -> value for a Cookie header (values keep their '=' and '&')."""
    items = {}
    for part in (text or "").split(";"):
        part = part.strip()
        if "=" in part:
            name, value = part.split("=", 1)
            items.setdefault(name.strip(), value)
    return items


def chat_id_from_cookie(text):
    """The chat name of a "CHT=chid=NAME&face=" cookie, or None."""
    cht = cookie_items(text).get("CHT")
    if not cht:
        return None
    for item in cht.split("&"):
        if item.startswith("chid="):
            return item[5:] or None
    return None
