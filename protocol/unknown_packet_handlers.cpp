// The end-of-table handlers: packets of a type the tables do not list.
#include <cstring>

#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

int HandleYchtUnknown(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // YCHT unknown packets always reach the receiver, with the payload cut at its first zero byte or
  // at packet.length, whichever comes first.
  connection.events.UnhandledPacket(EventOrigin{category, packet.length},
                                    UnhandledPacketEvent{packet.type, std::string_view(packet.payload, strnlen(packet.payload, packet.length))});
  return 0;
}

int HandleYmsgUnknown(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  // YMSG unknown packets are only reported, and only when the receiver shows this category.
  if (connection.events.CategoryShown(category)) ReportPacket(connection, packet, kUnknownLabel);
  return 0;
}
