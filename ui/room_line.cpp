/*
 * Routes a composed line to the request for its kind and, after a successful send, echoes it
 * through the incoming path when the connection needs that. A line typed while unconnected is
 * instead formatted locally with its kind's category and printed.
 */
#include "ui/room_line.h"

#include "core/display.h"
#include "protocol/category_table.h"
#include "protocol/chat_packet.h"
#include "protocol/local_echo.h"
#include "protocol/requests.h"

namespace {
// Plain speech, and any value outside the listed kinds, uses the text category.
const PacketCategory& CategoryOf(LineKind kind) {
  switch (kind) {
    case LineKind::Think: return Category(kCategoryThought);
    case LineKind::Emote: return Category(kCategoryEmote);
    case LineKind::Speak: break;
  }
  return Category(kCategoryText);
}

int LocalKindOf(LineKind kind) {
  switch (kind) {
    case LineKind::Think: return kLocalThought;
    case LineKind::Emote: return kLocalEmote;
    case LineKind::Speak: break;
  }
  return kLocalText;
}
}  // namespace

int SendRoomLine(ChatConnection& connection, LineKind kind, std::string_view room, std::string_view chatId,
                 std::string_view text) {
  int sent = 0;
  switch (kind) {
    case LineKind::Speak: sent = SendText(connection, room, text); break;
    case LineKind::Think: sent = SendThought(connection, room, text); break;
    case LineKind::Emote: sent = SendEmote(connection, room, text); break;
  }
  // The echo runs only when the send succeeded and ycht() is false; its kind code also carries
  // kLocalPacketBit.
  if (sent && !connection.ycht())
    InjectLocalPacket(connection, chatId, text, LocalKindOf(kind) | static_cast<int>(kLocalPacketBit));
  return sent;
}

void ShowUnsentLine(platform::Window window, LineKind kind, std::string_view text) {
  const PacketCategory& category = CategoryOf(kind);
  ChatLine line;
  line.Name(kNotConnectedName, category.separator);
  // An empty prefix adds no piece at all.
  if (*category.prefix) line.Add(category.style, category.prefix);
  line.Add(category.style, text).End();
  ChatPrintLine(window, line);
}
