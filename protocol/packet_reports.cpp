#include "protocol/packet_reports.h"

#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "core/text_format.h"
#include "protocol/field_walk.h"
#include "protocol/packet_log.h"
#include "protocol/system_lines.h"
#include "protocol/wire_names.h"

int ReportMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory* category,
                       const char* fieldLabel) {
  if (!DebugEnabled(kDebugMalformed)) return -1;
  std::string name = category ? category->name : "";
  WriteSystemLine(connection.window,
                  FormatString("*** Error in '%s'(0x%02X) packet\r\n*** expected field '%s' was not found.",
                               name.c_str(), packet.type, fieldLabel));
  WriteLine(connection.window, LineStyle::Error, RenderBytes(std::string_view(packet.payload, packet.length)));
  return -1;
}

void ReportPacket(ChatConnection& connection, const ChatPacket& packet, const char* label) {
  if (!DebugEnabled(kDebugMalformed)) return;
  WriteLine(connection.window, LineStyle::Text,
            FormatString("%s(pkt: 0x%02X) (nam: %s) (err: %ld) (len: %ld)", label, packet.type,
                         YmsgServiceName(packet.type & kPacketTypeMask), static_cast<long>(packet.status),
                         static_cast<long>(packet.length)));
  ChatPacket copy = packet;  // the walk cuts the fields apart
  YmsgPair pair;
  for (char* p = copy.payload; (p = NextYmsgPair(connection, copy, p, pair)) != nullptr;) {
    WriteLine(connection.window, LineStyle::Debug,
              FormatString("%3s(%s) %s", pair.key, YmsgKeyName(pair.key), RenderBytes(pair.value).c_str()));
  }
}

void ReportUnexpectedField(ChatConnection& connection, std::string_view key, unsigned service) {
  WriteLine(connection.window, LineStyle::Debug,
            FormatString("Unexpected field '%s' in %s packet", std::string(key).c_str(), YmsgServiceName(service)));
}

void ReportUnexpectedTextMode(ChatConnection& connection, std::string_view mode, unsigned service) {
  WriteLine(connection.window, LineStyle::Debug,
            FormatString("Unexpected text mode '%s' in %s packet", std::string(mode).c_str(), YmsgServiceName(service)));
}

ReceivedPacket::ReceivedPacket(const ChatPacket& packet) : kept_(DebugEnabled(kDebugMalformed)) {
  if (kept_) std::memcpy(&copy_, &packet, sizeof packet);
}

void ReceivedPacket::Report(ChatConnection& connection, const char* label) const {
  if (kept_) ReportPacket(connection, copy_, label);
}
