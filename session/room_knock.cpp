/*
 * Tells the knock timer whether to knock again by matching the knocked room against the room the
 * user is in, with or without the room number.
 */
#include "session/room_knock.h"

#include "core/chars.h"

namespace {

// The room's name: the text before "::" and before its last ":" number.
std::string_view RoomName(std::string_view room) {
  // "Linux:2::x" becomes "Linux:2" and then "Linux"; "Linux:" and "a:b" keep their colon, because
  // nothing or a non-digit follows it.
  room = room.substr(0, room.find("::"));
  const size_t colon = room.rfind(':');
  if (colon != std::string_view::npos && colon + 1 < room.size() &&
      room.find_first_not_of("0123456789", colon + 1) == std::string_view::npos)
    room = room.substr(0, colon);
  return room;
}

}  // namespace

bool IsSameRoom(std::string_view asked, std::string_view current) {
  if (asked.empty() || current.empty()) return false;
  const std::string_view currentRoom = current.substr(0, current.find("::"));
  const std::string_view askedRoom = asked.substr(0, asked.find("::"));
  if (EqualsNoCase(askedRoom, currentRoom)) return true;
  // With no number in asked, "Linux" matches the current room "linux:2"; asked "Linux:3" does not
  // match "Linux:2", because its own name differs from the text.
  return RoomName(askedRoom) == askedRoom && EqualsNoCase(askedRoom, RoomName(currentRoom));
}

RoomKnock::Step RoomKnock::Tick(std::string_view currentRoom, bool connected) {
  if (room_.empty()) return Step::Idle;
  if (IsSameRoom(room_, currentRoom)) {
    room_.clear();
    return Step::Entered;
  }
  return connected ? Step::Knock : Step::Wait;
}
