/*
 * Sends a chat window's typed lines on that window's connection, under the chat name and to the
 * current room, and reports problems in the window's display. A failed send prints the error line
 * and stops the chat, passing StopChat the window's close-timer starter. A line typed without a
 * connection is shown locally under the not-connected name.
 */
#include "ui/window_line_sender.h"

#include <string>
#include <utility>

#include "core/display.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "protocol/requests.h"
#include "protocol/room_line.h"
#include "protocol/window_events.h"
#include "session/display_categories.h"
#include "ui/chat_control.h"

WindowLineSender::WindowLineSender(platform::Window window, std::function<void()> startCloseTimer)
    : window_(window), startCloseTimer_(std::move(startCloseTimer)) {}

bool WindowLineSender::Connected() { return WindowSocket(window_) != platform::kNoSocket; }

bool WindowLineSender::SendRoomLine(LineKind kind, std::string_view text) {
  int sent = 0;
  OnWindowConnection(window_, [&](ChatConnection& connection) {
    sent = ::SendRoomLine(connection, kind, CurrentRoom(), ChatName(), text);
  });
  // sent stays 0 when the window has no connection, so the result is then false.
  return sent > 0;
}

bool WindowLineSender::SendAwayMessage(std::string_view text) {
  int sent = 0;
  OnWindowConnection(window_, [&](ChatConnection& connection) { sent = SendAway(connection, CurrentRoom(), "10", text); });
  return sent > 0;
}

void WindowLineSender::SendFailed() {
  ChatPrint(window_, LineStyle::Error, std::string(kSendErrorLine) + "\r\n");
  StopChat(window_, startCloseTimer_);
}

void WindowLineSender::ShowUnsent(LineKind kind, std::string_view text) {
  const CategoryDisplay& category = DisplayOf(CategoryOf(kind));
  ChatLine line;
  line.Name(kNotConnectedName, category.separator);
  // An empty category prefix adds no segment.
  if (*category.prefix) line.Add(category.style, category.prefix);
  line.Add(category.style, text).End();
  ChatPrintLine(window_, line);
}
