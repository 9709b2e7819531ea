// The incoming events whose own handlers are still to come. Until then each
// is treated as an unlisted packet of its protocol under its entry's category:
// YCHT events reach the session as unhandled packets; YMSG events are
// reported as a known packet in a form not handled yet (debug only, when the
// category is shown).
// A handler that gets its own file leaves this list.
#include "protocol/handlers.h"
#include "protocol/packet_reports.h"

namespace {
int PendingYmsg(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) {
  if (connection.events.CategoryShown(category)) ReportPacket(connection, packet, kSpecialCaseLabel);
  return 0;
}
}  // namespace

#define PENDING(name, fallback) \
  int name(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category) { \
    return fallback(connection, packet, category);                                          \
  }

PENDING(HandleYchtRoomEntry, HandleYchtUnknown)
PENDING(HandleYchtDeparture, HandleYchtUnknown)
PENDING(HandleYchtPrivateMessage, HandleYchtUnknown)
PENDING(HandleYchtInvite, HandleYchtUnknown)
PENDING(HandleYchtAway, HandleYchtUnknown)
PENDING(HandleYchtBuddyMessage, HandleYchtUnknown)
PENDING(HandleYchtBuddyStatus, HandleYchtUnknown)
PENDING(HandleYchtLogout, HandleYchtUnknown)
PENDING(HandleYchtRumor, HandleYchtUnknown)
PENDING(HandleYchtDice, HandleYchtUnknown)
PENDING(HandleYchtAdvert, HandleYchtUnknown)
PENDING(HandleYchtMail, HandleYchtUnknown)
PENDING(HandleYchtAnnouncement, HandleYchtUnknown)
PENDING(HandleYchtError, HandleYchtUnknown)
PENDING(HandleYchtNotUser, HandleYchtUnknown)
PENDING(HandleYchtHelp, HandleYchtUnknown)
PENDING(HandleYmsgRoomEntry, PendingYmsg)
PENDING(HandleYmsgDeparture, PendingYmsg)
PENDING(HandleYmsgLogin, PendingYmsg)
PENDING(HandleYmsgAccountInfo, PendingYmsg)
PENDING(HandleYmsgChatInvite, PendingYmsg)
PENDING(HandleYmsgPrepRoom, PendingYmsg)
PENDING(HandleYmsgMail, PendingYmsg)
PENDING(HandleYmsgBuddyStatus, PendingYmsg)
PENDING(HandleYmsgAway, PendingYmsg)
PENDING(HandleYmsgBack, PendingYmsg)
PENDING(HandleYmsgPrivateMessage, PendingYmsg)
PENDING(HandleYmsgNotify, PendingYmsg)
PENDING(HandleYmsgLogout, PendingYmsg)
PENDING(HandleYmsgBuddyMessage, PendingYmsg)
PENDING(HandleYmsgBuddyGroup, PendingYmsg)
PENDING(HandleYmsgSystemMessage, PendingYmsg)
PENDING(HandleYmsgGoto, PendingYmsg)
PENDING(HandleYmsgFileTransfer, PendingYmsg)
PENDING(HandleYmsgInviteFailed, PendingYmsg)
PENDING(HandleYmsgInvite, PendingYmsg)
PENDING(HandleYmsgConferenceNotice, PendingYmsg)
PENDING(HandleYmsgGameLogout, PendingYmsg)
