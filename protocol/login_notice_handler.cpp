// The YCHT login notice (type 0x01): the chat server accepted the Chat ID.
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/handlers.h"
#include "protocol/login_window.h"

int HandleYchtLogin(ChatConnection& connection, ChatPacket&, const PacketCategory&) {
  WriteIniString("Options", "Name", ChatName().c_str());
  platform::PostToWindow(connection.window, kChatLoginCompleteMessage, 0, 0);
  return 0;
}
