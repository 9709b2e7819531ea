#pragma once
// What the emotes' tests give the emotes: a host that records the beeps, and
// macro sources whose question box is always cancelled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extras/emotes.h"
#include "session/macro_expander.h"

class RecordingEmoteHost : public EmoteHost {
 public:
  bool Anonymous() override { return anonymous; }
  void Beep() override { ++beeps; }
  bool anonymous = false;
  int beeps = 0;
};

// Every variable the emotes use answers plainly: no room, no one selected.
class CancellingSources : public MacroSources {
 public:
  std::string Room() const override { return {}; }
  std::string NextRoom() const override { return {}; }
  std::string PreviousRoom() const override { return {}; }
  std::string ChatName() const override { return "me_self"; }
  std::string Followed() const override { return {}; }
  std::string SelectedUser() const override { return {}; }
  std::string LastIgnoreDays() const override { return {}; }
  std::string LastIgnoredUser() const override { return {}; }
  int IgnoreCount() const override { return 0; }
  std::vector<MacroRoomUser> RoomUsers() const override { return {}; }
  std::vector<std::string> IgnoredInRoom() const override { return {}; }
  std::optional<std::string> AskText() override { return std::nullopt; }  // "%ASK%" fails
  bool RevealAddress() override { return false; }
  std::string AddressText() const override { return {}; }
  std::string ServerAddress() const override { return {}; }
  std::string HostPatterns() const override { return {}; }
  std::optional<std::string> ResolveHost(std::string_view) override { return std::nullopt; }
  std::vector<Replacement> PersonalityEntries() const override { return {}; }
  void Notice(std::string_view) override {}
};
