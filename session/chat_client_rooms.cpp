// The chat client's room events: entries, refusals, arrivals, departures,
// away notices and buddy presence, with the room state, the user list and the
// buddy list they keep.
#include <algorithm>
#include <string>

#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/text_format.h"
#include "platform/ask.h"
#include "session/buddy_presence.h"
#include "session/chat_client.h"
#include "session/chat_sounds.h"
#include "session/room_banner.h"
#include "session/string_list.h"

namespace {
// The arrival flags of the protocol.
constexpr int kArrivalTimeKnown = 1;
constexpr int kArrivalWebcam = 16;

const char kMissingAuthorisation[] =
    "You appear to have arrived in the room.\nBut no authorization code has been received.\n\n"
    "Because of this the UserList is incomplete and\nYahoo Voice and Webcam are not available.\n\n"
    "You did nothing wrong.\nI'm just letting you know this happens when the room is very full.\n"
    "Press CANCEL if you think I am wrong, or press OK to continue.\n";

// A name a list or a line may carry: 1 to 32 bytes, no control bytes.
bool Acceptable(std::string_view user) { return IsListableName(user); }
}  // namespace

bool ChatClient::IsOwnName(std::string_view user) { return FoldedName(user) == FoldedName(ChatName()); }

void ChatClient::FillUserList(const std::vector<RoomUser>& users, bool keep) {
  if (keep) {
    for (const RoomUser& user : users)
      model_.users.AddUser(user.name, kArriveInitial | ((user.flags & kArrivalWebcam) ? kArriveWebcam : 0));
    return;
  }
  std::vector<RoomMember> members;
  members.reserve(std::min(users.size(), kMaxRoomUsers));
  for (const RoomUser& user : users) {
    if (members.size() >= kMaxRoomUsers) break;
    members.push_back(RoomMember{std::string(user.name), (user.flags & kArrivalWebcam) ? kArriveWebcam : 0u});
  }
  model_.users.EnterRoom(members);
}

void ChatClient::EnterRoom(const RoomEntryEvent& event, int mode) {
  const RoomEntryResult entry = model_.room.Enter(
      event.room, RoomDetails{std::string(event.category), std::string(event.space), std::string(event.voiceAuth),
                              std::string(event.webcamAuth), std::string(event.title)});
  if (!entry.accepted) return;
  if (entry.bogus)
    WriteLine(LineStyle::Error, FormatString("!!!BOGUS ROOM CHANGE(%d) room: (%s) title: (%s)", entry.expected,
                                             std::string(event.room).c_str(), std::string(event.title).c_str()));
  FillUserList(event.users, (mode & kRejoinKeepList) != 0);

  RoomBanner banner;
  banner.room = std::string(event.room);
  banner.title = std::string(event.title);
  banner.voice = !event.voiceAuth.empty();
  banner.webcam = !event.webcamAuth.empty() && event.webcamAuth != "0";
  banner.silent = mode != 0;
  if (mode == 0) {
    if (!banner.voice) sounds_.Play(kSoundJoinRoom);
    WriteIniString("Options", "LastRoom", banner.room.c_str());
    banner.categoryName = CachedCategoryName(event.category);
    banner.showNowIn = roomOptions_.showNowIn.load();
    banner.showTitle = roomOptions_.showTitle.load();
  }
  ChatPrintLine(window_, RoomBannerLine(banner));
  if (mode == 0 && !entry.bogus) joinsCompleted_.Publish(banner.room);
}

void ChatClient::RoomEntered(const EventOrigin&, const RoomEntryEvent& event) {
  // The protocol took the rejoin flags into the entry's mode; flags added
  // since then count for this entry too.
  const int mode = event.mode | model_.room.TakeRejoinFlags() | (event.refreshed ? kRejoinRefresh : 0);
  if (event.hasProperties) {
    EnterRoom(event, mode);
  } else {
    // A list without the room's properties: the user list follows it; the
    // user is asked about the entry only when it is the one they asked for.
    if (model_.room.ClaimQuestion(event.room)) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        question_ = PendingQuestion{std::string(event.room), std::string(event.title)};
      }
      platform::PostToWindow(window_, kRoomQuestionMessage, 0, 0);
    }
    FillUserList(event.users, (mode & kRejoinKeepList) != 0);
  }
  roomEntries_.Publish(event);
}

