"""What the YCHT and YMSG connections share: reading, sending, faults, records.

A connection reads the client's stream through framing.StreamReader, hands
each packet to its protocol's handler, and sends through an outbox: a queue
worked by one task, so that faults (a stall, a cut-off packet, a reset) act
on the stream in order with the packets around them.
"""

import asyncio
import itertools
import socket
import struct
import traceback

from . import framing
from .record import text

_conn_ids = itertools.count(1)


class Outbox(object):
    def __init__(self, writer, on_error):
        self.writer = writer
        self.on_error = on_error
        self.queue = asyncio.Queue()
        self.closed = False
        self.prefix = b""
        self.cut = None
        self.stall_mid = None
        self.task = asyncio.ensure_future(self._run())

    def put(self, data):
        """Queues one packet, applying the pending one-shot faults to it."""
        if self.closed:
            return
        if self.prefix:
            data, self.prefix = self.prefix + data, b""
        if self.cut is not None:
            data, self.cut = data[:self.cut], None
            self.queue.put_nowait(("data", data))
            self.queue.put_nowait(("close", None))
            self.closed = True
            return
        if self.stall_mid is not None:
            half = len(data) // 2
            self.queue.put_nowait(("data", data[:half]))
            self.queue.put_nowait(("sleep", self.stall_mid))
            self.queue.put_nowait(("data", data[half:]))
            self.stall_mid = None
            return
        self.queue.put_nowait(("data", data))

    def raw(self, data):
        if not self.closed:
            self.queue.put_nowait(("data", data))

    def stall(self, seconds):
        if not self.closed:
            self.queue.put_nowait(("sleep", seconds))

    def close(self):
        if not self.closed:
            self.closed = True
            self.queue.put_nowait(("close", None))

    def reset(self):
        if not self.closed:
            self.closed = True
            self.queue.put_nowait(("reset", None))

    async def _run(self):
        try:
            while True:
                kind, value = await self.queue.get()
                if kind == "data":
                    self.writer.write(value)
                    await self.writer.drain()
                elif kind == "sleep":
                    await asyncio.sleep(value)
                elif kind == "close":
                    self.writer.close()
                    return
                elif kind == "reset":
                    sock = self.writer.get_extra_info("socket")
                    if sock is not None:
                        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                        struct.pack("ii", 1, 0))
                    self.writer.transport.abort()
                    return
        except (ConnectionError, OSError) as exc:
            self.on_error(exc)
        except asyncio.CancelledError:
            pass
        finally:
            self.closed = True


class ChatConnection(object):
    """Base of the two protocol connections (see ycht.py and ymsg.py)."""

    proto = None

    def __init__(self, service, reader, writer):
        self.service = service
        self.world = service.world
        self.recorder = service.recorder
        self.reader = reader
        self.writer = writer
        self.conn_id = "c%d" % next(_conn_ids)
        self.member = None
        self.stream = framing.StreamReader(self.proto)
        self.outbox = Outbox(writer, self._send_failed)
        self.fail_joins = []       # pending join failures set by the control channel
        peer = writer.get_extra_info("peername")
        self.peer = "%s:%s" % peer[:2] if peer else "?"

    # -- identity -----------------------------------------------------------
    @property
    def name(self):
        return self.member.name if self.member else None

    def describe(self):
        member = self.member
        return {
            "id": self.conn_id, "proto": self.proto, "name": self.name,
            "version": getattr(self, "version", None),
            "room": member.place.name if member and member.place else None,
            "peer": self.peer, "server_port": self.server_port(),
        }

    def server_port(self):
        sock = self.writer.get_extra_info("sockname")
        return sock[1] if sock else None

    # -- records ------------------------------------------------------------
    def event(self, kind, **details):
        return self.recorder.event(kind, conn=self.conn_id, client=self.name,
                                   proto=self.proto, **details)

    def warn(self, message, **details):
        return self.event("warning", message=message, **details)

    def record_packet(self, direction, packet, fields):
        self.recorder.add(dir=direction, kind="packet", proto=self.proto, conn=self.conn_id,
                          client=self.name, service=packet.ptype, status=packet.status,
                          version=self._version_text(packet.version),
                          session=packet.session.hex() if packet.session else None,
                          fields=fields, length=len(packet.payload), hex=packet.raw.hex())

    @staticmethod
    def _version_text(version):
        if isinstance(version, (bytes, bytearray)):
            return version.hex()
        return version

    # -- main loop --------------------------------------------------------
    async def serve(self):
        self.event("connect", peer=self.peer, port=self.server_port())
        reason = "closed by client"
        try:
            while True:
                try:
                    data = await self.reader.read(65536)
                except (ConnectionError, OSError) as exc:
                    reason = "receive failed: %s" % exc
                    break
                if not data:
                    break
                for event in self.stream.feed(data):
                    self._stream_event(event)
                if self.stream.broken:
                    reason = "stream broken"
                    break
                if self.outbox.closed:
                    reason = "closed by service"
                    break
        except asyncio.CancelledError:
            reason = "service stopping"
        finally:
            if self.stream.pending():
                self.event("partial-packet", pending=self.stream.pending(),
                           hex=bytes(self.stream.buffer).hex())
            self.event("disconnect", reason=reason)
            if self.member is not None:
                self.world.logout(self.member)
            self.service.forget(self)
            self.outbox.close()

    def _stream_event(self, event):
        kind = event[0]
        if kind == "resync":
            self.event("resync", skipped=event[1], hex=event[2].hex())
        elif kind == "oversized":
            self.event("oversized", length=event[1])
        else:
            packet = event[1]
            self.record_packet("in", packet, self.describe_fields(packet))
            try:
                self.handle(packet)
            except Exception:   # a handler fault must never stop the service
                self.event("handler-error", service=packet.ptype,
                           traceback=traceback.format_exc())

    def _send_failed(self, exc):
        self.event("send-failed", error=str(exc))

    # -- sending ------------------------------------------------------------
    def send_bytes(self, packet_bytes):
        packet = framing.decode_server_packet(self.proto, packet_bytes)
        self.record_packet("out", packet, self.describe_server_fields(packet))
        self.outbox.put(packet_bytes)

    def send_raw(self, data):
        self.recorder.add(dir="out", kind="raw", proto=self.proto, conn=self.conn_id,
                          client=self.name, hex=data.hex(), length=len(data))
        self.outbox.raw(data)

    def kick(self, reason):
        self.event("kicked", reason=reason)
        self.close()

    def close(self):
        self.outbox.close()

    def reset(self):
        self.outbox.reset()

    # -- protocol specific (overridden) ------------------------------------
    def handle(self, packet):
        raise NotImplementedError

    def describe_fields(self, packet):
        raise NotImplementedError

    def describe_server_fields(self, packet):
        raise NotImplementedError

    def pop_join_failure(self):
        return self.fail_joins.pop(0) if self.fail_joins else None

    def join_room(self, room_text):
        """Joins the room, or answers with the protocol's failure (a failure a
        test forced first, else the world's refusal)."""
        reason = self.pop_join_failure()
        if reason is None:
            reason = self.world.join(self.member, room_text)
        if reason is not None:
            self._join_failed(room_text, reason)


def ymsg_fields_json(payload):
    pairs, leftover = framing.split_ymsg_fields(payload)
    fields = [[text(k), text(v)] for k, v in pairs]
    if leftover:
        fields.append(["", text(leftover)])
    return fields
