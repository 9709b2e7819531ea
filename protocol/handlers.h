#pragma once
// The incoming handlers named by the dispatch tables (dispatch_tables.cpp).
// Each takes the connection, the packet record (which it may cut into fields
// in place) and the entry's display category.
//
// Handled here: the two end-of-table handlers (unknown_packet_handlers.cpp),
// room text of both protocols (room_text_handlers.cpp), the YMSG login
// challenge (challenge_handler.cpp) and the YMSG login failure with its
// reconnect request (login_failure_handler.cpp). The events whose handlers are still to
// come are handled by pending_handlers.cpp, which treats each of them as the
// end-of-table handler of its protocol does, under the entry's category.
#include "protocol/dispatch.h"

#define CRV_HANDLER(name) int name(ChatConnection& connection, ChatPacket& packet, const PacketCategory& category)

// YCHT
CRV_HANDLER(HandleYchtRoomText);       // 0x41, 0x42, 0x43
CRV_HANDLER(HandleYchtRoomEntry);      // 0x11
CRV_HANDLER(HandleYchtDeparture);      // 0x12
CRV_HANDLER(HandleYchtPrivateMessage); // 0x45
CRV_HANDLER(HandleYchtInvite);         // 0x17
CRV_HANDLER(HandleYchtAway);           // 0x21
CRV_HANDLER(HandleYchtBuddyMessage);   // 0x46
CRV_HANDLER(HandleYchtBuddyStatus);    // 0x68
CRV_HANDLER(HandleYchtLogin);          // 0x01
CRV_HANDLER(HandleYchtLogout);         // 0x02
CRV_HANDLER(HandleYchtRumor);          // 0x80
CRV_HANDLER(HandleYchtDice);           // 0x47
CRV_HANDLER(HandleYchtAdvert);         // 0x44
CRV_HANDLER(HandleYchtMail);           // 0x69
CRV_HANDLER(HandleYchtAnnouncement);   // 0x70
CRV_HANDLER(HandleYchtError);          // 0x71
CRV_HANDLER(HandleYchtNotUser);        // 0x25
CRV_HANDLER(HandleYchtHelp);           // 0x64
CRV_HANDLER(HandleYchtUnknown);        // end of table

// YMSG
CRV_HANDLER(HandleYmsgRoomText);         // 168
CRV_HANDLER(HandleYmsgRoomEntry);        // 152
CRV_HANDLER(HandleYmsgDeparture);        // 155
CRV_HANDLER(HandleYmsgLogin);            // 1
CRV_HANDLER(HandleYmsgChallenge);        // 87
CRV_HANDLER(HandleYmsgAccountInfo);      // 85
CRV_HANDLER(HandleYmsgAuthResponse);     // 84
CRV_HANDLER(HandleYmsgChatInvite);       // 12
CRV_HANDLER(HandleYmsgPrepRoom);         // 150
CRV_HANDLER(HandleYmsgMail);             // 11
CRV_HANDLER(HandleYmsgBuddyStatus);      // 2, 30, 31 (and 4 through the back handler)
CRV_HANDLER(HandleYmsgAway);             // 3
CRV_HANDLER(HandleYmsgBack);             // 4
CRV_HANDLER(HandleYmsgPrivateMessage);   // 6, 32
CRV_HANDLER(HandleYmsgNotify);           // 75
CRV_HANDLER(HandleYmsgLogout);           // 160
CRV_HANDLER(HandleYmsgBuddyMessage);     // 15
CRV_HANDLER(HandleYmsgBuddyGroup);       // 131, 132
CRV_HANDLER(HandleYmsgSystemMessage);    // 20
CRV_HANDLER(HandleYmsgGoto);             // 151
CRV_HANDLER(HandleYmsgFileTransfer);     // 70
CRV_HANDLER(HandleYmsgInviteFailed);     // 23
CRV_HANDLER(HandleYmsgInvite);           // 157
CRV_HANDLER(HandleYmsgConferenceNotice); // 74, 24, 27
CRV_HANDLER(HandleYmsgGameLogout);       // 41
CRV_HANDLER(HandleYmsgUnknown);          // end of table

#undef CRV_HANDLER
