// Departures of both protocols: one event per departing user. The user's own
// departure ends the room's authorisation.
#include <string_view>
#include <vector>

#include "protocol/handler_support.h"
#include "protocol/handlers.h"

namespace {
void Depart(ChatConnection& connection, const EventOrigin& origin, std::string_view room, std::string_view user) {
  // When IsChatId accepts the departing user, the room's authorisation is cleared before the
  // departure event goes out.
  if (IsChatId(user)) connection.session.roomAuthorised = false;
  connection.events.Departure(origin, DepartureEvent{room, user});
}
}  // namespace

int HandleYchtDeparture(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  YchtFieldWalk fields(packet);
  const char* room = fields.Next();
  const char* user = fields.Next();
  // The fields are the room, then the user; without a second field the packet is dropped as
  // missing "user".
  if (!user) return DropForMissingField(connection, packet, category, "user");
  if (NameTooLong(user)) return DropPacket(connection, packet, category);
  Depart(connection, OriginOf(packet, category), room, user);
  return 0;
}

int HandleYmsgDeparture(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  std::string_view room;
  std::vector<std::string_view> users;
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    if (pair.number == YmsgKey::RoomName) room = pair.value;
    if (pair.number == YmsgKey::GuestName) users.push_back(pair.value);
  }
  // Every name is checked before any event is sent, so one overlong name drops the whole packet
  // with no partial departures. The room is the last RoomName pair, or empty if there is none.
  for (std::string_view user : users)
    if (NameTooLong(user)) return DropPacket(connection, packet, category);
  const EventOrigin origin = OriginOf(packet, category);
  for (std::string_view user : users) Depart(connection, origin, room, user);
  return 0;
}
