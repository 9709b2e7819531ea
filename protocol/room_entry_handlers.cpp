// Room entries, their refusals and arrivals of both protocols, and the YMSG
// goto refusal. The handlers take the room-change counter off for a refusal
// and bound the retries of a room that is not ready; the room change itself,
// the user list and the forced-move check belong to the session.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_format.h"
#include "platform/clock.h"
#include "core/app_record.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/requests.h"

namespace {
constexpr unsigned kRetryPauseMs = 1000;
constexpr int kRefreshed = 1;          // mode bit of a room the server refreshed
constexpr int kWebcamFlag = 16;        // a user with a webcam
constexpr int kVoiceFlag = 32;         // a user with voice
constexpr int kArrivalFlag = 1;        // every arrival carries it
constexpr unsigned kVoiceCapabilities = 0x440;
constexpr unsigned kWebcamCapabilities = 0x450;

// The room the server named answers the room the user asked for: the wanted
// room's text before "::", the same without regard to case, or with the
// lobby the server chose behind a ":".
bool IsWantedRoom(std::string_view room, std::string_view wanted) {
  wanted = wanted.substr(0, wanted.find("::"));
  if (wanted.empty()) return false;
  if (SameNoCase(room, wanted)) return true;
  return room.size() > wanted.size() && room[wanted.size()] == ':' &&
         SameNoCase(room.substr(0, wanted.size()), wanted);
}

bool AskedFor(ChatConnection& connection, std::string_view room) {
  return connection.session.expectedRoomChanges.load() > 0 && IsWantedRoom(room, connection.session.wantedRoom());
}

void Refuse(ChatConnection& connection, const EventOrigin& origin, RoomRefusalEvent::Kind kind, int code,
            std::string_view line, bool retrying = false) {
  connection.events.RoomRefused(origin, RoomRefusalEvent{kind, code, line, retrying});
}

void ServiceLine(ChatConnection& connection, const EventOrigin& origin, ServiceNoticeEvent::Kind kind,
                 std::string_view line) {
  connection.events.ServiceNotice(origin, ServiceNoticeEvent{kind, line, {}});
}

// ---- YCHT

// The value of `key` (".rmcat=") in a room's property string, up to the next "&".
std::string_view PropertyValue(std::string_view properties, std::string_view key) {
  const size_t at = properties.find(key);
  if (at == std::string_view::npos) return {};
  const std::string_view value = properties.substr(at + key.size());
  return value.substr(0, value.find('&'));
}

// The user list of a YCHT entry: entries name 02 attributes, separated by 01;
// attributes beginning with '1' give flag 16. A list without 02 in its first
// 32 characters is one user. False when a name is too long.
bool ParseYchtUsers(std::string_view list, std::vector<RoomUser>& users) {
  if (list.substr(0, kMaxNameLength).find('\x02') == std::string_view::npos) {
    if (!list.empty()) users.push_back(RoomUser{list, 0});
    return !NameTooLong(list);
  }
  for (;;) {
    const size_t end = list.find('\x01');
    const std::string_view entry = list.substr(0, end);
    const size_t mark = entry.find('\x02');
    const std::string_view name = entry.substr(0, mark);
    const std::string_view attributes = mark == std::string_view::npos ? "" : entry.substr(mark + 1);
    if (NameTooLong(name)) return false;
    if (!name.empty()) users.push_back(RoomUser{name, !attributes.empty() && attributes[0] == '1' ? kWebcamFlag : 0});
    if (end == std::string_view::npos) return true;
    list.remove_prefix(end + 1);
  }
}

// A YCHT refusal by status; false when the status is not one.
bool RefuseYchtEntry(ChatConnection& connection, const EventOrigin& origin, int status) {
  const char* line = nullptr;
  switch (status) {
    case -33: line = "*** The room is private, you must be invited to join."; break;
    case -11: line = "*** Unknown or offline user."; break;
    case -1: line = "*** General chat error."; break;
    default: return false;
  }
  if (status != -1) connection.session.consumeRoomChange();
  Refuse(connection, origin, RoomRefusalEvent::Kind::Entry, status, line);
  return true;
}

// ---- YMSG

const char* YmsgEntryReason(int code) {
  switch (code) {
    case -33: return "the room is private and you must be invited to join";
    case -32: return "you need to be a signed in club member";
    case -15: return "the room is not ready, try again";
    case -1: return "access is denied (try login again)";
    case 16: return "you are already in the room";
    default: return "of some unknown reason";
  }
}

const char* GotoReason(int code) {
  switch (code) {
    case -35: return "the room is full";
    case -33: return "the room is private and you must be invited to join";
    case -32: return "you need to be a member to join this club?";
    case -11: return "the user is offline or unknown";
    case -1: return "access is denied (try login again)";
    case 16: return "you are already in the room";
    default: return "of some unknown reason";
  }
}

// "*** The room %s is full, try /knock or /join %s": the wanted room, and the
// same cut before "::" and before its last ":" (another lobby of the room).
std::string RoomFullLine(const std::string& wanted) {
  std::string other = wanted.substr(0, wanted.find("::"));
  const size_t lobby = other.rfind(':');
  if (lobby != std::string::npos) other.resize(lobby);
  return FormatString("*** The room %s is full, try /knock or /join %s", wanted.c_str(), other.c_str());
}

// A YMSG entry refused with `code`: the refusal, and for a room that is not
// ready the bounded retry.
void RefuseYmsgEntry(ChatConnection& connection, const EventOrigin& origin, int code) {
  ChatSession& session = connection.session;
  const std::string wanted = session.wantedRoom();
  const std::string line = code == -35 ? RoomFullLine(wanted)
                                       : FormatString("*** Room entry to '%s' failed because %s.  (err: %d)",
                                                      wanted.c_str(), YmsgEntryReason(code), code);
  // Only an entry the user asked for is asked for again: an unrequested
  // refusal must not make the client join anything.
  const bool asked = session.expectedRoomChanges.load() > 0;
  session.consumeRoomChange();
  constexpr int kNotReady = -15;
  const bool retrying = asked && code == kNotReady && session.entryRetries.load() < kMaxEntryRetries;
  Refuse(connection, origin, RoomRefusalEvent::Kind::Entry, code, line, retrying);
  if (code != kNotReady || !asked) return;
  if (!retrying) {
    session.entryRetries = 0;
    ServiceLine(connection, origin, ServiceNoticeEvent::Kind::EntryRetry,
                FormatString("*** Stopped retrying '%s': the room was still not ready after %d tries.",
                             wanted.c_str(), kMaxEntryRetries));
    return;
  }
  ++session.entryRetries;
  ServiceLine(connection, origin, ServiceNoticeEvent::Kind::EntryRetry, "Retrying room join");
  // The reader goes on reading meanwhile; it sends the join when the pause is over.
  session.scheduleEntryRetry(wanted, platform::TickMs() + kRetryPauseMs);
}

// The flags of a user by its capabilities (key 113).
int CapabilityFlags(const char* value) {
  const uint32_t capabilities = UnsignedFieldNumber(value, 0);
  int flags = 0;
  if ((capabilities & kVoiceCapabilities) == kVoiceCapabilities) flags |= kVoiceFlag;
  if ((capabilities & kWebcamCapabilities) == kWebcamCapabilities) flags |= kWebcamFlag;
  return flags;
}

// The pairs of a YMSG entry behind its room (key 104).
struct YmsgEntry {
  const char* webcamAuth = nullptr;
  const char* title = nullptr;
  const char* count = nullptr;
  const char* category = nullptr;
  const char* space = nullptr;
  const char* voiceAuth = nullptr;
  std::vector<RoomUser> users;  // flags from the capabilities, without the arrival flag
};

// Reads the room's pairs up to the first user (109), then the users and their
// capabilities (113). False when a user name is too long.
bool ReadYmsgEntry(const std::vector<YmsgPair>& pairs, YmsgEntry& entry) {
  size_t i = 1;
  for (; i < pairs.size() && pairs[i].number != YmsgKey::GuestName; ++i) {
    const char* value = pairs[i].value;
    switch (pairs[i].number) {
      case YmsgKey::WebcamAuth: entry.webcamAuth = value; break;
      case YmsgKey::RoomTitle: entry.title = value; break;
      case YmsgKey::GuestListCount: entry.count = value; break;
      case YmsgKey::RoomCategory: entry.category = value; break;
      case YmsgKey::RoomSpace: entry.space = value; break;
      case YmsgKey::VoiceAuth: entry.voiceAuth = value; break;
      default: break;  // room flags and the rest
    }
  }
  for (; i < pairs.size(); ++i) {
    if (pairs[i].number == YmsgKey::GuestName) {
      if (NameTooLong(pairs[i].value)) return false;
      entry.users.push_back(RoomUser{pairs[i].value, 0});
    } else if (pairs[i].number == YmsgKey::Capabilities && !entry.users.empty()) {
      entry.users.back().flags |= CapabilityFlags(pairs[i].value);
    }
  }
  return true;
}

std::string_view Or(const char* value) { return value ? std::string_view(value) : std::string_view(); }
}  // namespace

