#pragma once
// What the emotes' tests give the emotes: a host that records the beeps, and
// macro sources whose question box is always cancelled.
#include <optional>
#include <string>

#include "extras/emotes.h"
#include "session/macro_expander.h"

class RecordingEmoteHost : public EmoteHost {
 public:
  bool Anonymous() override { return anonymous; }
  void Beep() override { ++beeps; }
  bool anonymous = false;
  int beeps = 0;
};

class CancellingSources : public MacroSources {
 public:
  std::string ChatName() const override { return "me_self"; }
  std::optional<std::string> AskText() override { return std::nullopt; }  // "%ASK%" fails
};
