// The YCHT login notice (type 0x01): the chat server accepted the Chat ID.
#include "protocol/handlers.h"

int HandleYchtLogin(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  connection.events.LoggedIn(EventOrigin{category, packet.length});
  return 0;
}
