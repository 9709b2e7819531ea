/*
 * Sends one composed room line; on a YMSG connection, a successful send is also echoed back
 * locally as the user's own line.
 */
#include "protocol/room_line.h"

#include "protocol/local_echo.h"
#include "protocol/requests.h"

int SendRoomLine(ChatConnection& connection, LineKind kind, std::string_view room, std::string_view chatId,
                 std::string_view text) {
  const int sent = SendLineOfKind(connection, kind, room, text);
  if (sent && !connection.ycht()) InjectLocalPacket(connection, chatId, text, kind, true);
  return sent;
}
