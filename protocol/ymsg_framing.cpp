// The YMSG header (20 bytes, big-endian), written and read here only:
//   0 "YMSG" | 4 version 09 or 0A, then 00 00 00 | 8 length (16) | 10 service (16)
//   | 12 status (32) | 16 session identifier (4 bytes as they arrived)
#include <cstring>

#include "protocol/packet_builder.h"
#include "protocol/packet_header.h"

namespace {
constexpr char kMagic[4] = {'Y', 'M', 'S', 'G'};
constexpr size_t kVersionAt = 4, kLengthAt = 8, kServiceAt = 10, kStatusAt = 12, kSessionAt = 16;
}  // namespace

void BeginYmsgPacket(PacketBuilder& packet, uint16_t service, const YmsgStatus& status, const ChatSession& session) {
  uint8_t header[kYmsgHeaderSize] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3]};
  // Byte 4 alone carries the version. Bytes 5 to 7 and the length at offset 8 stay zero from the
  // partial initialiser; StoreYmsgLength writes the length later.
  header[kVersionAt] = session.ymsg10() ? 0x0A : 0x09;
  wire::WriteBigEndian(header + kServiceAt, service, 2);
  // Status and session identifier are copied as raw bytes in the order they already hold, not
  // converted to big-endian.
  std::memcpy(header + kStatusAt, status.data(), status.size());
  const ChatSession::SessionId id = session.sessionId();
  std::memcpy(header + kSessionAt, id.data(), id.size());
  packet.Reset();
  packet.setProtocol(Protocol::Ymsg);
  packet.Put(std::string_view(reinterpret_cast<const char*>(header), sizeof header));
}

void AppendYmsgField(PacketBuilder& packet, YmsgKey::Value key, std::optional<std::string_view> value) {
  packet.Put(YmsgKeyText(key));
  packet.Put(kFieldSeparator);
  // A missing value writes the key and a single separator. An empty value still writes both
  // separators.
  if (value) {
    packet.Put(*value);
    packet.Put(kFieldSeparator);
  }
}

bool YmsgMagicBegins(const uint8_t* bytes, size_t count) {
  // Compares only the bytes available so far, at most four, so a header can be checked while it is
  // still arriving. A count of zero matches.
  return std::memcmp(bytes, kMagic, count < sizeof kMagic ? count : sizeof kMagic) == 0;
}

void DecodeYmsgHeader(const uint8_t* header, ChatPacket& packet) {
  packet.length = wire::ReadBigEndian(header + kLengthAt, 2);
  packet.type = wire::ReadBigEndian(header + kServiceAt, 2);
  // The 32-bit status is read as signed, so 0xFFFFFFFF becomes -1.
  packet.status = static_cast<int32_t>(wire::ReadBigEndian(header + kStatusAt, 4));
  // Kept as the four bytes that arrived. The login handler stores them in the session, and
  // BeginYmsgPacket writes them back the same way.
  std::memcpy(packet.sessionId, header + kSessionAt, 4);
}

void StoreYmsgLength(uint8_t* header, uint32_t payloadLength) {
  wire::WriteBigEndian(header + kLengthAt, payloadLength, 2);
}
