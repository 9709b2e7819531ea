#pragma once
// The incoming handlers named by the dispatch tables (dispatch_tables.cpp).
// Each takes the connection, the packet record (which it may cut into fields
// in place) and the entry's display category.
//
// A handler parses and emits: it turns its packet into an event of the
// connection's ChatEvents (chat_events.h) and never decides what is shown.
// Handled here: the two end-of-table handlers (unknown_packet_handlers.cpp),
// room text of both protocols (room_text_handlers.cpp), the YMSG login
// challenge (challenge_handler.cpp) and the YMSG login failure with its
// reconnect request (login_failure_handler.cpp). The events whose handlers are
// still to come are handled by pending_handlers.cpp, which treats each of them
// as the end-of-table handler of its protocol does, under the entry's
// category. Which packet reaches which handler is dispatch_tables.cpp.
#include "protocol/dispatch.h"

#define CRV_HANDLER(name) int name(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category)

// YCHT
CRV_HANDLER(HandleYchtRoomText);
CRV_HANDLER(HandleYchtRoomEntry);
CRV_HANDLER(HandleYchtDeparture);
CRV_HANDLER(HandleYchtPrivateMessage);
CRV_HANDLER(HandleYchtInvite);
CRV_HANDLER(HandleYchtAway);
CRV_HANDLER(HandleYchtBuddyMessage);
CRV_HANDLER(HandleYchtBuddyStatus);
CRV_HANDLER(HandleYchtLogin);
CRV_HANDLER(HandleYchtLogout);
CRV_HANDLER(HandleYchtRumor);
CRV_HANDLER(HandleYchtDice);
CRV_HANDLER(HandleYchtAdvert);
CRV_HANDLER(HandleYchtMail);
CRV_HANDLER(HandleYchtAnnouncement);
CRV_HANDLER(HandleYchtError);
CRV_HANDLER(HandleYchtNotUser);
CRV_HANDLER(HandleYchtHelp);
CRV_HANDLER(HandleYchtUnknown);

// YMSG
CRV_HANDLER(HandleYmsgRoomText);
CRV_HANDLER(HandleYmsgRoomEntry);
CRV_HANDLER(HandleYmsgDeparture);
CRV_HANDLER(HandleYmsgLogin);
CRV_HANDLER(HandleYmsgChallenge);
CRV_HANDLER(HandleYmsgAccountInfo);
CRV_HANDLER(HandleYmsgAuthResponse);
CRV_HANDLER(HandleYmsgChatInvite);
CRV_HANDLER(HandleYmsgPrepRoom);
CRV_HANDLER(HandleYmsgMail);
CRV_HANDLER(HandleYmsgBuddyStatus);
CRV_HANDLER(HandleYmsgAway);
CRV_HANDLER(HandleYmsgBack);
CRV_HANDLER(HandleYmsgPrivateMessage);
CRV_HANDLER(HandleYmsgNotify);
CRV_HANDLER(HandleYmsgLogout);
CRV_HANDLER(HandleYmsgBuddyMessage);
CRV_HANDLER(HandleYmsgBuddyGroup);
CRV_HANDLER(HandleYmsgSystemMessage);
CRV_HANDLER(HandleYmsgGoto);
CRV_HANDLER(HandleYmsgFileTransfer);
CRV_HANDLER(HandleYmsgInviteFailed);
CRV_HANDLER(HandleYmsgInvite);
CRV_HANDLER(HandleYmsgConferenceNotice);
CRV_HANDLER(HandleYmsgGameLogout);
CRV_HANDLER(HandleYmsgUnknown);

#undef CRV_HANDLER
