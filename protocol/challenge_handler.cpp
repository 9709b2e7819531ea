// The YMSG login challenge (AuthChallenge): answered with the challenge response
// once the receive loop has begun the session.
#include "core/shared_settings.h"
#include "protocol/field_walk.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/requests.h"

// A status other than 1, a missing user, mode or challenge pair, or a challenge arriving before
// the session has begun is only reported and nothing is sent; every path returns 0.
int HandleYmsgChallenge(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  const ReceivedPacket received(packet);
  if (packet.status != 1) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  const char* user = nullptr;
  const char* mode = nullptr;
  const char* challenge = nullptr;
  YmsgPair pair;
  // When a key repeats, its last value wins.
  for (char* p = packet.payload; (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;) {
    switch (pair.number) {
      case YmsgKey::UserName: user = pair.value; break;
      case YmsgKey::DeltaState: mode = pair.value; break;
      case YmsgKey::AuthChallenge: challenge = pair.value; break;
      default: break;
    }
  }
  if (!user || !mode || !challenge) {
    received.Report(connection, kSpecialCaseLabel);
    return 0;
  }
  if (!connection.session.sessionBegun.load()) {
    received.Report(connection, kUnexpectedChallengeLabel);
    return 0;
  }
  // The packet's session id is stored before the response is sent.
  connection.session.setSessionId(packet.sessionId);
  RespondToChallenge(connection, ChatName(), challenge);
  return 0;
}
