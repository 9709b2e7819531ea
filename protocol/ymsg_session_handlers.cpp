// The YMSG packets around a session: the login notice with the buddies it
// carries, the packets the login accepts silently, the logout notice and the
// messenger notices (typing and the like), which the client does not use.
#include <cstring>
#include <string_view>
#include <vector>

#include "core/app_record.h"
#include "protocol/handler_support.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/request_support.h"
#include "protocol/requests.h"

namespace {
// True when the first pair is key 1 with the Chat ID.
bool FirstIsChatId(const std::vector<YmsgPair>& pairs) {
  // Key 1 must be the first pair, not merely present. An empty pair list fails.
  return !pairs.empty() && pairs[0].number == YmsgKey::UserName && IsChatId(pairs[0].value);
}

// Accepted silently with one of `statuses`, reported otherwise.
int AcceptStatus(ChatConnection& connection, const ChatPacket& packet, std::initializer_list<int> statuses) {
  // Any status outside the list is reported under the special-case label. Either way the handler
  // returns 0.
  for (int status : statuses)
    if (packet.status == status) return 0;
  ReportPacket(connection, packet, kSpecialCaseLabel);
  return 0;
}

bool IgnoredNotice(std::string_view kind, const char* state) {
  // TYPING is ignored only with state "0" or "1". A missing state, or one such as "2", gets
  // reported.
  if (kind == "TYPING") return state && (std::strcmp(state, "0") == 0 || std::strcmp(state, "1") == 0);
  return kind == "WEBCAMINVITE" || kind == "CONTACTINFO" || kind == "GAME";
}
}  // namespace

int HandleYmsgLogin(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // Status 1 carries buddy presence only. When the session judges the payload a repeat, given its
  // arrival ticks, it is dropped; otherwise every pair from the first is read as buddy status.
  if (packet.status == 1) {
    if (connection.session.repeatedPresence(PayloadText(packet), packet.arrivalTicks)) return 0;
    const std::vector<YmsgPair> pairs = ReadYmsgPairs(connection, packet);
    return YmsgBuddyStatusFrom(connection, packet, category, pairs, 0);
  }
  // Taken before the pair walk, which cuts the payload, so a report can show what arrived.
  const ReceivedPacket received(packet);
  // Only status 0 is parsed. Any other status leaves no pairs and so falls into the report below.
  const std::vector<YmsgPair> pairs = packet.status == 0 ? ReadYmsgPairs(connection, packet) : std::vector<YmsgPair>{};
  // Accepted only when pair 0 is AcctName equal to the account login (ignoring case) and pair 1 is
  // UserName holding the Chat ID.
  if (pairs.size() < 2 || pairs[0].number != YmsgKey::AcctName ||
      !SameNoCase(pairs[0].value, connection.session.accountLogin()) || pairs[1].number != YmsgKey::UserName ||
      !IsChatId(pairs[1].value)) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  // exchange(false) reads and clears the flag in one step. So only the first accepted login after
  // a session begins stores the session identifier, prepares the chat and raises LoggedIn; later
  // ones only add buddies.
  if (connection.session.sessionBegun.exchange(false)) {
    connection.session.setSessionId(packet.sessionId);
    // Chat preparation is skipped while the program is closing, but LoggedIn is still raised.
    if (!App().closing.load()) PrepareChat(connection, ChatId());
    connection.events.LoggedIn(OriginOf(packet, category));
  }
  // Buddy status starts at pair 2, after the account and Chat ID pairs.
  return YmsgBuddyStatusFrom(connection, packet, category, pairs, 2);
}

int HandleYmsgPrepRoom(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  const ReceivedPacket received(packet);
  if (!FirstIsChatId(ReadYmsgPairs(connection, packet))) received.Report(connection, kSpecialCaseLabel);
  return 0;
}

int HandleYmsgAccountInfo(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  return AcceptStatus(connection, packet, {0, 5});
}

int HandleYmsgChatInvite(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  return AcceptStatus(connection, packet, {1});
}

int HandleYmsgLogout(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const ReceivedPacket received(packet);
  const std::string_view payload = PayloadText(packet);
  const std::string copy(payload);  // the payload as it came, before the walk cuts it
  if (!FirstIsChatId(ReadYmsgPairs(connection, packet))) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  connection.events.ServerText(OriginOf(packet, category),
                               ServerTextEvent{ServerTextEvent::Kind::Logout, packet.type & kPacketTypeMask, copy});
  return 0;
}

int HandleYmsgNotify(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  const ReceivedPacket received(packet);
  const char* kind = nullptr;
  const char* state = nullptr;
  for (const YmsgPair& pair : ReadYmsgPairs(connection, packet)) {
    // If a key repeats, the last pair wins.
    if (pair.number == YmsgKey::NotifyKind) kind = pair.value;
    if (pair.number == YmsgKey::DeltaState) state = pair.value;
  }
  // A notice with no kind is always reported. With a kind, only those IgnoredNotice accepts stay
  // silent.
  if (!kind || !IgnoredNotice(kind, state)) received.Report(connection, kSpecialCaseLabel);
  return 0;
}
