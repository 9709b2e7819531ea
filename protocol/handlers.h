#pragma once
// The incoming handlers named by the dispatch tables (dispatch_tables.cpp).
// Each takes the connection, the packet record (which it may cut into fields
// in place) and the entry's display category.
//
// A handler parses and emits: it turns its packet into an event of the
// connection's ChatEvents (chat_events.h) and never decides what is shown.
// A name longer than 32 characters, a missing field or a count that does not
// match its list drops the packet (ChatEvents::PacketFiltered) and nothing
// else of it is told. Where they live: the end-of-table handlers
// (unknown_packet_handlers.cpp), room text (room_text_handlers.cpp), room
// entries, refusals, arrivals and the goto refusal (room_entry_handlers.cpp),
// departures (departure_handlers.cpp), away, back, buddy status and games
// (presence_handlers.cpp), private messages, file offers, invitations and
// conference notices (message_handlers.cpp), buddy-list, system and mail
// notices (notice_handlers.cpp), the YCHT server texts, dice and back channel
// (server_text_handlers.cpp), the YCHT login notice
// (login_notice_handler.cpp), the YMSG login challenge
// (challenge_handler.cpp), login failure (login_failure_handler.cpp) and the
// rest of a YMSG session (ymsg_session_handlers.cpp). Which packet reaches
// which handler is dispatch_tables.cpp.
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

// The session's timed work of the room entries, run by the reader between two
// reads (ChatTransport::WaitForData): the join of a room that was not ready
// (YMSG -15) is sent again once its pause is over, unless the user asked for
// another room meanwhile or the program is closing.
void RunDueEntryRetry(ChatConnection& connection);
