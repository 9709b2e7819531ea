// The YCHT texts of the server (adverts, buddy messages, announcements,
// errors, help, "not a user", the logout notice), dice results and the back
// channel.
#include <string>
#include <string_view>

#include "protocol/handler_support.h"
#include "protocol/handlers.h"

namespace {
// Shared by the plain YCHT text handlers: the whole payload text goes to the receiver as a server
// text of the given kind, carrying only the type bits kPacketTypeMask keeps.
int Text(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
         ServerTextEvent::Kind kind) {
  connection.events.ServerText(OriginOf(packet, category),
                               ServerTextEvent{kind, packet.type & kPacketTypeMask, PayloadText(packet)});
  return 0;
}

// The back channel's text: each byte with its two 4-bit halves exchanged.
std::string SwapHalves(std::string_view data) {
  std::string text(data);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: byte 0x4A becomes 0xA4. The swap is its own inverse, so applying it twice gives the
    // input back.
    c = static_cast<char>(((byte & 0x0F) << 4) | (byte >> 4));
  }
  return text;
}
}  // namespace

// Each handler below only picks the kind of server text; none checks fields or names.
int HandleYchtLogout(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::Logout);
}
int HandleYchtBuddyMessage(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::BuddyMessage);
}
int HandleYchtAdvert(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::Advert);
}
int HandleYchtAnnouncement(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::Announcement);
}
int HandleYchtError(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::Error);
}
int HandleYchtNotUser(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::NotUser);
}
int HandleYchtHelp(ChatConnection& c, ChatPacket& p, const PacketCategory& k) {
  return Text(c, p, k, ServerTextEvent::Kind::Help);
}

int HandleYchtDice(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Fields are the user, then the dice result; only a missing text is reported by field name.
  YchtFieldWalk fields(packet);
  const char* user = fields.Next();
  const char* text = fields.Next();
  if (!text) return DropForMissingField(connection, packet, category, "text");
  // An over-long user name drops the packet instead of delivering a dice line.
  if (NameTooLong(user)) return DropPacket(connection, packet, category);
  connection.events.SideText(OriginOf(packet, category), SideTextEvent{SideTextEvent::Kind::Dice, user, text});
  return 0;
}

// Fields: the room, the sender, then 'A' and '0' followed by the encoded text
// (the bytes C0 80 between them are the field separator).
int HandleYchtRumor(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  YchtFieldWalk fields(packet);
  // The room field is skipped, so the rumor event carries no room.
  fields.Next();
  const char* sender = fields.Next();
  if (!sender) return DropForMissingField(connection, packet, category, "User");
  const char* marker = fields.Next();
  // Data is read only when a marker exists, so a missing marker is reported as missing Data.
  const char* data = marker ? fields.Next() : nullptr;
  if (!data) return DropForMissingField(connection, packet, category, "Data");
  const std::string_view encoded = data;
  // The packet is dropped for any marker but "A", for data without a leading '0' and at least one
  // more byte, or for an over-long sender name.
  if (std::string_view(marker) != "A" || encoded.size() < 2 || encoded[0] != '0' || NameTooLong(sender))
    return DropPacket(connection, packet, category);
  // The leading '0' is cut before the swap; e.g. data "0\x46" yields "d".
  const std::string text = SwapHalves(encoded.substr(1));
  connection.events.SideText(OriginOf(packet, category), SideTextEvent{SideTextEvent::Kind::Rumor, sender, text});
  return 0;
}
