#include "core/app_record.h"
#include "protocol/packet_builder.h"

void BeginYmsgPacket(PacketBuilder& packet, uint16_t service, const YmsgStatus& status, const ChatSession& session) {
  packet.Reset();
  packet.setProtocol(Protocol::Ymsg);
  packet.Put("YMSG");
  packet.PutByte(App().ymsgVersion10.load() ? 0x0A : 0x09);
  packet.Put(std::string_view("\0\0\0" "\0\0", 5));  // the rest of the version, then the length
  packet.PutByte(static_cast<uint8_t>(service >> 8));
  packet.PutByte(static_cast<uint8_t>(service));
  for (uint8_t b : status) packet.PutByte(b);
  for (uint8_t b : session.sessionId()) packet.PutByte(b);
}

void AppendYmsgField(PacketBuilder& packet, std::string_view key, std::optional<std::string_view> value) {
  packet.Put(key);
  packet.Put(kFieldSeparator);
  if (value) {
    packet.Put(*value);
    packet.Put(kFieldSeparator);
  }
}
