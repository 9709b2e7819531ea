// The YMSG login failure (AuthResponse, status -1): the reason by its
// Rejection code. A wrong password (code 13) ends the login with its reason;
// the session does not connect again by itself, since the same password would
// only be refused again.
#include <string>
#include <string_view>

#include "core/text_format.h"
#include "protocol/field_walk.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
constexpr std::string_view kWrongPasswordCode = "13";
constexpr std::string_view kUnknownAccountCode = "3";

const char* LoginFailureReason(std::string_view code) {
  if (code == "1") return "the name is illegal.";
  if (code == kUnknownAccountCode) return "the account is unknown.";
  if (code == "14") return "the account is restricted.";
  if (code == kWrongPasswordCode) return "the password is wrong. Check it in the Connection dialog and log in again.";
  return nullptr;
}
}  // namespace

int HandleYmsgAuthResponse(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  const ReceivedPacket received(packet);
  const char* code = nullptr;
  if (packet.status == -1) {
    YmsgPair pair;
    for (char* p = packet.payload; !code && (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;)
      if (pair.number == YmsgKey::Rejection) code = pair.value;
  }
  if (code) {
    const char* reason = LoginFailureReason(code);
    std::string text = reason ? std::string(reason)
                              : FormatString("of an unknown reason (code %s); please report this code to the "
                                             "program's maintainer.", code);
    const std::string line = FormatString("*** Login failed because %s", text.c_str());
    connection.events.ServiceNotice(EventOrigin{category, packet.length},
                                    ServiceNoticeEvent{ServiceNoticeEvent::Kind::LoginFailed, line, {}});
    if (code == kUnknownAccountCode || code == kWrongPasswordCode) return 0;
  }
  received.Report(connection, kSpecialCaseLabel);
  return 0;
}