void ChatClient::AskRoomQuestion() {
  std::optional<PendingQuestion> question;
  {
    std::lock_guard<std::mutex> guard(lock_);
    question.swap(question_);
  }
  if (!question) return;
  const platform::Answer answer = questions_.Ask(kMissingAuthorisation, question->room, platform::kAskOkCancel);
  // While the box was open the user may have asked for another room: an
  // answer about a room nobody wants any more is dropped.
  if (!RoomState::SameRoom(question->room, model_.room.Wanted())) return;
  if (answer != platform::Answer::Ok) {
    model_.room.SetAuthorised(true);
    return;
  }
  // The entry completes with what there is: no category, space, voice or
  // webcam values, and the user list as it was filled.
  RoomEntryEvent entry{};
  entry.room = question->room;
  entry.title = question->title;
  entry.hasProperties = true;
  EnterRoom(entry, kRejoinKeepList);
}

void ChatClient::RoomRefused(const EventOrigin&, const RoomRefusalEvent& event) {
  // The protocol has taken the expected room change off and asks for a room
  // that is not ready again itself (its EntryRetry notice says so).
  WriteLine(LineStyle::Error, event.text);
}

void ChatClient::Arrival(const EventOrigin& origin, const ArrivalEvent& event) {
  if (!Acceptable(event.user)) {
    Filtered(origin);
    return;
  }
  if (IsOwnName(event.user) && model_.room.InRoom() && !RoomState::SameRoom(event.room, CurrentRoom()) &&
      !RoomState::SameRoom(event.room, model_.room.Wanted())) {
    // The server moved the user to another room: back to the wanted one.
    if (roomOptions_.moveNotice.load())
      WriteLine(LineStyle::Error,
                FormatString("!!!You were room jacked(%d) to %s (Corvelle is bringing you back home)",
                             model_.room.ExpectedChanges(), std::string(event.room).c_str()));
    joins_.Rejoin();
    return;
  }
  const bool buddy = model_.buddies.IsBuddy(event.user);
  unsigned flags = (event.flags & kArrivalTimeKnown) ? kArriveTimeKnown : 0;
  if (event.flags & kArrivalWebcam) flags |= kArriveWebcam;
  if (buddy) flags |= kArriveBuddy;
  model_.users.AddUser(event.user, flags);
  if (buddy) sounds_.Play(kSoundBuddyEnters);
  if (ShowUserLine(origin, event.user, " ") && !buddy) sounds_.Play(kSoundEnters);
}

void ChatClient::Departure(const EventOrigin& origin, const DepartureEvent& event) {
  if (!Acceptable(event.user)) {
    Filtered(origin);
    return;
  }
  model_.users.RemoveUser(event.user, true);
  const bool buddy = model_.buddies.IsBuddy(event.user);
  if (ShowUserLine(origin, event.user, " ")) sounds_.Play(buddy ? kSoundBuddyLeaves : kSoundLeaves);
  if (IsOwnName(event.user)) model_.room.SetAuthorised(false);
}

void ChatClient::AwayStatus(const EventOrigin& origin, const AwayEvent& event) {
  if (!Acceptable(event.user)) {
    Filtered(origin);
    return;
  }
  const int code = event.code < 0 || event.code > 11 ? 10 : event.code;
  model_.users.SetAwayState(event.user, code);
  if (ShowUserLine(origin, event.user, AwayPhrase(code, event.message)))
    sounds_.Play(code == 0 ? kSoundBack : kSoundAway);
}

void ChatClient::BuddyStatus(const EventOrigin& origin, const BuddyStatusEvent& event) {
  BuddyStatusSound sound;
  for (const BuddyPresence& item : event.buddies) {
    if (!Acceptable(item.user)) continue;
    const uint32_t bits = static_cast<uint32_t>(item.presence) & (kPresenceGames | kPresenceChat | kPresencePager);
    model_.buddies.Presence(item.user, item.mode, bits | kPresenceMessenger);
    if (ShowUserLine(origin, item.user, BuddyStatusPhrase(item.mode, bits))) sound.NoteShown(item.mode);
  }
  if (sound.Event()) sounds_.Play(sound.Event());
  buddyPresence_.Publish(event);
}
