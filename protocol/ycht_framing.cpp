#include "core/app_record.h"
#include "protocol/packet_builder.h"

namespace {
void PutBigEndian32(PacketBuilder& packet, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) packet.PutByte(static_cast<uint8_t>(value >> shift));
}
}  // namespace

void BeginYchtPacket(PacketBuilder& packet, uint16_t type) {
  packet.Reset();
  packet.setProtocol(Protocol::Ycht);
  packet.Put("YCHT");
  PutBigEndian32(packet, static_cast<uint32_t>(App().options.ProtoByte));
  PutBigEndian32(packet, type);
  PutBigEndian32(packet, 0);
}

void AppendYchtField(PacketBuilder& packet, std::string_view text) {
  packet.Put(text);
  packet.PutByte(0x01);
}
