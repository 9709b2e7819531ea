#pragma once
// The emotes on the typed line's route: the ':' shortcut over the program's
// emotes, and what the emotes ask of the program (anonymous mode, the beep).
#include <functional>
#include <string_view>

#include "core/sound_events.h"
#include "extras/emotes.h"
#include "session/session_modes.h"
#include "session/typed_line_router.h"

// Anonymous mode from the session's modes; the beep from the program's sounds.
class ProgramEmoteHost final : public EmoteHost {
 public:
  ProgramEmoteHost(SessionModes& modes, SoundReceiver& sounds) : modes_(modes), sounds_(sounds) {}
  bool Anonymous() override { return modes_.anonymous.load(); }
  void Beep() override { sounds_.Beep(); }

 private:
  SessionModes& modes_;
  SoundReceiver& sounds_;
};

// Sends an emote's text for `line` (the route's chat text path, as an emote,
// macros already expanded); true when it was sent.
using EmoteLineSender = std::function<bool(std::string_view text, const RoutedLine& line)>;

// A line that begins with ':' goes to Emotes::TakeLine: a smiley-led line is
// chat text after all; an emote sent is done; nothing sent keeps the line.
class EmoteLineShortcut final : public EmoteShortcut {
 public:
  EmoteLineShortcut(Emotes& emotes, EmoteLineSender send);
  EmoteVerdict Take(const RoutedLine& line) override;

 private:
  Emotes& emotes_;
  EmoteLineSender send_;
};
