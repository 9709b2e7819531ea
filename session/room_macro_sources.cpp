/*
 * Answers the macro expander's questions about a chat window from the room model, the filters, the
 * notice queue and the settings, each read at the moment it is asked. While SendIgnoreMacro runs,
 * the ignore it sends replaces the queue's last manual ignore in both ignore answers, so the macro
 * expands with its own values.
 */
#include "session/room_macro_sources.h"

#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/addresses.h"
#include "net/http_presence.h"
#include "net/local_address.h"
#include "net/resolve.h"

std::string RoomMacroSources::Room() const { return CurrentRoom(); }

std::string RoomMacroSources::NextRoom() const { return model_.room.Wanted(); }

std::string RoomMacroSources::PreviousRoom() const { return model_.room.Previous(); }

std::string RoomMacroSources::ChatName() const { return ::ChatName(); }

std::string RoomMacroSources::SelectedUser() const { return model_.selected.Get(); }

std::string RoomMacroSources::LastIgnoreDays() const {
  std::lock_guard<std::mutex> lock(lock_);
  // While an ignore macro is being sent, its request takes precedence over the queue's last manual
  // ignore.
  return sending_ ? sending_->duration : notices_.LastIgnoreDays();
}

std::string RoomMacroSources::LastIgnoredUser() const {
  std::lock_guard<std::mutex> lock(lock_);
  return sending_ ? sending_->name : notices_.LastIgnoredUser();
}

int RoomMacroSources::IgnoreCount() const { return static_cast<int>(filters_.Ignores().Size()); }

std::vector<MacroRoomUser> RoomMacroSources::RoomUsers() const {
  std::vector<MacroRoomUser> users;
  const UserListSnapshot snapshot = model_.users.Snapshot();
  users.reserve(snapshot.rows.size());
  for (const UserRow& row : snapshot.rows)
    users.push_back({row.name, model_.buddies.IsBuddy(row.name) || (row.record.markFlags & kMarkHighlight) != 0,
                     (row.record.markFlags & kMarkStrikeout) != 0});
  return users;
}

std::vector<std::string> RoomMacroSources::IgnoredInRoom() const { return model_.users.KeptOutNames(); }

std::optional<std::string> RoomMacroSources::AskText() {
  return questions_.AskText("Text for %ASK%", "Question", "");
}

std::string RoomMacroSources::AddressText() const { return LocalAddress().text; }

std::string RoomMacroSources::ServerAddress() const { return HttpServerAddress(); }

std::string RoomMacroSources::HostPatterns() const { return ReadIniString("Options", "ResolveIP", ""); }

std::optional<std::string> RoomMacroSources::ResolveHost(std::string_view host) {
  // Text already in dotted form is returned without a lookup; a resolver result of 0 means no
  // address.
  if (auto dotted = DottedHost(host)) return dotted;
  uint32_t address = 0;
  if (::ResolveHost(window_, address, std::string(host).c_str(), nullptr, false) == 0) return std::nullopt;
  return DottedAddress(address);
}

void RoomMacroSources::Notice(std::string_view text) {
  ChatPrint(window_, LineStyle::Error, std::string(text) + "\r\n");
}

void RoomMacroSources::SendIgnoreMacro(const FilterNoticeQueue::IgnoreMacroRequest& request, bool anonymous,
                                       const ReplacementList& list, const CommandInterpreter& interpret) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    sending_ = request;
  }
  // The lock is released over the send because the macro is given *this and may call
  // LastIgnoreDays, which takes the same non-recursive mutex.
  SendEventMacro(MacroEvent::Ignore, anonymous, list, *this, interpret);
  std::lock_guard<std::mutex> lock(lock_);
  sending_.reset();
}
