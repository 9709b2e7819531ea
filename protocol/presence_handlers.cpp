// Away and back notices and buddy status of both protocols, and the YMSG
// notice of a buddy who left games. A YMSG presence notice that repeats the
// last one within five seconds is ignored (ChatSession::repeatedPresence).
#include <string>
#include <string_view>
#include <vector>

#include "core/text_format.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
// AwayCode passes codes 0 to kLastAwayCode through unchanged and turns any other value into
// kCustomAwayCode.
constexpr int kCustomAwayCode = 10;
constexpr int kLastAwayCode = 11;
// Buddy-mode values above this, or below zero, are reported in HandleYchtBuddyStatus and then
// masked to their low three bits.
constexpr int kKnownBuddyModes = 7;

// A missing, negative or unknown away code counts as the custom one.
int AwayCode(const char* text) {
  const int code = FieldNumber(text, kCustomAwayCode);
  // Examples: 12 and -1 both become 10, and 11 stays 11.
  return code < 0 || code > kLastAwayCode ? kCustomAwayCode : code;
}

// Presence bits from the YMSG state bits of key 13: 4 games, 2 chat, 1 pager.
int PresenceBits(const char* state) {
  const int bits = FieldNumber(state, 0);
  // The bit order is reversed: state 4 gives 1, 2 gives 2 and 1 gives 4. So state 5 gives 1 | 4 =
  // 5, and state 6 gives 1 | 2 = 3; higher bits are dropped.
  return ((bits & 4) ? 1 : 0) | ((bits & 2) ? 2 : 0) | ((bits & 1) ? 4 : 0);
}

bool RepeatedPresence(ChatConnection& connection, const ChatPacket& packet) {
  // The whole payload text and its arrival time go to the session, which decides whether this
  // repeats the last presence notice; the callers return without handling a repeat.
  return connection.session.repeatedPresence(PayloadText(packet), packet.arrivalTicks);
}

// Buddy status from YMSG pairs: each buddy (7) completed by its state (13)
// is one item. False when a buddy's name is too long.
bool ReadBuddyPairs(ChatConnection& connection, unsigned service, const std::vector<YmsgPair>& pairs, size_t first,
                    int mode, BuddyStatusEvent& status) {
  // These carry over from pair to pair, so the buddy and its state may come in either order, with
  // other keys between them.
  const char* buddy = nullptr;
  const char* state = nullptr;
  for (size_t i = first; i < pairs.size(); ++i) {
    const YmsgPair& pair = pairs[i];
    switch (pair.number) {
      case YmsgKey::BuddyName: buddy = pair.value; break;
      case YmsgKey::DeltaState: state = pair.value; break;
      // Known keys that are not used here are passed over silently. Any other key is reported, but
      // the walk goes on.
      case YmsgKey::AcctName: case YmsgKey::UserName: case YmsgKey::BuddyListCount: case YmsgKey::AwayState:
      case YmsgKey::BuddyInfo1: case YmsgKey::BuddyInfo2: case YmsgKey::TextAway: case YmsgKey::AwayIcon:
      case YmsgKey::UserExtras:
        break;
      default:
        ReportUnexpectedField(connection, pair.key, service);
    }
    // A buddy is added as soon as both values are seen, and then both are reset: pairs 7,13,7,13
    // give two buddies. A second 7 before any 13 replaces the first, and a buddy left without a
    // state is dropped.
    if (buddy && state) {
      // One overlong name fails the whole packet, and the caller then drops it without sending the
      // buddies already collected.
      if (NameTooLong(buddy)) return false;
      status.buddies.push_back(BuddyPresence{buddy, mode, PresenceBits(state)});
      buddy = state = nullptr;
    }
  }
  return true;
}
}  // namespace

int YmsgBuddyStatusFrom(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category,
                        const std::vector<YmsgPair>& pairs, size_t first) {
  // ChatLogOn notices give mode 1 and every other service gives mode 2; the same mode applies to
  // every buddy in the packet.
  const int mode = (packet.type & kPacketTypeMask) == YmsgService::ChatLogOn ? 1 : 2;
  BuddyStatusEvent status;
  if (!ReadBuddyPairs(connection, packet.type & kPacketTypeMask, pairs, first, mode, status))
    return DropPacket(connection, packet, category);
  // A status event goes out only when at least one complete buddy was found.
  if (!status.buddies.empty()) connection.events.BuddyStatus(OriginOf(packet, category), status);
  return 0;
}

int HandleYchtAway(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // YCHT away fields come in the order user, room, code, message. The room must be present but is
  // not used.
  YchtFieldWalk fields(packet);
  const char* user = fields.Next();
  if (!fields.Next()) return DropForMissingField(connection, packet, category, "room");
  const char* code = fields.Next();
  if (!code) return DropForMissingField(connection, packet, category, "away");
  const char* message = fields.Next();
  // The name is checked after the field checks. user is null only when the packet has no fields,
  // and then the room check has already dropped the packet.
  if (NameTooLong(user)) return DropPacket(connection, packet, category);
  connection.events.AwayStatus(OriginOf(packet, category), AwayEvent{user, AwayCode(code), message ? message : ""});
  return 0;
}