void RunDueEntryRetry(ChatConnection& connection) {
  ChatSession& session = connection.session;
  std::optional<std::string> room = session.takeDueEntryRetry(platform::TickMs());
  // A join the user made during the pause, or the program closing, wins.
  if (!room || App().closing.load() || session.wantedRoom() != *room) return;
  JoinRoom(connection, *room);
}

int HandleYchtRoomEntry(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  ChatSession& session = connection.session;
  const EventOrigin origin = OriginOf(packet, category);
  constexpr int kRefreshStatus = 16;
  if (RefuseYchtEntry(connection, origin, packet.status)) return 0;
  const bool refreshed = packet.status == kRefreshStatus;
  const int status = refreshed ? 0 : packet.status;
  YchtFieldWalk fields(packet);
  if (refreshed) fields.Next();  // a refreshed room comes one field later
  const char* room = fields.Next();
  if (!room) return DropForMissingField(connection, packet, category, "room");
  const char* title = fields.Next();
  const char* properties = title ? fields.Next() : nullptr;
  if (!properties) {
    session.consumeRoomChange();
    const std::string line = FormatString("*** The room %s is full, try /knock or /join %s",
                                          session.wantedRoom().c_str(), title ? title : "");
    connection.events.ServiceNotice(origin, ServiceNoticeEvent{ServiceNoticeEvent::Kind::RoomFull, line, {}});
    return 0;
  }
  if (!fields.Next()) return DropForMissingField(connection, packet, category, "unknown1");
  const char* list = fields.Next();
  if (!list) return DropForMissingField(connection, packet, category, "user");
  const char* webcam = fields.Next() ? fields.Next() : nullptr;
  std::vector<RoomUser> users;
  const bool hasProperties = std::string_view(properties).size() >= 2;
  if (!ParseYchtUsers(list, users) || (hasProperties && std::string_view(room).size() >= kRoomNameLimit))
    return DropPacket(connection, packet, category);
  if (refreshed)
    ServiceLine(connection, origin, ServiceNoticeEvent::Kind::RoomRefresh,
                FormatString("Refreshing room list for %s", room));
  if (webcam && status != 0) {
    ServiceLine(connection, origin, ServiceNoticeEvent::Kind::EntryNotice, room);
    return 0;
  }
  const bool askedFor = AskedFor(connection, room);
  const bool ownEntry = users.size() == 1 && IsChatId(users[0].name) && askedFor;
  if (!hasProperties && users.size() < 2 && !ownEntry) {
    if (!users.empty())
      connection.events.Arrival(origin, ArrivalEvent{room, users[0].name, kArrivalFlag | users[0].flags});
    return 0;
  }
  RoomEntryEvent entry{room, title, {}, {}, {}, Or(webcam), hasProperties, refreshed, static_cast<int>(users.size()),
                       std::move(users)};
  entry.mode = (refreshed ? kRefreshed : 0) | session.takeRejoinFlags();
  entry.askedFor = askedFor;
  if (hasProperties) {
    entry.category = PropertyValue(properties, ".rmcat=");
    entry.space = PropertyValue(properties, ".rmspace=");
    if (std::string_view(properties).find(".vc=1") != std::string_view::npos)
      entry.voiceAuth = PropertyValue(properties, ".vcauth=");
    session.roomAuthorised = true;
    session.entryRetries = 0;
  }
  connection.events.RoomEntered(origin, entry);
  return 0;
}

