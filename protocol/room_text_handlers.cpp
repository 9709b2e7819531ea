// Room text, emotes and thoughts of both protocols: the fields are taken out
// of the packet and handed on as one room-text event.
#include <cstring>
#include <string_view>

#include "core/debug_log.h"
#include "protocol/field_walk.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
// An over-long sender name drops the whole packet. Otherwise the event goes to the connection's
// receiver with the packet's origin.
void Deliver(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
             const RoomTextEvent& event) {
  if (NameTooLong(event.user))
    DropPacket(connection, packet, category);
  else
    connection.events.RoomText(OriginOf(packet, category), event);
}

// Maps the YMSG text mode to a category: "2" is an emote, "3" is a thought, and "1" or any other
// value is plain room text.
const PacketCategory& CategoryOfMode(std::string_view mode) {
  if (mode == "2") return Category(kCategoryEmote);
  if (mode == "3") return Category(kCategoryThought);
  return Category(kCategoryText);
}
}  // namespace

int HandleYchtRoomText(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Only packets with status 0 carry a line; any others are ignored without a report.
  if (packet.status != 0) return 0;
  // The local-packet bit in the type marks the line as the user's own.
  const bool ownLine = (packet.type & kLocalPacketBit) != 0;
  YchtFieldWalk fields(packet);
  // Fields come in order: room, user, text, then an optional extra that defaults to empty.
  const char* room = fields.Next();
  const char* user = fields.Next();
  if (!user) return DropForMissingField(connection, packet, category, "user");
  const char* text = fields.Next();
  if (!text) return DropForMissingField(connection, packet, category, "text");
  const char* extra = fields.Next();
  Deliver(connection, packet, category, RoomTextEvent{user, room, text, extra ? extra : "", ownLine});
  return 0;
}

int HandleYmsgRoomText(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  // A report shows the packet as it came; keep a copy only when reports are on.
  const bool reporting = DebugEnabled(kDebugMalformed);
  ChatPacket received;
  if (reporting) std::memcpy(&received, &packet, sizeof packet);
  const char* room = nullptr;
  const char* user = nullptr;
  const char* text = nullptr;
  const char* mode = nullptr;
  bool unexpected = false;
  YmsgPair pair;
  // Each known key keeps its last value. Any other key is reported and marks the packet for a full
  // report.
  for (char* p = packet.payload; (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;) {
    switch (pair.number) {
      case YmsgKey::RoomName: room = pair.value; break;
      case YmsgKey::GuestName: user = pair.value; break;
      case YmsgKey::UserText: text = pair.value; break;
      case YmsgKey::TextMode: mode = pair.value; break;
      default:
        ReportUnexpectedField(connection, pair.key, packet.type);
        unexpected = true;
    }
  }
  // A mode other than 1, 2 or 3 is reported, but the line is still delivered as plain text.
  if (mode && std::strcmp(mode, "1") && std::strcmp(mode, "2") && std::strcmp(mode, "3")) {
    ReportUnexpectedTextMode(connection, mode, packet.type);
  }
  // The full report needs malformed-packet debugging on, plus an unknown key or any of the four
  // fields absent.
  if (reporting && (unexpected || !room || !user || !text || !mode))
    ReportPacket(connection, received, kSpecialCaseLabel);
  // Without user or text nothing is delivered. A missing room becomes empty, and YMSG lines are
  // never flagged as the user's own.
  if (!user || !text) return 0;
  Deliver(connection, packet, CategoryOfMode(mode ? mode : "1"),
          RoomTextEvent{user, room ? room : "", text, "", false});
  return 0;
}
