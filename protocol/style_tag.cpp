#include "protocol/style_tag.h"

#include "protocol/chat_outlets.h"

namespace {
constexpr std::string_view kMarkerStart = "<font CRVL ";
constexpr std::string_view kMarkerEnd = "~>";
}  // namespace

std::string ClientMarker(size_t room) {
  if (room < kStyleTagMinRoom) return {};
  ChatOutlets& outlets = Outlets();
  if (outlets.anonymousMode.Call().value_or(false)) return {};
  const size_t limit = room - 1;  // the terminating zero stays within the room
  std::string marker(kMarkerStart);
  for (const std::string& item : outlets.clientMarkerItems.Call().value_or(std::vector<std::string>{})) {
    if (marker.size() + item.size() + kMarkerEnd.size() <= limit) marker += item;
  }
  marker += kMarkerEnd;
  return marker;
}

void AppendStyleTag(PacketBuilder& packet) {
  if (packet.size() >= kStyleTagBudget) return;
  packet.Put(ClientMarker(kStyleTagBudget - packet.size()));
}

std::string WrapThought(std::string_view text) {
  std::string out = ". o O ( \x1B[*m";
  out.append(text).append("\x1B[%m )");
  return out;
}
