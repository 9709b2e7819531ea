// The end-of-table handlers: packets of a type the tables do not list.
#include <cstring>
#include <string>

#include "core/sound_events.h"
#include "core/text_format.h"
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"
#include "protocol/user_lines.h"

namespace {
constexpr int kSoundUnknownPacket = 30;  // "Unknown Chat Packet"
}

int HandleYchtUnknown(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (!CategoryShows(category, {}, packet.length)) return 0;
  RaiseSoundEvent(kSoundUnknownPacket);
  std::string line = FormatString("%s(type=%x)(%u bytes) ", category.prefix, packet.type, packet.length);
  line.append(packet.payload, strnlen(packet.payload, packet.length));
  line.append("\r\n");
  ChatPrint(connection.window, category.style, line);
  return 0;
}

int HandleYmsgUnknown(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (CategoryShows(category, {}, packet.length)) ReportPacket(connection, packet, kUnknownLabel);
  return 0;
}
