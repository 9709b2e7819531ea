// The YMSG login challenge (service 87): answered with the challenge response
// once the receive loop has begun the session.
#include <cstring>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "protocol/field_walk.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/requests.h"

int HandleYmsgChallenge(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  const bool reporting = DebugEnabled(kDebugMalformed);
  ChatPacket received;
  if (reporting) std::memcpy(&received, &packet, sizeof packet);
  if (packet.status != 1) {
    ReportPacket(connection, received, kSpecialCaseLabel);
    return 0;
  }
  const char* user = nullptr;
  const char* mode = nullptr;
  const char* challenge = nullptr;
  YmsgPair pair;
  for (char* p = packet.payload; (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;) {
    std::string_view key = pair.key;
    if (key == "1") user = pair.value;
    else if (key == "13") mode = pair.value;
    else if (key == "94") challenge = pair.value;
  }
  if (!user || !mode || !challenge) {
    ReportPacket(connection, received, kSpecialCaseLabel);
    return 0;
  }
  if (!connection.session.sessionBegun.load()) {
    ReportPacket(connection, received, kUnexpectedChallengeLabel);
    return 0;
  }
  connection.session.setSessionId(packet.sessionId);
  RespondToChallenge(connection, App().chatName.view(), challenge);
  return 0;
}
