"""Packet framing of the two chat wire protocols, YCHT and YMSG.

Packets the service sends use the server layouts; packets it reads use the
client layouts. The two differ for YCHT: the server writes the version bytes
00 00 01 00 and a 16-bit status word ahead of a 16-bit length, while a client
writes its own version number and a 32-bit length.
"""

import struct

SEP = b"\xc0\x80"
YCHT_MAGIC = b"YCHT"
YMSG_MAGIC = b"YMSG"
YCHT_HEADER = 16
YMSG_HEADER = 20
YCHT_SERVER_VERSION = b"\x00\x00\x01\x00"

# The largest payload a client accepts; a packet of 2023 payload bytes or more
# is rejected by the client, so the service never builds one unless a test
# asks for that fault explicitly.
CLIENT_MAX_PAYLOAD = 2022
# The largest payload the service accepts from a client. Anything larger is a
# broken or hostile stream and the connection is dropped.
SERVER_MAX_PAYLOAD = 65535


class FramingError(ValueError):
    """A packet that cannot be built within the limits."""


def _bytes(value):
    if isinstance(value, bytes):
        return value
    if isinstance(value, int):
        return str(value).encode("ascii")
    return str(value).encode("utf-8")


def ymsg_payload(fields):
    """Encodes (key, value) pairs; a value of None writes the key alone."""
    out = bytearray()
    for key, value in fields:
        out += _bytes(key) + SEP
        if value is not None:
            out += _bytes(value) + SEP
    return bytes(out)


def ymsg_packet(service, fields=(), status=0, session=b"\0\0\0\0", version=9,
                payload=None, allow_huge=False):
    """Builds a server YMSG packet. `payload` replaces the encoded fields."""
    body = ymsg_payload(fields) if payload is None else payload
    if len(body) > 0xFFFF or (len(body) > CLIENT_MAX_PAYLOAD and not allow_huge):
        raise FramingError("YMSG payload of %d bytes is too large" % len(body))
    if len(session) != 4:
        raise FramingError("session identifier must be 4 bytes")
    header = (YMSG_MAGIC + bytes([version & 0xFF, 0, 0, 0])
              + struct.pack(">HHI", len(body), service & 0xFFFF, status & 0xFFFFFFFF)
              + session)
    return header + body


def ycht_payload(fields):
    return SEP.join(_bytes(f) for f in fields)


def ycht_packet(ptype, fields=(), status=0, payload=None, allow_huge=False):
    """Builds a server YCHT packet; fields are joined by C0 80."""
    body = ycht_payload(fields) if payload is None else payload
    if len(body) > 0xFFFF or (len(body) > CLIENT_MAX_PAYLOAD and not allow_huge):
        raise FramingError("YCHT payload of %d bytes is too large" % len(body))
    header = (YCHT_MAGIC + YCHT_SERVER_VERSION
              + struct.pack(">IHH", ptype & 0xFFFFFFFF, status & 0xFFFF, len(body)))
    return header + body


def ymsg_header_with_length(service, length, status=0, session=b"\0\0\0\0", version=9):
    """A bare YMSG header announcing `length` payload bytes (for fault injection)."""
    return (YMSG_MAGIC + bytes([version & 0xFF, 0, 0, 0])
            + struct.pack(">HHI", length & 0xFFFF, service & 0xFFFF, status & 0xFFFFFFFF)
            + session)


def ycht_header_with_length(ptype, length, status=0):
    return (YCHT_MAGIC + YCHT_SERVER_VERSION
            + struct.pack(">IHH", ptype & 0xFFFFFFFF, status & 0xFFFF, length & 0xFFFF))


def split_ymsg_fields(payload):
    """Splits a YMSG payload into (key, value) byte pairs.

    Returns (pairs, leftover): leftover holds trailing bytes that do not form a
    complete pair (a key without its separator, or a key without a value).
    """
    pairs = []
    pos = 0
    n = len(payload)
    while pos < n:
        k_end = payload.find(SEP, pos)
        if k_end < 0:
            break
        v_end = payload.find(SEP, k_end + 2)
        if v_end < 0:
            break
        pairs.append((payload[pos:k_end], payload[k_end + 2:v_end]))
        pos = v_end + 2
    return pairs, payload[pos:]


def split_server_ycht_fields(payload):
    return payload.split(SEP) if payload else []


class Packet(object):
    """One packet read from a client."""

    __slots__ = ("proto", "ptype", "status", "version", "session", "payload", "raw")

    def __init__(self, proto, ptype, status, version, session, payload, raw):
        self.proto = proto
        self.ptype = ptype
        self.status = status
        self.version = version
        self.session = session
        self.payload = payload
        self.raw = raw


def decode_server_packet(proto, data):
    """Decodes one whole server packet (used by tests and the recorder)."""
    if proto == "ymsg":
        length, service, status = struct.unpack(">HHi", data[8:16])
        return Packet("ymsg", service, status, data[4], data[16:20],
                      data[YMSG_HEADER:YMSG_HEADER + length], data)
    ptype, status, length = struct.unpack(">IhH", data[8:16])
    return Packet("ycht", ptype, status, data[4:8], b"", data[YCHT_HEADER:YCHT_HEADER + length], data)


class StreamReader(object):
    """Cuts a client byte stream into packets without blocking (no I/O here).

    `feed` takes received bytes and returns a list of events:
      ("packet", Packet)
      ("resync", skipped_count, skipped_bytes)  garbage skipped before a header
      ("oversized", length)                     the stream is unusable; stop
    """

    def __init__(self, proto, max_payload=SERVER_MAX_PAYLOAD):
        if proto not in ("ycht", "ymsg"):
            raise ValueError(proto)
        self.proto = proto
        self.magic = YCHT_MAGIC if proto == "ycht" else YMSG_MAGIC
        self.header_size = YCHT_HEADER if proto == "ycht" else YMSG_HEADER
        self.max_payload = max_payload
        self.buffer = bytearray()
        self.broken = False

    def pending(self):
        """Bytes held that do not yet form a whole packet."""
        return len(self.buffer)

    def feed(self, data):
        events = []
        if self.broken:
            return events
        self.buffer += data
        while True:
            skipped = self._align()
            if skipped:
                events.append(("resync", len(skipped), skipped))
            if len(self.buffer) < self.header_size:
                break
            header = bytes(self.buffer[:self.header_size])
            if self.proto == "ymsg":
                length, service, status = struct.unpack(">HHi", header[8:16])
                version, session = header[4], header[16:20]
                ptype = service
            else:
                ptype, length = struct.unpack(">II", header[8:16])
                version, session, status = header[4:8], b"", 0
            if length > self.max_payload:
                self.broken = True
                events.append(("oversized", length))
                break
            total = self.header_size + length
            if len(self.buffer) < total:
                break
            raw = bytes(self.buffer[:total])
            del self.buffer[:total]
            events.append(("packet", Packet(self.proto, ptype, status, version, session,
                                            raw[self.header_size:], raw)))
        return events

    def _align(self):
        """Drops bytes ahead of the next magic; returns the dropped bytes."""
        if self.buffer[:4] == self.magic:
            return b""
        at = self.buffer.find(self.magic)
        if at < 0:
            # Keep a tail that may be the start of a magic split across reads.
            keep = 0
            for k in (3, 2, 1):
                if len(self.buffer) >= k and self.magic.startswith(bytes(self.buffer[-k:])):
                    keep = k
                    break
            at = len(self.buffer) - keep
        dropped = bytes(self.buffer[:at])
        del self.buffer[:at]
        return dropped
