/*
 * Sends the room joins of one window. Each room the user asks for first becomes the wanted room,
 * and its join goes out on the window's chat connection only when there is a socket. After a
 * login, the wanted room is renewed and the protocol's login completion joins it. The client's own
 * rejoins spend a bounded budget instead of renewing it.
 */
#include "session/room_joins.h"

#include <string>

#include "core/display.h"
#include "core/text_format.h"
#include "net/connection_slots.h"
#include "protocol/login_window.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"

namespace {
void WriteError(platform::Window window, const std::string& text) {
  ChatPrint(window, LineStyle::Error, text + "\r\n");
}
}  // namespace

bool RoomJoins::Send(std::string_view room) {
  int sent = 0;
  // If the callback never runs, sent stays 0, so that case is reported as a failed join too.
  OnWindowConnection(window_, [&](ChatConnection& connection) { sent = JoinRoom(connection, room); });
  if (!sent) WriteError(window_, "*** Room Join Failed.");
  return sent != 0;
}

JoinResult RoomJoins::Join(std::string_view room, int rejoinFlags) {
  // Want runs before the socket check, so a join made while unconnected is remembered for the join
  // after login; rejoin flags are added only to a join that is actually sent.
  room_.Want(room);
  if (WindowSocket(window_) == platform::kNoSocket) return JoinResult::NotConnected;
  if (rejoinFlags) room_.AddRejoinFlags(rejoinFlags);
  return Send(room) ? JoinResult::Sent : JoinResult::Failed;
}

void RoomJoins::JoinAfterLogin() {
  // The login's join is the user's: the wanted room is asked for anew, and
  // the protocol's end of the login joins it.
  const std::string wanted = room_.Wanted();
  if (!wanted.empty()) room_.Want(wanted);
  OnChatLoginComplete(window_);
}

bool RoomJoins::Rejoin() {
  const std::string wanted = room_.Wanted();
  // Rejoin never calls Want, so the budget is not renewed here: after kMaxRejoins (3) sends, the
  // fourth call stops.
  if (!room_.SpendRejoin()) {
    WriteError(window_, FormatString("*** Stopped trying to join %s after %d attempts", wanted.c_str(), kMaxRejoins));
    return false;
  }
  if (!Send(wanted)) return false;
  room_.AddRejoinFlags(kRejoinKeepList);
  return true;
}
