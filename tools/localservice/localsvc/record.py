"""The record of everything the service received, sent and noticed.

Each record is a JSON object. It is written as one line to the record file
(flushed at once) and kept in memory for the control channel, which can list
records and wait for one that matches a filter.

Byte strings are shown as text whose code points are the bytes (latin-1), so
every byte survives the JSON round trip; `hex` always holds the raw bytes.
"""

import asyncio
import json
import sys
import time

MEMORY_LIMIT = 200000


def text(value):
    if value is None:
        return None
    if isinstance(value, (bytes, bytearray)):
        return bytes(value).decode("latin-1")
    return str(value)


class Recorder(object):
    def __init__(self, path=None, verbose=False):
        self.seq = 0
        self.records = []
        self.first_seq = 1
        self.file = open(path, "a", encoding="utf-8") if path else None
        self._waiters = []
        self.verbose = verbose

    def close(self):
        if self.file:
            self.file.close()
            self.file = None

    def add(self, **entry):
        self.seq += 1
        entry = dict(entry)
        entry["seq"] = self.seq
        entry["time"] = round(time.time(), 6)
        if self.file:
            self.file.write(json.dumps(entry, sort_keys=True) + "\n")
            self.file.flush()
        self.records.append(entry)
        if self.verbose and entry.get("dir") == "event":
            sys.stderr.write("localservice: %s\n" % json.dumps(entry, sort_keys=True))
        if len(self.records) > MEMORY_LIMIT:
            drop = len(self.records) - MEMORY_LIMIT
            del self.records[:drop]
            self.first_seq += drop
        for waiter in list(self._waiters):
            flt, fut = waiter
            if not fut.done() and flt.matches(entry):
                fut.set_result(entry)
        return entry

    def event(self, kind, **details):
        return self.add(dir="event", kind=kind, **details)

    def select(self, flt, limit=None):
        found = []
        for entry in self.records:
            if flt.matches(entry):
                found.append(entry)
                if limit and len(found) >= limit:
                    break
        return found

    async def wait(self, flt, timeout):
        """The first record matching `flt` (already held or still to come)."""
        held = self.select(flt, limit=1)
        if held:
            return held[0]
        fut = asyncio.get_event_loop().create_future()
        waiter = (flt, fut)
        self._waiters.append(waiter)
        try:
            return await asyncio.wait_for(fut, timeout)
        finally:
            self._waiters.remove(waiter)


class Filter(object):
    """Matches records by simple conditions.

    Conditions (all must hold):
      since=N      seq greater than N
      dir=in|out|event
      proto=ycht|ymsg|http
      kind=NAME    event kind (for dir=event), or "packet"/"request"/"reply"
      client=NAME  chat name (case-insensitive) or connection id (c7)
      service=N    YMSG service or YCHT type (decimal, or 0x hex)
      status=N     header status
      path=TEXT    HTTP path starts with TEXT
      method=GET|POST
      field.K=V    a YMSG field K with value V (exact); for YCHT K is the
                   1-based field number
      field.K~=V   the same field containing V
      key=K        a YMSG field K is present
      has=TEXT     TEXT occurs anywhere in the raw bytes
    """

    KNOWN = ("since", "dir", "proto", "kind", "client", "service", "status", "path",
             "method", "key", "has")

    def __init__(self, conditions=None):
        self.conditions = dict(conditions or {})
        self.fields = {}
        for name in list(self.conditions):
            if name.startswith("field."):
                key, value = name[6:], self.conditions.pop(name)
                partial = key.endswith("~")
                self.fields[key.rstrip("~")] = (value, partial)
            elif name not in self.KNOWN:
                raise ValueError("unknown filter condition '%s'" % name)
        for name in ("since", "service", "status"):
            if name in self.conditions:
                self.conditions[name] = int(self.conditions[name], 0)

    def matches(self, entry):
        c = self.conditions
        if "since" in c and entry["seq"] <= c["since"]:
            return False
        for name in ("dir", "proto", "kind", "method"):
            if name in c and entry.get(name) != c[name]:
                return False
        if "client" in c:
            want = c["client"].lower()
            if want != (entry.get("client") or "").lower() and want != entry.get("conn"):
                return False
        if "service" in c and entry.get("service") != c["service"]:
            return False
        if "status" in c and entry.get("status") != c["status"]:
            return False
        if "path" in c and not (entry.get("path") or "").startswith(c["path"]):
            return False
        if "has" in c:
            needle = c["has"].encode("latin-1").hex()
            hexed = entry.get("hex") or ""
            if not any(hexed.startswith(needle, i) for i in range(0, len(hexed), 2)):
                return False
        fields = entry.get("fields")
        if "key" in c:
            if not isinstance(fields, list) or not any(
                    isinstance(f, list) and f[0] == c["key"] for f in fields):
                return False
        for key, (value, partial) in self.fields.items():
            if not self._field_matches(fields, key, value, partial):
                return False
        return True

    @staticmethod
    def _field_matches(fields, key, value, partial):
        def same(text):
            return isinstance(text, str) and (value in text if partial else text == value)
        if not isinstance(fields, list):
            return False
        for item in fields:
            if isinstance(item, list) and item[0] == key and same(item[1]):
                return True
        if key.isdigit() and fields and not isinstance(fields[0], list):
            index = int(key) - 1
            return 0 <= index < len(fields) and same(fields[index])
        return False