int HandleYmsgAway(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Only status 1 is handled, and a repeat is ignored before any pair is read.
  if (!ExpectStatus(connection, packet, 1) || RepeatedPresence(connection, packet)) return 0;
  std::vector<AwayEvent> notices;
  const char* user = nullptr;
  const char* code = nullptr;
  const char* state = nullptr;
  const char* message = nullptr;
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    switch (pair.number) {
      case YmsgKey::BuddyName: user = pair.value; break;
      case YmsgKey::AwayState: code = pair.value; break;
      case YmsgKey::DeltaState: state = pair.value; break;
      case YmsgKey::TextAway: message = pair.value; break;
      case YmsgKey::BuddyInfo1: case YmsgKey::BuddyInfo2: case YmsgKey::AwayIcon: break;
      default: ReportUnexpectedField(connection, pair.key, packet.type);
    }
    // A notice is complete once user, code and state have all arrived. A message that comes after
    // that point is held for the next notice, and it is lost if no further notice completes.
    if (user && code && state) {
      if (NameTooLong(user)) return DropPacket(connection, packet, category);
      notices.push_back(AwayEvent{user, AwayCode(code), message ? message : ""});
      user = code = state = message = nullptr;
    }
  }
  // Notices are collected first and sent only after the whole packet has been checked, so an
  // overlong name anywhere means none of them is sent.
  const EventOrigin origin = OriginOf(packet, category);
  for (const AwayEvent& notice : notices) connection.events.AwayStatus(origin, notice);
  return 0;
}

int HandleYmsgBack(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  // A packet with status 0 and no payload is ignored outright, before the repeat check.
  if (packet.status == 0 && packet.length == 0) return 0;
  if (RepeatedPresence(connection, packet)) return 0;
  const std::vector<YmsgPair> pairs = ReadYmsgPairs(connection, packet);
  // Back notices are always handled under the move category, whatever category was passed in.
  return YmsgBuddyStatusFrom(connection, packet, Category(kCategoryMove), pairs, 0);
}

int HandleYmsgBuddyStatus(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // A Disconnect service with status -1 becomes a disconnection notice at once, without the status
  // check, the repeat check or any pair reading.
  if ((packet.type & kPacketTypeMask) == YmsgService::Disconnect && packet.status == -1) {
    connection.events.ServiceNotice(
        OriginOf(packet, category),
        ServiceNoticeEvent{ServiceNoticeEvent::Kind::Disconnection, "*** Yahoo sent you a disconnection notice *poof*", {}});
    return 0;
  }
  if (!ExpectStatus(connection, packet, 1) || RepeatedPresence(connection, packet)) return 0;
  const std::vector<YmsgPair> pairs = ReadYmsgPairs(connection, packet);
  return YmsgBuddyStatusFrom(connection, packet, category, pairs, 0);
}

int HandleYchtBuddyStatus(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  YchtFieldWalk fields(packet);
  // The first field gives the mode for every buddy in the packet; after it, fields come in user
  // and buddymode pairs.
  const int mode = FieldNumber(fields.Next(), 0);
  BuddyStatusEvent status;
  std::vector<std::string> unknownModes;
  while (fields.HasNext()) {
    const char* user = fields.Next();
    const char* buddyMode = fields.Next();
    if (!buddyMode) return DropForMissingField(connection, packet, category, "buddymode");
    if (NameTooLong(user)) return DropPacket(connection, packet, category);
    const int bits = FieldNumber(buddyMode, 0);
    // An out-of-range mode still gets a buddy entry, masked to the low three bits: 12 becomes 4
    // and -1 becomes 7, each with a notice line.
    if (bits > kKnownBuddyModes || bits < 0)
      unknownModes.push_back(FormatString("*** unknown buddymode, mode=%d user=%s", bits, user));
    status.buddies.push_back(BuddyPresence{user, mode, bits & kKnownBuddyModes});
  }
  const EventOrigin origin = OriginOf(packet, category);
  // Unknown-mode lines are sent before the status event, and neither is sent when any pair made
  // the packet drop.
  for (const std::string& line : unknownModes)
    connection.events.ServiceNotice(origin, ServiceNoticeEvent{ServiceNoticeEvent::Kind::UnknownBuddyMode, line, {}});
  if (!status.buddies.empty()) connection.events.BuddyStatus(origin, status);
  return 0;
}

int HandleYmsgGameLogout(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Taken before ReadYmsgPairs cuts up the payload, so the report can still show the packet as it
  // came.
  const ReceivedPacket received(packet);
  // Pairs are read only for status 1; any other status leaves the list empty and leads to the
  // report.
  const std::vector<YmsgPair> pairs = packet.status == 1 ? ReadYmsgPairs(connection, packet) : std::vector<YmsgPair>{};
  if (pairs.empty()) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  // Only the first pair decides: a buddy name gives a games-left notice, the listed state keys are
  // ignored, and any other key is reported.
  switch (pairs[0].number) {
    case YmsgKey::BuddyName: {
      const std::string_view user = pairs[0].value;
      if (NameTooLong(user)) return DropPacket(connection, packet, category);
      const std::string line = FormatString("!!! %s leaves games", pairs[0].value);
      connection.events.ServiceNotice(OriginOf(packet, category),
                                      ServiceNoticeEvent{ServiceNoticeEvent::Kind::GamesLeft, line, user});
      return 0;
    }
    case YmsgKey::AwayState: case YmsgKey::BuddyInfo1: case YmsgKey::DeltaState: case YmsgKey::BuddyInfo2:
      return 0;
    default:
      received.Report(connection, kSpecialCaseLabel);
      return 0;
  }
}
