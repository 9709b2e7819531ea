/*
 * Registers the room commands of the input line over one RoomCommands object that every registered
 * handler shares, so it lives as long as the table keeps any of them. The handlers work through
 * the room model, the join and knock helpers and the window's callbacks. join and leave form a
 * pair in which the 'no' form of each does the other's work. knock records the room, sets the
 * window's knock timer and tries the join at once; its 'no' form clears both.
 */
#include "session/room_commands.h"

#include <string>

#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "protocol/chat_session.h"
#include "protocol/requests.h"
#include "session/command_replies.h"
#include "session/user_record.h"

namespace {

constexpr char kPreviousRoom[] = "%PREV%";

// The room text with "%PREV%" standing for the previous room.
std::string RoomText(std::string_view argument, const RoomState& room) {
  std::string text(argument);
  // Each %PREV% is replaced by the previous room's name, and the search resumes after the inserted
  // text, so a previous name that itself holds %PREV% is not expanded again. Example: "%PREV%2"
  // with previous room "Lobby" gives "Lobby2".
  const std::string previous = room.Previous();
  for (size_t at = text.find(kPreviousRoom); at != std::string::npos;
       at = text.find(kPreviousRoom, at + previous.size()))
    text.replace(at, sizeof kPreviousRoom - 1, previous);
  return text;
}

class RoomCommands {
 public:
  RoomCommands(platform::Window window, RoomJoins& joins, RoomKnock& knock, ChatRoomModel& model,
               const ChatCommandWindow& commandWindow)
      : window_(window), joins_(joins), knock_(knock), model_(model), commandWindow_(commandWindow) {}

  bool Join(const CommandCall& call) {
    if (!call.argument) {
      // With no argument the window asks the user for a room instead of showing usage.
      commandWindow_.askForRoom();
      return true;
    }
    const std::string room = RoomText(*call.argument, model_.room);
    // An empty result, such as %PREV% when there is no previous room, or one longer than
    // kMaxJoinText shows the usage line.
    if (room.empty() || room.size() > kMaxJoinText) return CommandUsage(window_, call.word, "room");
    return JoinRoom(room);
  }

  bool Knock(const CommandCall& call) {
    // The 'no' form always succeeds: it says whether a knock was running, then stops it and calls
    // setKnockTimer with 0.
    if (!call.on) {
      CommandReply(window_, knock_.Knocking() ? "*** Stopped knocking on '" + knock_.Room() + "'s door"
                                              : std::string("*** You are not knocking on any door"));
      knock_.Stop();
      commandWindow_.setKnockTimer(0);
      return true;
    }
    // Without an argument the knock goes to the room the model last wanted.
    const std::string room = call.argument ? RoomText(*call.argument, model_.room) : model_.room.Wanted();
    if (room.size() > kMaxKnockRoom) {
      CommandReply(window_, "*** Room name too long");
      return false;
    }
    if (room.empty()) {
      CommandReply(window_, "*** Who's there?");
      return false;
    }
    // Being in the room already counts as success, so the command returns true without knocking.
    if (IsSameRoom(room, CurrentRoom())) {
      CommandReply(window_, "*** You are already IN '" + room + "'");
      return true;
    }
    CommandReply(window_, "Knocking on '" + room + "'s door (use /noknock to stop)");
    knock_.Start(room);
    // The knock is recorded and the timer set before the first join, so a join that fails still
    // leaves the knock running.
    commandWindow_.setKnockTimer(kKnockPeriodMs);
    return JoinRoom(room);
  }

  bool Leave() {
    const std::string room = CurrentRoom();
    const bool connected = WindowSocket(window_) != platform::kNoSocket;
    // The leave request is sent only with a connection and a room, and a failed send keeps the
    // local state; otherwise the current room, the wanted room and the user list are cleared, even
    // when offline.
    if (connected && !room.empty() &&
        !RequestOnConnection(window_, [&](ChatConnection& c) { return LeaveRoom(c, room); }))
      return false;
    SetCurrentRoom("");
    model_.room.Want("");
    model_.users.Clear();
    return true;
  }

  bool Refresh() {
    const std::string room = CurrentRoom();
    if (room.empty()) {
      CommandReply(window_, "(you are not in any room)");
      return false;
    }
    // Rejoins the current room with kRejoinRefresh; only a request that was sent counts as
    // success.
    return joins_.Join(room, kRejoinRefresh) == JoinResult::Sent;
  }

  bool ToUser(const CommandCall& call, int (*request)(ChatConnection&, std::string_view)) {
    // The name must pass IsListableName before the request goes out; request is the protocol call
    // (GotoUser or Invite here), and a zero result counts as failure.
    if (!call.argument || !IsListableName(*call.argument)) return CommandUsage(window_, call.word, "name");
    const std::string user(*call.argument);
    return RequestOnConnection(window_, [&](ChatConnection& c) { return request(c, user); }) != 0;
  }

  platform::Window window() const { return window_; }

 private:
  bool JoinRoom(const std::string& room) {
    switch (joins_.Join(room)) {
      case JoinResult::Sent: return true;
      // When not connected, the window starts a chat and the command counts as handled.
      case JoinResult::NotConnected: commandWindow_.startChat(); return true;
      case JoinResult::Failed: return false;
    }
    return false;
  }

  platform::Window window_;
  RoomJoins& joins_;
  RoomKnock& knock_;
  ChatRoomModel& model_;
  ChatCommandWindow commandWindow_;
};

bool NotAvailable(platform::Window window, std::string_view word) {
  CommandReply(window, NotAvailableText(word));
  return false;
}

}  // namespace

void RegisterRoomCommands(CommandTable& table, platform::Window window, RoomJoins& joins, RoomKnock& knock,
                          ChatRoomModel& model, const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  auto rooms = std::make_shared<RoomCommands>(window, joins, knock, model, commandWindow);
  table.Register("join", [rooms](const CommandCall& call) { return call.on ? rooms->Join(call) : rooms->Leave(); });
  table.Register("leave", [rooms](const CommandCall& call) {
    // The 'no' form of leave joins, but only with a room named; a bare one shows usage instead of
    // asking for a room.
    if (call.on) return rooms->Leave();
    if (!call.argument) return CommandUsage(rooms->window(), call.word, "room");
    return rooms->Join(call);
  });
  table.Register("refresh", [rooms](const CommandCall&) { return rooms->Refresh(); });
  table.Register("knock", [rooms](const CommandCall& call) { return rooms->Knock(call); });
  // The 'no' forms decline a user's goto or invitation, which the private
  // messages' rules will own.
  table.Register("goto", [rooms](const CommandCall& call) {
    // Only the forward form is served; the 'no' form reports the command as not available.
    return call.on ? rooms->ToUser(call, GotoUser) : NotAvailable(rooms->window(), call.word);
  });
  table.Register("invite", [rooms](const CommandCall& call) {
    return call.on ? rooms->ToUser(call, Invite) : NotAvailable(rooms->window(), call.word);
  });
}
