#pragma once
// Showing one's own line in the room's style: a YCHT-style text packet made
// locally and dispatched as if the server had sent it.
#include <string_view>

#include "protocol/chat_connection.h"
#include "protocol/line_kind.h"

// Builds a YCHT packet of type Text, Thought (the text wrapped) or Emote by
// `kind`, carrying kLocalPacketBit when `ownLine` (the line is the user's
// own): the current room (or "noroom:1"), C0 80, the user, C0 80, the
// text and, when at least 14 bytes of the payload's room remain, the style
// tag. Text that does not fit the payload is cut. The packet goes through the
// YCHT table whatever protocol is in force, at once: the dispatch hold is the
// user interface's own and does not delay its echo.
void InjectLocalPacket(ChatConnection& connection, std::string_view user, std::string_view text, LineKind kind,
                       bool ownLine);
