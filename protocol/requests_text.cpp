// Requests that carry text: room text, emotes, thoughts, private messages,
// dice and the back channel.
#include <string>

#include "protocol/line_kind.h"
#include "protocol/request_support.h"
#include "protocol/requests.h"
#include "protocol/send_packet.h"
#include "protocol/style_tag.h"

namespace {
constexpr YmsgStatus kPrivateMessageStatus = {0x5A, 0x55, 0xAA, 0x2E};
}  // namespace

int SendLineOfKind(ChatConnection& connection, LineKind kind, std::string_view room, std::string_view text) {
  connection.session.counters.messagesSent.fetch_add(1);
  connection.events.MessageSent();
  std::string wrapped;
  if (kind == LineKind::Think) {
    wrapped = WrapThought(text);
    text = wrapped;
  }
  PacketBuilder packet;
  if (connection.ycht()) {
    BeginYchtPacket(packet, YchtType::Text);
    AppendYchtField(packet, room);
    packet.Put(text);
    AppendStyleTag(packet, connection.events);
  } else {
    BeginYmsgPacket(packet, YmsgService::ChatText, kYmsgStatusNone, connection.session);
    AppendYmsgField(packet, YmsgKey::UserName, ChatId());
    AppendYmsgField(packet, YmsgKey::RoomName, room);
    AppendYmsgField(packet, YmsgKey::UserText, std::nullopt);
    packet.Put(text);
    AppendStyleTag(packet, connection.events);
    packet.Put(kFieldSeparator);
    AppendYmsgField(packet, YmsgKey::TextMode, YmsgTextMode(kind));
  }
  return SendPacket(connection, packet, RequestLabelOf(kind));
}

int SendText(ChatConnection& connection, std::string_view room, std::string_view text) {
  return SendLineOfKind(connection, LineKind::Speak, room, text);
}

int SendEmote(ChatConnection& connection, std::string_view room, std::string_view text) {
  return SendLineOfKind(connection, LineKind::Emote, room, text);
}

int SendThought(ChatConnection& connection, std::string_view room, std::string_view text) {
  return SendLineOfKind(connection, LineKind::Think, room, text);
}

int SendPrivateMessage(ChatConnection& connection, std::string_view sender, std::string_view recipient,
                       std::string_view text) {
  PacketBuilder packet;
  if (connection.ycht()) {
    BeginYchtPacket(packet, YchtType::PrivateMessage);
    AppendYchtField(packet, sender);
    AppendYchtField(packet, recipient);
    packet.Put(text);
  } else {
    BeginYmsgPacket(packet, YmsgService::PmYmsg, kPrivateMessageStatus, connection.session);
    AppendYmsgField(packet, YmsgKey::UserName, sender);
    AppendYmsgField(packet, YmsgKey::PmToUserName, recipient);
    AppendYmsgField(packet, YmsgKey::PmText, text);
  }
  return SendPacket(connection, packet, "send the PM");
}

int RollDice(ChatConnection& connection, std::string_view argument) {
  if (!connection.ycht()) return RefuseForYmsg(connection, "dice", 0);
  PacketBuilder packet;
  BeginYchtPacket(packet, YchtType::Command);
  packet.Put("roll ");
  packet.Put(argument);
  return SendPacket(connection, packet, "roll the dice");
}

int SendRumor(ChatConnection& connection, std::string_view text) {
  if (!connection.ycht()) return RefuseForYmsg(connection, "rumor", 0);
  PacketBuilder packet;
  BeginYchtPacket(packet, YchtType::Rumor);
  packet.Put("A\xC0\x80" "0");
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    packet.PutByte(static_cast<uint8_t>(b << 4 | b >> 4));
  }
  return SendPacket(connection, packet, "talk on the back channel");
}

int SendRawPacket(ChatConnection& connection, uint16_t code, std::string_view payload) {
  PacketBuilder packet;
  if (connection.ycht())
    BeginYchtPacket(packet, code);
  else
    BeginYmsgPacket(packet, code, kYmsgStatusNone, connection.session);
  packet.Put(payload);
  return SendPacket(connection, packet, "send a raw packet");
}
