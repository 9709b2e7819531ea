/*
 * Chooses the protocol from the configured chat port and lists the built-in chat hosts of that
 * protocol, copied from the matching static host table.
 */
#include "protocol/protocol_mode.h"

#include <iterator>

#include "core/app_record.h"
#include "core/service_hosts.h"

// Port 8000 itself gives YMSG.
Protocol ProtocolOfPort() { return App().options.Port > 8000 ? Protocol::Ycht : Protocol::Ymsg; }

std::vector<std::string> BuiltInChatHosts() {
  if (ProtocolOfPort() == Protocol::Ycht) return {std::begin(service::kYchtChatHosts), std::end(service::kYchtChatHosts)};
  return {std::begin(service::kYmsgChatHosts), std::end(service::kYmsgChatHosts)};
}
