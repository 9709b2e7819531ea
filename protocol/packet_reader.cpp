#include "protocol/packet_reader.h"

#include <cstring>
#include <string_view>

#include "core/app_record.h"
#include "core/calibration.h"
#include "core/text_format.h"
#include "protocol/packet_log.h"
#include "protocol/protocol_mode.h"
#include "protocol/system_lines.h"

namespace {
constexpr size_t kDrainChunk = 1024;

bool Closing() { return App().closing.load(); }

// Reads exactly `n` bytes or reports why not.
bool ReadExactly(ChatConnection& connection, uint8_t* buffer, size_t n, const char* label) {
  if (n == 0) return true;
  int got = connection.transport.Receive(buffer, n, label);
  if (got == static_cast<int>(n)) return true;
  if (got < 0) return false;  // the transport has reported it
  if (connection.transport.HasSocket()) {
    WriteSystemLine(connection.window,
                    FormatString("*** %s expected %d bytes of data, but %s%d %s received.", label, static_cast<int>(n),
                                 got == 0 ? "" : "only ", got, got == 1 ? "was" : "were"));
  } else {
    WriteSystemLine(connection.window, "*** The connection is closed.");
  }
  return false;
}

bool MagicMatches(Protocol protocol, const uint8_t* header) {
  if (protocol == Protocol::Ymsg) return std::memcmp(header, "YMSG", 4) == 0;
  return std::memcmp(header, "YCHT\0\0\x01\0", 8) == 0;
}

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

void DecodeHeader(Protocol protocol, const uint8_t* header, ChatPacket& packet) {
  if (protocol == Protocol::Ycht) {
    packet.type = BigEndian(header + 8, 4);
    packet.status = static_cast<int16_t>(BigEndian(header + 12, 2));
    packet.length = BigEndian(header + 14, 2);
  } else {
    packet.length = BigEndian(header + 8, 2);
    packet.type = BigEndian(header + 10, 2);
    packet.status = static_cast<int32_t>(BigEndian(header + 12, 4));
    std::memcpy(packet.sessionId, header + 16, 4);
  }
}

// Skips bytes until the header buffer holds a valid header. False when a read failed.
bool Resynchronize(ChatConnection& connection, Protocol protocol, uint8_t* header) {
  const size_t size = HeaderSize(protocol);
  int skipped = 0;
  while (!MagicMatches(protocol, header)) {
    if (skipped == 0) WriteSystemLine(connection.window, "*** Resynchronizing on incoming data.");
    LogResync(skipped, std::string_view(reinterpret_cast<const char*>(header), size));
    const void* y = std::memchr(header + 1, 'Y', size - 1);
    size_t p = y ? static_cast<size_t>(static_cast<const uint8_t*>(y) - header) : size;
    std::memmove(header, header + p, size - p);
    if (!ReadExactly(connection, header + size - p, p, "Read packet header")) return false;
    skipped += static_cast<int>(p);
  }
  if (skipped > 0) WriteSystemLine(connection.window, FormatString("*** Resynchronized after %d bytes.", skipped));
  return true;
}

// Reads and throws away the payload of an oversized packet. False on a receive error.
bool DrainHugePacket(ChatConnection& connection, uint32_t length) {
  WriteSystemLine(connection.window,
                  FormatString("*** huge (%d bytes) incoming yahoo packet rejected.", static_cast<int>(length)));
  uint8_t scratch[kDrainChunk];
  uint32_t remaining = length;
  while (remaining > 0 && !Closing()) {
    size_t chunk = remaining < kDrainChunk ? remaining : kDrainChunk;
    int got = connection.transport.Receive(scratch, chunk, "eat huge packet");
    if (got < 0) return false;
    if (got == 0) break;
    remaining -= static_cast<uint32_t>(got);
  }
  WriteSystemLine(connection.window, "*** Finished eating huge packet.");
  return true;
}
}  // namespace

int ReadPacket(ChatConnection& connection, ChatPacket& packet) {
  if (!connection.transport.HasSocket() || !connection.transport.WaitForData()) return 0;
  const Protocol protocol = CurrentProtocol();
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
