#pragma once
// Sending one composed line to the room, as every sender of room lines does
// (the typed line, event macros, play files, buttons, private windows' "Say
// in room").
#include <string_view>

#include "protocol/chat_connection.h"
#include "protocol/line_kind.h"

// Sends `text` (already composed, UTF-8) to `room` as room text, a thought or
// an emote by `kind`. A YMSG server does not return the sender's own lines,
// so there the line is also shown at once as the user's own (`chatId`'s)
// through the incoming path, as the room would show it. Returns the
// request's result: non-zero on success.
int SendRoomLine(ChatConnection& connection, LineKind kind, std::string_view room, std::string_view chatId,
                 std::string_view text);
