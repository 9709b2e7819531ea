#pragma once
// The two packet headers. Each layout is written and read in one file only:
// ycht_framing.cpp (16 bytes: "YCHT", version, type, status word and length)
// and ymsg_framing.cpp (20 bytes: "YMSG", version, length, service, status,
// session identifier). All integers are big-endian.
#include <cstddef>
#include <cstdint>

#include "protocol/chat_packet.h"
#include "protocol/protocol_mode.h"

inline constexpr size_t kYchtHeaderSize = 16;
inline constexpr size_t kYmsgHeaderSize = 20;
inline constexpr size_t HeaderSize(Protocol protocol) {
  return protocol == Protocol::Ycht ? kYchtHeaderSize : kYmsgHeaderSize;
}

// True when `header` begins as a server's header does: "YMSG"; or "YCHT"
// followed by the version 00 00 01 00.
bool HeaderMagicMatches(Protocol protocol, const uint8_t* header);
// True when the `count` bytes could be the start of such a header: they agree
// with that beginning as far as both go.
bool HeaderMagicBegins(Protocol protocol, const uint8_t* bytes, size_t count);

// Takes the type, status, payload length and (YMSG) session identifier of a
// server's header into the record. YCHT: the 32-bit type, bytes 12-13 as the
// status word (sign-extended) and bytes 14-15 as the length. YMSG: the 16-bit
// length and service, the signed 32-bit status and the four session bytes.
void DecodeHeader(Protocol protocol, const uint8_t* header, ChatPacket& packet);

// Writes the payload length into the header of an outgoing packet: YCHT as 32
// bits at offset 12, YMSG as 16 bits at offset 8.
void StoreLength(Protocol protocol, uint8_t* header, uint32_t payloadLength);

namespace wire {
// Big-endian integers of `bytes` bytes (1 to 4).
uint32_t ReadBigEndian(const uint8_t* p, int bytes);
void WriteBigEndian(uint8_t* p, uint32_t value, int bytes);
}  // namespace wire
