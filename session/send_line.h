#pragma once
// The last step of every line the user sends to the room: the text, composed
// and still in the user's code page, becomes UTF-8 and goes out on the
// connection, as an away message in 'way' mode; without a connection it is
// only shown.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/line_kind.h"

// The chat connection as the sender of a line sees it; the window that holds
// the connection answers.
class ChatLineSender {
 public:
  virtual ~ChatLineSender() = default;
  // True while there is a chat connection.
  virtual bool Connected() = 0;
  // Sends `text` (UTF-8) to the current room as a line of `kind`, shown at
  // once as the user's own where the server does not return it. False when
  // the send failed.
  virtual bool SendRoomLine(LineKind kind, std::string_view text) = 0;
  // Sends `text` (UTF-8) as the away message (status code "10"). False when
  // the send failed.
  virtual bool SendAwayMessage(std::string_view text) = 0;
  // A send failed: shows "Error sending chat text" and closes the connection.
  virtual void SendFailed() = 0;
  // Without a connection: shows `text` (UTF-8) as a line of `kind` under the
  // name "NotConnected".
  virtual void ShowUnsent(LineKind kind, std::string_view text) = 0;
};

// The user's away status as the sender of a line sees it.
class AwayHook {
 public:
  virtual ~AwayHook() = default;
  // True in 'way' mode: every line goes out as an away message.
  virtual bool WayMode() = 0;
  // Chat text is about to go out (not in 'way' mode): the user is available
  // again, which is sent when the status was another.
  virtual void ChatTextGoingOut() = 0;
};

// `text` of code page `codePage` as UTF-8, or nothing when the system cannot
// convert that code page or the result would not fit a line's 512 bytes with
// its terminator. Bytes that already read as UTF-8 are code-page text like
// any other: they are converted too.
std::optional<std::string> OutgoingUtf8(std::string_view text, unsigned codePage);

enum class SendResult {
  Sent,
  Refused,       // the text could not be converted to UTF-8 within 512 bytes: nothing sent or shown
  NotConnected,  // shown under "NotConnected", not sent
  Failed,        // the send failed: reported and the connection closed
};

// Sends the composed `text` (of code page `codePage`) as a line of `kind`:
// converts it to UTF-8; without a connection only shows it; in 'way' mode
// sends it as the away message; otherwise tells the away status that chat
// text goes out and sends it to the room. A failed send is reported to the
// sender.
SendResult SendLine(ChatLineSender& sender, AwayHook& away, LineKind kind, std::string_view text,
                    unsigned codePage);
