/*
 * Defines the constant YCHT and YMSG tables that FindDispatchEntry walks in order: each row ties a
 * wire type or service to the category used for logging and display, and to its handler. The first
 * matching row wins. The row of type 0 must stay last, since it ends the scan and supplies the
 * unknown-packet handler. Both tables are constexpr, so they exist before any code runs.
 */
#include "protocol/dispatch_tables.h"

#include "protocol/handlers.h"

namespace {
using T = YchtType::Value;
using S = YmsgService::Value;

// Text, thought and emote share HandleYchtRoomText and differ only in the category each row
// passes.
constexpr DispatchEntry kYcht[] = {
    {T::Text, kCategoryText, HandleYchtRoomText},
    {T::Thought, kCategoryThought, HandleYchtRoomText},
    {T::Emote, kCategoryEmote, HandleYchtRoomText},
    {T::RoomEntry, kCategoryEnters, HandleYchtRoomEntry},
    {T::Departure, kCategoryLeaves, HandleYchtDeparture},
    {T::PrivateMessage, kCategoryPrivate, HandleYchtPrivateMessage},
    {T::Invite, kCategoryInvite, HandleYchtInvite},
    {T::Away, kCategoryMove, HandleYchtAway},
    {T::BuddyMessage, kCategoryAway, HandleYchtBuddyMessage},
    {T::BuddyStatus, kCategoryBuddy, HandleYchtBuddyStatus},
    {T::Login, kCategoryLogin, HandleYchtLogin},
    {T::Logout, kCategoryLogout, HandleYchtLogout},
    {T::Rumor, kCategoryGossip, HandleYchtRumor},
    {T::Dice, kCategoryDice, HandleYchtDice},
    {T::Advert, kCategoryAdvert, HandleYchtAdvert},
    {T::Mail, kCategoryMail, HandleYchtMail},
    {T::Announcement, kCategoryYahoo, HandleYchtAnnouncement},
    {T::Command, kCategoryGeneric, HandleYchtError},
    {T::Goto, kCategoryNotUser, HandleYchtNotUser},
    {T::Help, kCategoryHelp, HandleYchtHelp},
    {0, kCategoryUnknown, HandleYchtUnknown},
};

// Several services share a handler: the three presence moves go to HandleYmsgBuddyStatus, both
// buddy-list changes to HandleYmsgBuddyGroup, both private-message services to
// HandleYmsgPrivateMessage, and the voice and conference services to HandleYmsgConferenceNotice,
// each with its row's category.
constexpr DispatchEntry kYmsg[] = {
    {S::ChatText, kCategoryText, HandleYmsgRoomText},
    {S::EnterRoom, kCategoryEnters, HandleYmsgRoomEntry},
    {S::LeaveRoom, kCategoryLeaves, HandleYmsgDeparture},
    {S::Connect, kCategoryLogin, HandleYmsgLogin},
    {S::AuthChallenge, kCategoryLogin, HandleYmsgChallenge},
    {S::AccountInfo, kCategoryLogin, HandleYmsgAccountInfo},
    {S::AuthResponse, kCategoryLogin, HandleYmsgAuthResponse},
    {S::ChatInvite, kCategoryLogin, HandleYmsgChatInvite},
    {S::PrepRoom, kCategoryLogin, HandleYmsgPrepRoom},
    {S::MailNotify, kCategoryMail, HandleYmsgMail},
    {S::Disconnect, kCategoryMove, HandleYmsgBuddyStatus},
    {S::ChatLogOff, kCategoryMove, HandleYmsgBuddyStatus},
    {S::ChatLogOn, kCategoryMove, HandleYmsgBuddyStatus},
    {S::MsgrAway, kCategoryAway, HandleYmsgAway},
    {S::MsgrBack, kCategoryAway, HandleYmsgBack},
    {S::PmYmsg, kCategoryPrivate, HandleYmsgPrivateMessage},
    {S::PmYcht, kCategoryPrivate, HandleYmsgPrivateMessage},
    {S::Notify, kCategoryUnknown, HandleYmsgNotify},
    {S::Logout, kCategoryLogout, HandleYmsgLogout},
    {S::BudMessage, kCategoryYahoo, HandleYmsgBuddyMessage},
    {S::BuddyAdded, kCategoryYahoo, HandleYmsgBuddyGroup},
    {S::BuddyDeleted, kCategoryYahoo, HandleYmsgBuddyGroup},
    {S::SysMessage, kCategoryYahoo, HandleYmsgSystemMessage},
    {S::Goto, kCategoryNotUser, HandleYmsgGoto},
    {S::FileTransfer2, kCategoryPrivate, HandleYmsgFileTransfer},
    {S::InviteFailed, kCategoryInvite, HandleYmsgInviteFailed},
    {S::Invite, kCategoryInvite, HandleYmsgInvite},
    {S::VoiceInvite, kCategoryInvite, HandleYmsgConferenceNotice},
    {S::ConferenceInvite, kCategoryInvite, HandleYmsgConferenceNotice},
    {S::ConferenceClosed, kCategoryInvite, HandleYmsgConferenceNotice},
    {S::GameLogout, kCategoryMove, HandleYmsgGameLogout},
    {0, kCategoryUnknown, HandleYmsgUnknown},
};

// Each table carries its protocol, which HandlePacket uses to judge error statuses.
constexpr DispatchTable kYchtTable{Protocol::Ycht, kYcht};
constexpr DispatchTable kYmsgTable{Protocol::Ymsg, kYmsg};
}  // namespace

// Both return references to the namespace-scope constants, so callers share one table per
// protocol.
const DispatchTable& YchtDispatchTable() { return kYchtTable; }
const DispatchTable& YmsgDispatchTable() { return kYmsgTable; }
