"""The YMSG challenge and its expected responses.

The client answers a challenge with two digests built from the password's
MD5-crypt and MD5 forms; the service computes the same two values and
compares. Everything here works on byte strings.
"""

import hashlib
import random

NAME_SAFE_ALPHABET = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._"
NAME_SAFE_PAD = b"-"
CRYPT_SALT = b"_7Tq91wK"
_CRYPT_ITOA = b"./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
CHALLENGE_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"


def y64(data):
    """Base64 with the name-safe alphabet and '-' as the padding character."""
    out = bytearray()
    for i in range(0, len(data), 3):
        chunk = data[i:i + 3]
        v = int.from_bytes(chunk + b"\0" * (3 - len(chunk)), "big")
        digits = [(v >> 18) & 63, (v >> 12) & 63, (v >> 6) & 63, v & 63]
        used = len(chunk) + 1
        out += bytes(NAME_SAFE_ALPHABET[d] for d in digits[:used])
        out += NAME_SAFE_PAD * (4 - used)
    return bytes(out)


def md5_crypt(password, salt):
    """The MD5-based password crypt: "$1$" + salt + "$" + 22 characters."""
    magic = b"$1$"
    salt = salt[:8]
    ctx = hashlib.md5(password + magic + salt)
    alt = hashlib.md5(password + salt + password).digest()
    remaining = len(password)
    while remaining > 0:
        ctx.update(alt[:min(16, remaining)])
        remaining -= 16
    i = len(password)
    while i:
        ctx.update(b"\0" if i & 1 else password[:1])
        i >>= 1
    final = ctx.digest()
    for i in range(1000):
        step = hashlib.md5()
        step.update(password if i & 1 else final)
        if i % 3:
            step.update(salt)
        if i % 7:
            step.update(password)
        step.update(final if i & 1 else password)
        final = step.digest()

    out = bytearray()

    def to64(value, count):
        for _ in range(count):
            out.append(_CRYPT_ITOA[value & 63])
            value >>= 6

    for a, b, c in ((0, 6, 12), (1, 7, 13), (2, 8, 14), (3, 9, 15), (4, 10, 5)):
        to64((final[a] << 16) | (final[b] << 8) | final[c], 4)
    to64(final[11], 2)
    return magic + salt + b"$" + bytes(out)


def _byte_at(s, i):
    # The client reads the challenge as a C string: positions past the end
    # read the terminating zero (and, further out, whatever follows; a short
    # challenge is therefore only defined up to its terminator).
    return s[i] if i < len(s) else 0


def challenge_strings(user, challenge, password):
    """The two strings whose digests are the client's responses (S1, S2)."""
    s = challenge
    crypt = md5_crypt(password, CRYPT_SALT)
    k = y64(crypt)
    p = y64(hashlib.md5(password).digest())
    n = (_byte_at(s, 15) & 7) % 5
    index_pos = {0: 7, 1: 9, 2: 15, 3: 1, 4: 3}[n]
    b = bytes([_byte_at(s, _byte_at(s, index_pos) & 15)])
    if n in (0, 3):
        return b + p + user + s, b + k + user + s
    if n == 1:
        return b + user + s + p, b + user + s + k
    if n == 2:
        return b + s + p + user, b + s + k + user
    return b + p + s + user, b + k + s + user


def challenge_responses(user, challenge, password):
    """The expected values of fields 6 and 96."""
    s1, s2 = challenge_strings(user, challenge, password)
    return y64(hashlib.md5(s1).digest()), y64(hashlib.md5(s2).digest())


def new_challenge(rng=None, length=24):
    rng = rng or random
    return "".join(rng.choice(CHALLENGE_ALPHABET) for _ in range(length)).encode("ascii")
