/*
 * Builds the client marker for outgoing text within the room left in the packet's style-tag
 * budget, and wraps thoughts in their decorated form.
 */
#include "protocol/style_tag.h"

std::string ClientMarker(size_t room, ChatEvents& client) {
  if (room < kStyleTagMinRoom || client.AnonymousMode()) return {};
  const size_t limit = room - 1;  // the terminating zero stays within the room
  std::string marker(kClientMarkerStart);
  for (const std::string& item : client.ClientMarkerItems()) {
    // An item that does not fit is skipped, but a later shorter one may still go in. The end
    // marker always fits, since the minimum room covers start and end (11 + 2 bytes).
    if (marker.size() + item.size() + kClientMarkerEnd.size() <= limit) marker += item;
  }
  marker += kClientMarkerEnd;
  return marker;
}

void AppendStyleTag(PacketBuilder& packet, ChatEvents& client) {
  // E.g. a 500-byte packet leaves room 12, below 14, so the appended marker is empty.
  if (packet.size() >= kStyleTagBudget) return;
  packet.Put(ClientMarker(kStyleTagBudget - packet.size(), client));
}

std::string WrapThought(std::string_view text) {
  std::string out = ". o O ( \x1B[*m";
  out.append(text).append("\x1B[%m )");
  return out;
}
