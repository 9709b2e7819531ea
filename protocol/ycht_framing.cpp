// The YCHT header (16 bytes, big-endian), written and read here only:
//   0 "YCHT" | 4 version | 8 type (32 bits) | 12 status word (16) | 14 length (16)
// Outgoing packets carry the version [Options] ProtoByte and write the length
// as 32 bits over the status word and the length; servers send the version
// 00 00 01 00 and a status word.
#include <cstring>

#include "core/app_record.h"
#include "protocol/packet_builder.h"
#include "protocol/packet_header.h"

namespace {
constexpr size_t kVersionAt = 4, kTypeAt = 8, kStatusAt = 12, kLengthAt = 14;
constexpr uint8_t kServerMagic[8] = {'Y', 'C', 'H', 'T', 0, 0, 1, 0};
}  // namespace

void BeginYchtPacket(PacketBuilder& packet, uint16_t type) {
  uint8_t header[kYchtHeaderSize] = {kServerMagic[0], kServerMagic[1], kServerMagic[2], kServerMagic[3]};
  wire::WriteBigEndian(header + kVersionAt, static_cast<uint32_t>(App().options.ProtoByte), 4);
  wire::WriteBigEndian(header + kTypeAt, type, 4);
  packet.Reset();
  packet.setProtocol(Protocol::Ycht);
  packet.Put(std::string_view(reinterpret_cast<const char*>(header), sizeof header));
}

void AppendYchtField(PacketBuilder& packet, std::string_view text) {
  packet.Put(text);
  packet.PutByte(0x01);
}

bool YchtMagicBegins(const uint8_t* bytes, size_t count) {
  return std::memcmp(bytes, kServerMagic, count < sizeof kServerMagic ? count : sizeof kServerMagic) == 0;
}

void DecodeYchtHeader(const uint8_t* header, ChatPacket& packet) {
  packet.type = wire::ReadBigEndian(header + kTypeAt, 4);
  packet.status = static_cast<int16_t>(wire::ReadBigEndian(header + kStatusAt, 2));
  packet.length = wire::ReadBigEndian(header + kLengthAt, 2);
}

void StoreYchtLength(uint8_t* header, uint32_t payloadLength) {
  wire::WriteBigEndian(header + kStatusAt, payloadLength, 4);
}
