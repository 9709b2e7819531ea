#pragma once
// The live values of the macro variables in a chat window: the room, the
// rooms around it, the Chat ID, the room's users, the ignore count, the local
// address, the host patterns of [Options] ResolveIP with the name lookup, and
// the notices into the display. Values the program does not keep yet (the
// followed user, the HTTP server) answer as the defaults do. Any thread may
// ask: everything it reads is locked where it lives.
#include "platform/post.h"
#include "session/chat_filters.h"
#include "session/chat_room_model.h"
#include "session/macro_expander.h"

class RoomMacroSources : public MacroSources {
 public:
  // `model` and `filters` must outlive the sources.
  RoomMacroSources(platform::Window window, ChatRoomModel& model, ChatFilters& filters)
      : window_(window), model_(model), filters_(filters) {}

  std::string Room() const override;
  std::string NextRoom() const override;
  std::string PreviousRoom() const override;
  std::string ChatName() const override;
  int IgnoreCount() const override;
  std::vector<MacroRoomUser> RoomUsers() const override;
  std::string AddressText() const override;
  std::string HostPatterns() const override;
  std::optional<std::string> ResolveHost(std::string_view host) override;
  void Notice(std::string_view text) override;

 private:
  platform::Window window_;
  ChatRoomModel& model_;
  ChatFilters& filters_;
};
