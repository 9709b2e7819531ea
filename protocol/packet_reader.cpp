#include "protocol/packet_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/app_record.h"
#include "core/calibration.h"
#include "protocol/handlers.h"
#include "protocol/local_echo.h"
#include "protocol/packet_log.h"
#include "protocol/packet_header.h"
#include "protocol/protocol_notices.h"

namespace {
constexpr size_t kDrainChunk = 1024;

bool Closing() { return App().closing.load(); }

void Tell(ChatConnection& connection, const ProtocolNotice& notice) { Notify(connection.window, notice); }

// Reads exactly `n` bytes or reports why not.
bool ReadExactly(ChatConnection& connection, uint8_t* buffer, size_t n, const char* label) {
  if (n == 0) return true;
  int got = connection.transport.Receive(buffer, n, label);
  if (got == static_cast<int>(n)) return true;
  if (got < 0) return false;  // the transport has reported it
  if (connection.transport.HasSocket())
    Tell(connection,
         {.kind = ProtocolNotice::Kind::ShortRead, .subject = label, .number = static_cast<int64_t>(n), .count = got});
  else
    Tell(connection, {.kind = ProtocolNotice::Kind::ReadOnClosed});
  return false;
}

// The first offset after the buffer's first byte from which the rest of the
// buffer could still begin a valid header (the size when none can): a valid
// header never starts at a byte skipped here, and a run of garbage costs one
// receive per buffer, not one per byte.
size_t NextCandidate(Protocol protocol, const uint8_t* header, size_t size) {
  for (size_t p = 1; p < size; ++p)
    if (HeaderMagicBegins(protocol, header + p, size - p)) return p;
  return size;
}

// Skips bytes until the header buffer holds a valid header. False when a read failed.
bool Resynchronize(ChatConnection& connection, Protocol protocol, uint8_t* header) {
  const size_t size = HeaderSize(protocol);
  uint64_t skipped = 0;
  while (!HeaderMagicMatches(protocol, header)) {
    if (skipped == 0) Tell(connection, {.kind = ProtocolNotice::Kind::Resynchronizing});
    LogResync(skipped, std::string_view(reinterpret_cast<const char*>(header), size));
    const size_t p = NextCandidate(protocol, header, size);
    std::memmove(header, header + p, size - p);
    if (!ReadExactly(connection, header + size - p, p, "Read packet header")) return false;
    skipped += p;
  }
  if (skipped > 0)
    Tell(connection, {.kind = ProtocolNotice::Kind::Resynchronized, .count = static_cast<int64_t>(skipped)});
  return true;
}

// Reads and throws away the payload of an oversized packet. False on a receive error.
bool DrainHugePacket(ChatConnection& connection, uint32_t length) {
  Tell(connection, {.kind = ProtocolNotice::Kind::HugePacket, .count = length});
  uint8_t scratch[kDrainChunk];
  uint32_t remaining = length;
  while (remaining > 0 && !Closing()) {
    size_t chunk = remaining < kDrainChunk ? remaining : kDrainChunk;
    int got = connection.transport.Receive(scratch, chunk, "eat huge packet");
    if (got < 0) return false;
    if (got == 0) break;
    remaining -= static_cast<uint32_t>(got);
  }
  Tell(connection, {.kind = ProtocolNotice::Kind::HugePacketEaten});
  return true;
}
}  // namespace

int ReadPacket(ChatConnection& connection, ChatPacket& packet) {
  const std::shared_ptr<SocketWake> wake = connection.session.ownLines.Wake();
  if (!connection.transport.HasSocket() ||
      !connection.transport.WaitForData(
          [&connection] {
            RunOwnLines(connection);
            RunDueEntryRetry(connection);
          },
          wake.get()))
    return 0;
  const Protocol protocol = connection.protocol();
  const size_t size = HeaderSize(protocol);
  std::memset(&packet, 0, sizeof packet);
  uint8_t header[kYmsgHeaderSize];
  for (;;) {
    if (!ReadExactly(connection, header, size, "Read packet header")) return 0;
    if (!Resynchronize(connection, protocol, header)) return 0;
    DecodeHeader(protocol, header, packet);
    connection.session.counters.packetsReceived.fetch_add(1);
    if (packet.length < kHugePacketLength) break;
    if (!DrainHugePacket(connection, packet.length)) return 0;
  }
  packet.payload[packet.length] = 0;
  if (!ReadExactly(connection, reinterpret_cast<uint8_t*>(packet.payload), packet.length, "Read packet data")) return 0;
  packet.arrivalTicks = ReadTicks();
  return 1;
}
