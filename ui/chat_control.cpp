/*
 * Starts and ends the main window's chat connection. Ending takes two stages: StopChat shuts the
 * socket down and leaves the close state set, and the close timer's FinishSocketClose later closes
 * the socket for good and resets the slot.
 */
#include "ui/chat_control.h"

#include "core/shared_settings.h"
#include "net/connect.h"
#include "net/connection_slots.h"
#include "platform/sockets.h"
#include "platform/threads.h"
#include "protocol/protocol_mode.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"
#include "ui/main_timers.h"

StartChatResult StartMainChat(platform::Window window, const std::function<void()>& openLogin) {
  ChatSessionSetup setup;
  setup.window = window;
  StartChatResult result = StartChat(setup);
  // The login command runs only for the missing-cookie result; other results return to the caller
  // unchanged.
  if (result == StartChatResult::NoCookie && openLogin) openLogin();
  return result;
}

bool StopChat(platform::Window window, const std::function<void()>& startCloseTimer) {
  platform::Socket socket = WindowSocket(window);
  if (socket == platform::kNoSocket) {
    ClosePendingChatSocket();
    return false;
  }
  WriteWindowSlot(window, kSlotCloseState, kCloseRequested);
  OnWindowConnection(window, [](ChatConnection& connection) {
    // Only a YMSG session sends the logout with the chat name; other protocols just get the
    // shutdown.
    if (connection.session.protocol() == Protocol::Ymsg) StopChatting(connection, ChatName());
  });
  platform::ShutdownSocket(socket, platform::ShutdownHow::Both);
  if (startCloseTimer) startCloseTimer();
  return true;
}

void FinishSocketClose(platform::Window window) {
  ClosePendingChatSocket();
  CloseWindowConnection(window);
  WriteWindowSlot(window, kSlotCloseState, kConnectionOpen);
  // The sleep blocks the calling thread for kSocketCloseSettleMs.
  platform::SleepMs(kSocketCloseSettleMs);
}
