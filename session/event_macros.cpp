/*
 * Expands the user's event macros and the webcam caption through ExpandMacros. Each expansion
 * starts from the entry's own name, such as "<enter!>", which the expander replaces with the
 * list's text and its variables. Anonymous mode, a missing entry or a failed expansion each give
 * nothing. SendEventMacro passes the result to the interpreter, and WebcamCaption wraps the
 * sources in UnaskingSources so that the expansion never asks the user anything.
 */
#include "session/event_macros.h"

namespace {

// The Find check comes first, so a name that is missing from the list gives nothing and no
// expansion runs. Otherwise the text begins as the bare name, and ExpandMacros turns it into the
// entry's expanded text.
std::optional<std::string> ExpandNamed(const std::string& name, const ReplacementList& list, MacroSources& sources) {
  if (!list.Find(name)) return std::nullopt;
  std::string text = name;
  if (!ExpandMacros(text, kEventMacroCapacity, true, list, sources)) return std::nullopt;
  return text;
}

// The program's macro values, without any question to the user.
class UnaskingSources final : public MacroSources {
 public:
  // Only a reference to the wrapped sources is kept, so they must outlive this object; in
  // WebcamCaption it lives for a single expansion.
  explicit UnaskingSources(MacroSources& inner) : inner_(inner) {}
  std::string Room() const override { return inner_.Room(); }
  std::string NextRoom() const override { return inner_.NextRoom(); }
  std::string PreviousRoom() const override { return inner_.PreviousRoom(); }
  std::string ChatName() const override { return inner_.ChatName(); }
  std::string Followed() const override { return inner_.Followed(); }
  std::string SelectedUser() const override { return inner_.SelectedUser(); }
  std::string LastIgnoreDays() const override { return inner_.LastIgnoreDays(); }
  std::string LastIgnoredUser() const override { return inner_.LastIgnoredUser(); }
  int IgnoreCount() const override { return inner_.IgnoreCount(); }
  std::vector<MacroRoomUser> RoomUsers() const override { return inner_.RoomUsers(); }
  std::vector<std::string> IgnoredInRoom() const override { return inner_.IgnoredInRoom(); }
  // AskText and RevealAddress are the only overrides that do not forward to inner_; every other
  // value comes from the program's own sources unchanged.
  std::optional<std::string> AskText() override { return std::nullopt; }
  bool RevealAddress() override { return false; }
  std::string AddressText() const override { return inner_.AddressText(); }
  std::string ServerAddress() const override { return inner_.ServerAddress(); }
  std::string HostPatterns() const override { return inner_.HostPatterns(); }
  std::optional<std::string> ResolveHost(std::string_view host) override { return inner_.ResolveHost(host); }
  std::vector<Replacement> PersonalityEntries() const override { return inner_.PersonalityEntries(); }
  void Notice(std::string_view text) override { inner_.Notice(text); }

 private:
  MacroSources& inner_;
};

}  // namespace

// The index is the enumerator's position, so this array must keep MacroEvent's order: NoFollow is
// 3, which gives "<nofollow!>".
std::string EventMacroName(MacroEvent event) {
  static constexpr const char* kNames[] = {"enter", "leave", "follow", "nofollow", "ignore", "quit"};
  return std::string("<") + kNames[static_cast<int>(event)] + "!>";
}

std::optional<std::string> EventMacroText(MacroEvent event, bool anonymous, const ReplacementList& list,
                                          MacroSources& sources) {
  // Anonymous mode is checked before the lookup, so nothing is expanded and no variable is read.
  if (anonymous) return std::nullopt;
  return ExpandNamed(EventMacroName(event), list, sources);
}

bool SendEventMacro(MacroEvent event, bool anonymous, const ReplacementList& list, MacroSources& sources,
                    const CommandInterpreter& interpret) {
  // The unexpanded entry is kept so that the command decision rests on the user's own text. For
  // example, if an entry starts with a variable whose value starts with "/", own does not start
  // with '/', and the line goes out as room text.
  const std::optional<std::string> own = list.Find(EventMacroName(event));
  auto text = EventMacroText(event, anonymous, list, sources);
  // own must be present for the dereference below. An expansion that comes out empty counts as
  // nothing handed on.
  if (!own || !text || text->empty()) return false;
  interpret(*text, own->starts_with('/'));
  return true;
}

std::string WebcamCaption(const ReplacementList& list, MacroSources& sources, bool anonymous) {
  constexpr char kCaptionEntry[] = "<webcam!>";
  // The result is a plain string, so an empty result stands for "no caption" in every failing
  // case.
  if (anonymous || !list.Find(kCaptionEntry)) return {};
  std::string caption = kCaptionEntry;
  UnaskingSources quiet(sources);
  // The caption uses its own larger capacity, not the 512 of the event macros.
  if (!ExpandMacros(caption, kWebcamCaptionCapacity, true, list, quiet)) return {};
  return caption;
}
