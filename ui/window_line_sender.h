#pragma once
// The sender of a window's lines: the window's own chat connection, the
// current room and the chat name, its display for what could not be sent.
#include <functional>
#include <string_view>

#include "platform/post.h"
#include "session/send_line.h"

// The line written when a send failed; the connection is then closed.
inline constexpr char kSendErrorLine[] = "Error sending chat text";
// The name a line typed without a connection is shown under.
inline constexpr char kNotConnectedName[] = "NotConnected";

class WindowLineSender final : public ChatLineSender {
 public:
  // `startCloseTimer` starts the window's timer that closes a stopped
  // connection for good (StopChat).
  WindowLineSender(platform::Window window, std::function<void()> startCloseTimer);

  // A socket in the window's slot.
  bool Connected() override;
  // SendRoomLine on the window's connection to the current room as the chat
  // name.
  bool SendRoomLine(LineKind kind, std::string_view text) override;
  // SendAway on the window's connection: the current room, code "10".
  bool SendAwayMessage(std::string_view text) override;
  // kSendErrorLine in the window's display, then StopChat.
  void SendFailed() override;
  // The line under kNotConnectedName in the window's display, in the style
  // and with the prefix of its kind.
  void ShowUnsent(LineKind kind, std::string_view text) override;

 private:
  platform::Window window_;
  std::function<void()> startCloseTimer_;
};
