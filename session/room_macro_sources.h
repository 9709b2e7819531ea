#pragma once
// The live values of the macro variables in a chat window: the room, the
// rooms around it, the Chat ID, the room's users, the ignored users in the
// room, the name selected in the user list, the last manual ignore, the
// ignore count, the local address, the text typed into the "%ASK%" box, the
// host patterns of [Options] ResolveIP with the name lookup, and the notices
// into the display. What the program does not keep yet (the followed user,
// the HTTP server, a personality) is answered as nothing. Any thread may
// ask: everything it reads is locked where it lives.
#include <mutex>
#include <optional>

#include "platform/post.h"
#include "session/chat_filters.h"
#include "session/chat_room_model.h"
#include "session/event_macros.h"
#include "session/filter_notice_queue.h"
#include "session/macro_expander.h"
#include "session/program_surface.h"

class RoomMacroSources final : public MacroSources {
 public:
  // Every part must outlive the sources.
  RoomMacroSources(platform::Window window, ChatRoomModel& model, ChatFilters& filters,
                   const FilterNoticeQueue& notices, QuestionAnswerer& questions)
      : window_(window), model_(model), filters_(filters), notices_(notices), questions_(questions) {}

  std::string Room() const override;
  std::string NextRoom() const override;
  std::string PreviousRoom() const override;
  std::string ChatName() const override;
  std::string Followed() const override { return {}; }
  std::string SelectedUser() const override;
  // The last manual ignore's duration text and name; while an "ignore" macro
  // is sent, those of its ignore.
  std::string LastIgnoreDays() const override;
  std::string LastIgnoredUser() const override;
  int IgnoreCount() const override;
  std::vector<MacroRoomUser> RoomUsers() const override;
  std::vector<std::string> IgnoredInRoom() const override;
  // The "%ASK%" box: "Text for %ASK%" titled "Question".
  std::optional<std::string> AskText() override;
  bool RevealAddress() override { return ConfirmRevealAddress(false); }
  std::string AddressText() const override;
  // The web server's address while it is on (HttpServerAddress).
  std::string ServerAddress() const override;
  std::string HostPatterns() const override;
  std::optional<std::string> ResolveHost(std::string_view host) override;
  std::vector<Replacement> PersonalityEntries() const override { return {}; }
  void Notice(std::string_view text) override;

  // Sends the "ignore" macro of `request` through `interpret`.
  void SendIgnoreMacro(const FilterNoticeQueue::IgnoreMacroRequest& request, bool anonymous,
                       const ReplacementList& list, const CommandInterpreter& interpret);

 private:
  platform::Window window_;
  ChatRoomModel& model_;
  ChatFilters& filters_;
  const FilterNoticeQueue& notices_;
  QuestionAnswerer& questions_;
  mutable std::mutex lock_;
  std::optional<FilterNoticeQueue::IgnoreMacroRequest> sending_;
};
