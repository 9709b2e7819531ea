// The service's notices about the buddy list (YMSG), its system messages
// (YMSG) and the mail notices of both protocols.
#include <string>
#include <string_view>
#include <vector>

#include "core/text_format.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
// These are the buddy-message status values that the handler below acts on.
constexpr int kBuddyRemoved = 7;
constexpr int kBuddyCommandDone = 1;
constexpr int kAddedAsBuddy = 3;

// Emits the buddy-list lines, or drops the packet when a name in them is too
// long (`tooLong`).
int BuddyLines(ChatConnection& connection, const ChatPacket& packet, const PacketCategory& category,
               const std::vector<std::string>& lines, bool tooLong) {
  // The lines are built first, but one overlong name drops the whole packet and no line is
  // emitted.
  if (tooLong) return DropPacket(connection, packet, category);
  const EventOrigin origin = OriginOf(packet, category);
  for (const std::string& line : lines)
    connection.events.ServiceNotice(origin, ServiceNoticeEvent{ServiceNoticeEvent::Kind::BuddyList, line, {}});
  return 0;
}

// This turns an absent message into an empty string for the format call.
const char* ValueOr(const char* value) { return value ? value : ""; }
}  // namespace

int HandleYmsgBuddyMessage(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const ReceivedPacket received(packet);
  std::vector<std::string> lines;
  bool tooLong = false;
  switch (packet.status) {
    // Each removed buddy gives one line. Text pairs are ignored, and any other key is reported
    // while the walk goes on.
    case kBuddyRemoved:
      for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
        if (pair.number == YmsgKey::BuddyUserName) {
          tooLong |= NameTooLong(pair.value);
          lines.push_back(FormatString("!!! %s was removed from your Yahoo buddylist", pair.value));
        } else if (pair.number != YmsgKey::PmText) {
          received.Report(connection, kSpecialCaseLabel);
        }
      }
      break;
    case kBuddyCommandDone:
      // An empty payload still gets one "command OK" line. Each buddy name then adds its own line,
      // and other keys are ignored.
      if (packet.length == 0) lines.push_back("!!! buddy list command OK");
      for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
        if (pair.number != YmsgKey::BuddyName) continue;
        tooLong |= NameTooLong(pair.value);
        lines.push_back(FormatString("!!! %s was added to your Yahoo buddylist", pair.value));
      }
      break;
    case kAddedAsBuddy: {
      const char* user = nullptr;
      const char* other = nullptr;
      const char* message = nullptr;
      // For each key, the last value wins.
      for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
        if (pair.number == YmsgKey::UserName) user = pair.value;
        if (pair.number == YmsgKey::BuddyUserName) other = pair.value;
        if (pair.number == YmsgKey::PmText) message = pair.value;
      }
      // A missing user or buddy drops the packet, naming key 1 or 3; the user is checked first.
      if (!user || !other) return DropForMissingField(connection, packet, category, !user ? "1" : "3");
      tooLong = AnyNameTooLong({user, other});
      // The buddy's name comes first. For example, other "bob", user "alice" and message "hi" give
      // "!!! bob added alice as a buddy (hi)"; without a message the parentheses are left out.
      lines.push_back(FormatString("!!! %s added %s as a buddy%s%s%s", other, user, message ? " (" : "",
                                   ValueOr(message), message ? ")" : ""));
      break;
    }
    default:
      // Any other status is reported and produces no line.
      received.Report(connection, kSpecialCaseLabel);
      return 0;
  }
  return BuddyLines(connection, packet, category, lines, tooLong);
}

int HandleYmsgBuddyGroup(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Only status 1 is handled, and a missing key returns -1.
  if (!ExpectStatus(connection, packet, 1)) return 0;
  const char* values[3];
  if (!ReadRequiredKeys(connection, packet, category, {YmsgKey::UserName, YmsgKey::BuddyName, YmsgKey::BuddyGroup},
                        values))
    return -1;
  const auto [user, buddy, group] = values;
  // The masked service decides between the added and removed wording.
  const bool added = (packet.type & kPacketTypeMask) == YmsgService::BuddyAdded;
  const std::string line = FormatString(added ? "!!! %s added %s to buddy group '%s'"
                                              : "!!! %s removed %s from buddy group '%s'",
                                        user, buddy, group);
  return BuddyLines(connection, packet, category, {line}, AnyNameTooLong({user, buddy}));
}

int HandleYmsgSystemMessage(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // As with private messages, one overlong sender drops every notice in the packet.
  const std::vector<YmsgMessage> messages = ReadYmsgMessages(connection, packet);
  for (const YmsgMessage& message : messages)
    if (NameTooLong(message.sender)) return DropPacket(connection, packet, category);
  const EventOrigin origin = OriginOf(packet, category);
  for (const YmsgMessage& message : messages)
    connection.events.UserNotice(origin, UserNoticeEvent{message.sender, message.text});
  return 0;
}

int HandleYchtMail(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // The whole payload text is read as the mail count.
  const std::string count(PayloadText(packet));
  connection.events.MailNotice(OriginOf(packet, category), FieldNumber(count.c_str(), 0));
  return 0;
}

int HandleYmsgMail(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Only the first mail-count pair is used; a packet without one is dropped, naming key 9.
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    if (pair.number != YmsgKey::MailCount) continue;
    connection.events.MailNotice(OriginOf(packet, category), FieldNumber(pair.value, 0));
    return 0;
  }
  return DropForMissingField(connection, packet, category, "9");
}
