// The macro expander with a hostile replacement list. The input is split at
// zero bytes: the first piece is the line, then name and value pieces in
// turn become replacements (so entries may expand into each other, grow
// without end or be empty); the first byte chooses the capacity and whether
// user entries apply. The expansion ends, keeps its result below the
// capacity, and leaves the line untouched when it fails.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "session/blend_set.h"
#include "session/event_macros.h"
#include "session/macro_expander.h"

namespace {

class FuzzSources : public MacroSources {
 public:
  std::string Room() const override { return "room%ROOM%"; }
  std::string NextRoom() const override { return "%DEST%"; }
  std::string PreviousRoom() const override { return "%PREV%"; }
  std::string ChatName() const override { return "<me>"; }
  std::string Followed() const override { return "%WHOM%"; }
  std::string SelectedUser() const override { return "%USER%<user>"; }
  std::string LastIgnoreDays() const override { return "%IDAY%"; }
  std::string LastIgnoredUser() const override { return "%IUSR%"; }
  int IgnoreCount() const override { return 3; }
  std::vector<MacroRoomUser> RoomUsers() const override {
    return {{"a%LIST%", true, false}, {"<b>", false, false}, {"x", true, true}};
  }
  std::vector<std::string> IgnoredInRoom() const override { return {"%LUSR%", "y"}; }
  std::optional<std::string> AskText() override { return "%ASK%"; }
  bool RevealAddress() override { return true; }
  std::string AddressText() const override { return "%HOST%"; }
  std::string ServerAddress() const override { return "%HTTP%"; }
  std::string HostPatterns() const override { return patterns; }
  std::optional<std::string> ResolveHost(std::string_view host) override {
    if (host.size() % 2) return std::nullopt;
    return std::string(host) + std::string(host);
  }
  std::vector<Replacement> PersonalityEntries() const override { return personality; }
  void Notice(std::string_view) override {}
  std::string patterns;
  std::vector<Replacement> personality;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const size_t capacity = 16 + (data[0] & 0x7F) * 4;
  const bool user = data[0] & 0x80;
  std::vector<std::string> pieces(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(static_cast<char>(data[i]));
    }
  }
  ReplacementList list;
  FuzzSources sources;
  for (size_t i = 1; i + 1 < pieces.size() && i < 64; i += 2) {
    if (pieces[i] == "(") {
      sources.patterns = pieces[i + 1];
    } else if (i % 4 == 3) {
      sources.personality.push_back({pieces[i], pieces[i + 1]});
    } else {
      list.Set(pieces[i], pieces[i + 1]);
    }
  }
  const std::string line = pieces[0];
  std::string text = line;
  if (ExpandMacros(text, capacity, user, list, sources)) {
    if (text.size() >= capacity) std::abort();
    // The expanded line also goes through the rainbow within the same budget.
    BlendSet set{{0x0000FF, 0x00FF00, 0xFF0000}, static_cast<BlendMode>(data[0] & 3)};
    std::string blended = text;
    if (BlendText(blended, capacity, data[0] & 4, set, data[0] >> 4) == 0 && blended.size() >= capacity) std::abort();
  } else if (text != line) {
    std::abort();
  }
  if (WebcamCaption(list, sources, false).size() >= kWebcamCaptionCapacity) std::abort();
  return 0;
}
