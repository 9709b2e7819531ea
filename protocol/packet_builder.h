#pragma once
// Building outgoing packets: the two headers and the two field encodings.
// A packet is built in a PacketBuilder (4 KB, on the builder's stack); bytes
// beyond its capacity are cut, so no input can overrun it. SendPacket
// (send_packet.h) fills in the length and sends it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/chat_session.h"
#include "protocol/protocol_mode.h"
#include "protocol/wire_names.h"

class PacketBuilder {
 public:
  static constexpr size_t kCapacity = 4096;

  Protocol protocol() const { return protocol_; }
  void setProtocol(Protocol protocol) { protocol_ = protocol; }

  // Appends bytes, cut at the capacity.
  void Put(std::string_view bytes);
  void PutByte(uint8_t byte);
  // Forgets everything written.
  void Reset() { size_ = 0; }

  const uint8_t* data() const { return buffer_; }
  uint8_t* data() { return buffer_; }
  // Bytes written so far, counted from the first header byte.
  size_t size() const { return size_; }
  std::string_view view() const { return {reinterpret_cast<const char*>(buffer_), size_}; }

 private:
  Protocol protocol_ = Protocol::Ycht;
  size_t size_ = 0;
  uint8_t buffer_[kCapacity];
};

// The status bytes of a YMSG header, copied as they are.
using YmsgStatus = std::array<uint8_t, 4>;
inline constexpr YmsgStatus kYmsgStatusNone = {0, 0, 0, 0};

// Starts a YCHT packet: "YCHT", the protocol version ([Options] ProtoByte, 32
// bits), the type zero-extended to 32 bits and a length of 0 (ycht_framing.cpp).
void BeginYchtPacket(PacketBuilder& packet, uint16_t type);
// Starts a YMSG packet: "YMSG", the version bytes (09, or 0A when the session's
// connection speaks version 10, then 00 00 00), a 16-bit length of 0, the
// 16-bit service, the four status bytes and the session's current identifier
// (ymsg_framing.cpp).
void BeginYmsgPacket(PacketBuilder& packet, uint16_t service, const YmsgStatus& status, const ChatSession& session);

// A YCHT field: the text and the byte 0x01.
void AppendYchtField(PacketBuilder& packet, std::string_view text);
// A YMSG field: the key's decimal text, C0 80 and, when a value is given, the
// value and C0 80.
void AppendYmsgField(PacketBuilder& packet, YmsgKey::Value key, std::optional<std::string_view> value);

// The YMSG and incoming field separator.
inline constexpr std::string_view kFieldSeparator = "\xC0\x80";
