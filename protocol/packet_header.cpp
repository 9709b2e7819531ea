/*
 * Picks the YCHT or YMSG framing code for each header operation, and provides the big-endian
 * helpers those halves use.
 */
#include "protocol/packet_header.h"

// The per-protocol halves live in ycht_framing.cpp and ymsg_framing.cpp.
bool YchtMagicBegins(const uint8_t* bytes, size_t count);
bool YmsgMagicBegins(const uint8_t* bytes, size_t count);
void DecodeYchtHeader(const uint8_t* header, ChatPacket& packet);
void DecodeYmsgHeader(const uint8_t* header, ChatPacket& packet);
void StoreYchtLength(uint8_t* header, uint32_t payloadLength);
void StoreYmsgLength(uint8_t* header, uint32_t payloadLength);

bool HeaderMagicBegins(Protocol protocol, const uint8_t* bytes, size_t count) {
  return protocol == Protocol::Ycht ? YchtMagicBegins(bytes, count) : YmsgMagicBegins(bytes, count);
}

bool HeaderMagicMatches(Protocol protocol, const uint8_t* header) {
  // A full header's check is a prefix check over the header's whole size.
  return HeaderMagicBegins(protocol, header, HeaderSize(protocol));
}

void DecodeHeader(Protocol protocol, const uint8_t* header, ChatPacket& packet) {
  if (protocol == Protocol::Ycht)
    DecodeYchtHeader(header, packet);
  else
    DecodeYmsgHeader(header, packet);
}

void StoreLength(Protocol protocol, uint8_t* header, uint32_t payloadLength) {
  if (protocol == Protocol::Ycht)
    StoreYchtLength(header, payloadLength);
  else
    StoreYmsgLength(header, payloadLength);
}

namespace wire {
// Shifts in one byte at a time, so bytes 01 02 read with `bytes` 2 give 0x0102 (258).
uint32_t ReadBigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

void WriteBigEndian(uint8_t* p, uint32_t value, int bytes) {
  // Fills the buffer from the last byte backwards, so 258 written as 2 bytes gives 01 02; higher
  // bits beyond `bytes` are dropped.
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) p[i] = static_cast<uint8_t>(value);
}
}  // namespace wire
