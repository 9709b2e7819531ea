#pragma once
// Sending the user's composed line to the room, and showing a line that could
// not be sent.
#include <string_view>

#include "platform/post.h"
#include "protocol/chat_connection.h"
#include "session/markup_style.h"

// The line written when a send failed; the connection is then closed.
inline constexpr char kSendErrorLine[] = "Error sending chat text";
// The name a line typed without a connection is shown under.
inline constexpr char kNotConnectedName[] = "NotConnected";

// Sends `text` (already composed) to `room` as room text, a thought or an
// emote by `kind`. A YMSG server does not return the sender's own lines, so
// there the line is also shown at once as the user's own (`chatId`'s) through
// the incoming path, as the room would show it. Returns the request's result:
// non-zero on success.
int SendRoomLine(ChatConnection& connection, LineKind kind, std::string_view room, std::string_view chatId,
                 std::string_view text);

// Shows `text` under kNotConnectedName in `window`'s display, in the style of
// its kind.
void ShowUnsentLine(platform::Window window, LineKind kind, std::string_view text);
