// The YMSG login failure (service 84, status -1): the reason by key 66, or a
// request to connect again.
#include <cstring>
#include <string>
#include <string_view>

#include "core/debug_log.h"
#include "core/text_format.h"
#include "protocol/field_walk.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/system_lines.h"

namespace {
constexpr std::string_view kReconnectCode = "13";

const char* LoginFailureReason(std::string_view code) {
  if (code == "1") return "the name is illegal.";
  if (code == "3") return "the account is unknown.";
  if (code == "14") return "the account is restricted.";
  return nullptr;
}
}  // namespace

int HandleYmsgAuthResponse(ChatConnection& connection, ChatPacket& packet, const PacketCategory&) {
  const bool reporting = DebugEnabled(kDebugMalformed);
  ChatPacket received;
  if (reporting) std::memcpy(&received, &packet, sizeof packet);
  const char* code = nullptr;
  if (packet.status == -1) {
    YmsgPair pair;
    for (char* p = packet.payload; !code && (p = NextYmsgPair(connection, packet, p, pair)) != nullptr;)
      if (std::string_view(pair.key) == "66") code = pair.value;
  }
  if (code && code == kReconnectCode) {
    connection.transport.RequestReconnect();
    return 0;
  }
  if (code) {
    const char* reason = LoginFailureReason(code);
    std::string text = reason ? std::string(reason)
                              : FormatString("of an unknown reason (code %s); please report this code to the "
                                             "program's maintainer.", code);
    WriteSystemLine(connection.window, FormatString("*** Login failed because %s", text.c_str()));
    if (std::string_view(code) == "3") return 0;
  }
  if (reporting) ReportPacket(connection, received, kSpecialCaseLabel);
  return 0;
}
