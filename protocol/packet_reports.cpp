/*
 * Sends debugging reports about packets the handlers could not use to the connection's window, as
 * ProtocolNotice values. ReportMissingField and ReportPacket stay silent unless kDebugMalformed is
 * on, while the unexpected-field and text-mode reports are sent every time. ReceivedPacket takes a
 * snapshot of a packet when it is built, so a handler can still report the packet after splitting
 * its payload in place.
 */
#include "protocol/packet_reports.h"

#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "protocol/field_walk.h"
#include "protocol/protocol_notices.h"
#include "protocol/wire_names.h"

int ReportMissingField(ChatConnection& connection, const ChatPacket& packet, const PacketCategory* category,
                       const char* fieldLabel) {
  // -1 is returned on both paths, so a handler can end with return ReportMissingField(...) whether
  // or not the report is shown.
  if (!DebugEnabled(kDebugMalformed)) return -1;
  Notify(connection.window, {.kind = ProtocolNotice::Kind::MissingField,
                             .subject = category ? category->name : "",
                             .detail = fieldLabel,
                             .bytes = std::string_view(packet.payload, packet.length),
                             .number = packet.type});
  return -1;
}

void ReportPacket(ChatConnection& connection, const ChatPacket& packet, const char* label) {
  if (!DebugEnabled(kDebugMalformed)) return;
  Notify(connection.window, {.kind = ProtocolNotice::Kind::PacketReport,
                             .subject = label,
                             .detail = YmsgServiceName(packet.type & kPacketTypeMask),
                             .number = packet.type,
                             .count = packet.status,
                             .size = packet.length});
  // pair.key and pair.value point into this copy, which lives until the loop ends; that is enough,
  // since a notice's texts only need to stay valid during each Notify call.
  ChatPacket copy = packet;  // the walk cuts the fields apart
  YmsgPair pair;
  for (char* p = copy.payload; (p = NextYmsgPair(connection, copy, p, pair)) != nullptr;) {
    Notify(connection.window, {.kind = ProtocolNotice::Kind::PacketPair,
                               .subject = pair.key,
                               .detail = YmsgKeyName(pair.key),
                               .bytes = pair.value});
  }
}

void ReportUnexpectedField(ChatConnection& connection, std::string_view key, unsigned service) {
  Notify(connection.window,
         {.kind = ProtocolNotice::Kind::UnexpectedField, .subject = key, .detail = YmsgServiceName(service)});
}

void ReportUnexpectedTextMode(ChatConnection& connection, std::string_view mode, unsigned service) {
  Notify(connection.window,
         {.kind = ProtocolNotice::Kind::UnexpectedTextMode, .subject = mode, .detail = YmsgServiceName(service)});
}

// kept_ is fixed here, once. When it is false, copy_ is never written and Report never reads it.
ReceivedPacket::ReceivedPacket(const ChatPacket& packet) : kept_(DebugEnabled(kDebugMalformed)) {
  // The whole record is copied, payload buffer included, so a handler that later cuts up `packet`
  // in place leaves copy_ as it arrived.
  if (kept_) std::memcpy(&copy_, &packet, sizeof packet);
}

void ReceivedPacket::Report(ChatConnection& connection, const char* label) const {
  if (kept_) ReportPacket(connection, copy_, label);
}
