"""The challenge computation, checked against openssl and the standard library."""

import base64
import hashlib
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from localsvc import auth  # noqa: E402

SALT = "_7Tq91wK"


class NeedsOpenssl(unittest.TestCase):
    """Checked against openssl, which the project's setup installs: without it
    these tests fail (they never pass by checking nothing)."""

    def setUp(self):
        if not shutil.which("openssl"):
            self.fail("openssl is not installed (scripts/setup installs it); the MD5-crypt checks need it")


def openssl_crypt(password):
    out = subprocess.run(["openssl", "passwd", "-1", "-salt", SALT, password],
                         stdout=subprocess.PIPE, check=True).stdout
    return out.strip()


def stdlib_y64(data):
    """Name-safe Base64 through the standard codec and a character map."""
    return base64.b64encode(data).translate(bytes.maketrans(b"+/=", b"._-"))


class Md5CryptAgreesWithOpenssl(NeedsOpenssl):
    PASSWORDS = [b"", b"a", b"demo", b"secret", b"x" * 15, b"x" * 16, b"x" * 17,
                 b"Pass word!", "gr\xfc\xdfe".encode("latin-1"), b"a" * 40]

    def test_passwords(self):
        for password in self.PASSWORDS:
            with self.subTest(password=password):
                self.assertEqual(auth.md5_crypt(password, SALT.encode()),
                                 openssl_crypt(password))


class NameSafeBase64(unittest.TestCase):
    def test_against_the_standard_codec(self):
        for data in (b"", b"a", b"ab", b"abc", b"abcd", bytes(range(256)),
                     hashlib.md5(b"x").digest(), b"\0" * 16):
            with self.subTest(data=data[:8]):
                self.assertEqual(auth.y64(data), stdlib_y64(data))

    def test_known_value(self):
        self.assertEqual(auth.y64(b"abcd"), b"YWJjZA--")


class ChallengeResponses(NeedsOpenssl):
    """Each of the five orders, computed independently with openssl and base64."""

    USER = b"demo"
    PASSWORD = b"secret"

    def independent(self, challenge):
        s = challenge
        k = stdlib_y64(openssl_crypt(self.PASSWORD))
        p = stdlib_y64(hashlib.md5(self.PASSWORD).digest())
        n = (s[15] & 7) % 5
        pick = {0: 7, 1: 9, 2: 15, 3: 1, 4: 3}[n]
        b = s[s[pick] & 15:(s[pick] & 15) + 1]
        u = self.USER
        orders = {0: (b + p + u + s, b + k + u + s), 1: (b + u + s + p, b + u + s + k),
                  2: (b + s + p + u, b + s + k + u), 3: (b + p + u + s, b + k + u + s),
                  4: (b + p + s + u, b + k + s + u)}
        s1, s2 = orders[n]
        return n, (stdlib_y64(hashlib.md5(s1).digest()), stdlib_y64(hashlib.md5(s2).digest()))

    def test_every_order(self):
        seen = set()
        base = bytearray(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")
        for last in b"ABCDEFGHabcdefgh":
            challenge = bytes(base[:15]) + bytes([last]) + bytes(base[16:])
            n, expected = self.independent(challenge)
            seen.add(n)
            with self.subTest(challenge=challenge, n=n):
                self.assertEqual(auth.challenge_responses(self.USER, challenge, self.PASSWORD),
                                 expected)
        self.assertEqual(seen, {0, 1, 2, 3, 4})

    def test_responses_are_24_characters(self):
        r6, r96 = auth.challenge_responses(b"demo", auth.new_challenge(), b"demo")
        self.assertEqual((len(r6), len(r96)), (24, 24))
        self.assertNotEqual(r6, r96)


if __name__ == "__main__":
    unittest.main()