int HandleYmsgRoomEntry(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const ReceivedPacket received(packet);
  const EventOrigin origin = OriginOf(packet, category);
  const std::vector<YmsgPair> pairs = ReadYmsgPairs(connection, packet);
  if (!pairs.empty() && pairs[0].number == YmsgKey::Denied) {
    RefuseYmsgEntry(connection, origin, FieldNumber(pairs[0].value, 0));
    return 0;
  }
  if (pairs.empty() || pairs[0].number != YmsgKey::RoomName) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  const std::string_view room = pairs[0].value;
  YmsgEntry entry;
  if (!ReadYmsgEntry(pairs, entry) || room.size() >= kRoomNameLimit ||
      (entry.count && FieldNumber(entry.count, -1) != static_cast<int>(entry.users.size())))
    return DropPacket(connection, packet, category);
  if (!entry.category && !entry.space) {
    for (const RoomUser& user : entry.users)
      connection.events.Arrival(origin, ArrivalEvent{room, user.name, kArrivalFlag | user.flags});
    return 0;
  }
  ChatSession& session = connection.session;
  RoomEntryEvent event{room, Or(entry.title), Or(entry.category), Or(entry.space), Or(entry.voiceAuth),
                       Or(entry.webcamAuth), true, false, FieldNumber(entry.count, 1), std::move(entry.users)};
  event.mode = session.takeRejoinFlags();
  event.askedFor = AskedFor(connection, room);
  session.roomAuthorised = true;
  session.entryRetries = 0;
  connection.events.RoomEntered(origin, event);
  return 0;
}

int HandleYmsgGoto(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (!ExpectStatus(connection, packet, -1)) return 0;
  const EventOrigin origin = OriginOf(packet, category);
  bool consumed = false;
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    if (pair.number != YmsgKey::Denied) {
      ReportUnexpectedField(connection, pair.key, packet.type);
      continue;
    }
    const int code = FieldNumber(pair.value, 0);
    if (!consumed) connection.session.consumeRoomChange();
    consumed = true;
    Refuse(connection, origin, RoomRefusalEvent::Kind::Goto, code,
           FormatString("*** goto failed because %s.  Remote errorcode '%s'", GotoReason(code), pair.value));
  }
  return 0;
}
