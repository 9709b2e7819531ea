#include "protocol/dispatch_tables.h"

#include "protocol/handlers.h"

namespace {
constexpr DispatchEntry kYcht[] = {
    {0x41, kCategoryText, HandleYchtRoomText},
    {0x42, kCategoryThought, HandleYchtRoomText},
    {0x43, kCategoryEmote, HandleYchtRoomText},
    {0x11, kCategoryEnters, HandleYchtRoomEntry},
    {0x12, kCategoryLeaves, HandleYchtDeparture},
    {0x45, kCategoryPrivate, HandleYchtPrivateMessage},
    {0x17, kCategoryInvite, HandleYchtInvite},
    {0x21, kCategoryMove, HandleYchtAway},
    {0x46, kCategoryAway, HandleYchtBuddyMessage},
    {0x68, kCategoryBuddy, HandleYchtBuddyStatus},
    {0x01, kCategoryLogin, HandleYchtLogin},
    {0x02, kCategoryLogout, HandleYchtLogout},
    {0x80, kCategoryGossip, HandleYchtRumor},
    {0x47, kCategoryDice, HandleYchtDice},
    {0x44, kCategoryAdvert, HandleYchtAdvert},
    {0x69, kCategoryMail, HandleYchtMail},
    {0x70, kCategoryYahoo, HandleYchtAnnouncement},
    {0x71, kCategoryGeneric, HandleYchtError},
    {0x25, kCategoryNotUser, HandleYchtNotUser},
    {0x64, kCategoryHelp, HandleYchtHelp},
    {0, kCategoryUnknown, HandleYchtUnknown},
};

constexpr DispatchEntry kYmsg[] = {
    {168, kCategoryText, HandleYmsgRoomText},
    {152, kCategoryEnters, HandleYmsgRoomEntry},
    {155, kCategoryLeaves, HandleYmsgDeparture},
    {1, kCategoryLogin, HandleYmsgLogin},
    {87, kCategoryLogin, HandleYmsgChallenge},
    {85, kCategoryLogin, HandleYmsgAccountInfo},
    {84, kCategoryLogin, HandleYmsgAuthResponse},
    {12, kCategoryLogin, HandleYmsgChatInvite},
    {150, kCategoryLogin, HandleYmsgPrepRoom},
    {11, kCategoryMail, HandleYmsgMail},
    {2, kCategoryMove, HandleYmsgBuddyStatus},
    {31, kCategoryMove, HandleYmsgBuddyStatus},
    {30, kCategoryMove, HandleYmsgBuddyStatus},
    {3, kCategoryAway, HandleYmsgAway},
    {4, kCategoryAway, HandleYmsgBack},
    {6, kCategoryPrivate, HandleYmsgPrivateMessage},
    {32, kCategoryPrivate, HandleYmsgPrivateMessage},
    {75, kCategoryUnknown, HandleYmsgNotify},
    {160, kCategoryLogout, HandleYmsgLogout},
    {15, kCategoryYahoo, HandleYmsgBuddyMessage},
    {131, kCategoryYahoo, HandleYmsgBuddyGroup},
    {132, kCategoryYahoo, HandleYmsgBuddyGroup},
    {20, kCategoryYahoo, HandleYmsgSystemMessage},
    {151, kCategoryNotUser, HandleYmsgGoto},
    {70, kCategoryPrivate, HandleYmsgFileTransfer},
    {23, kCategoryInvite, HandleYmsgInviteFailed},
    {157, kCategoryInvite, HandleYmsgInvite},
    {74, kCategoryInvite, HandleYmsgConferenceNotice},
    {24, kCategoryInvite, HandleYmsgConferenceNotice},
    {27, kCategoryInvite, HandleYmsgConferenceNotice},
    {41, kCategoryMove, HandleYmsgGameLogout},
    {0, kCategoryUnknown, HandleYmsgUnknown},
};

constexpr DispatchTable kYchtTable{Protocol::Ycht, kYcht};
constexpr DispatchTable kYmsgTable{Protocol::Ymsg, kYmsg};
}  // namespace

const DispatchTable& YchtDispatchTable() { return kYchtTable; }
const DispatchTable& YmsgDispatchTable() { return kYmsgTable; }
