#pragma once
// What the program's graph (program_graph.h) is given by the platform it runs
// on: its window, its settings file, the clock, where sounds go, who answers
// questions and what it may ask of the companion programs. The Windows
// program answers them with its main window, message boxes and dialogs;
// native tests with recorders. Each interface is answered in full: nothing
// here has a default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/sound_events.h"
#include "platform/ask.h"
#include "platform/post.h"

// The questions the program asks the user. The user-interface thread asks.
class QuestionAnswerer {
 public:
  virtual ~QuestionAnswerer() = default;
  // A message box with the buttons and icon of `style` (platform::AskStyle):
  // the button chosen.
  virtual platform::Answer Ask(const std::string& text, const std::string& title, unsigned style) = 0;
  // A box with one line of text, preset with `preset`: the text typed, or
  // nothing when the box was cancelled.
  virtual std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                             const std::string& preset) = 0;
};

// The companion programs on this machine. Any thread may ask.
class CompanionPrograms {
 public:
  virtual ~CompanionPrograms() = default;
  // The webcam uploader runs for `chatId` (its dialog carries the window
  // property "BeamorUn" + the Chat ID).
  virtual bool UploaderRunning(std::string_view chatId) = 0;
};

// The time the graph stamps its own records with. Any thread may ask.
class ProgramClock {
 public:
  virtual ~ProgramClock() = default;
  virtual uint32_t TickMs() = 0;   // milliseconds, wrapping after 49 days
  virtual int64_t UnixNow() = 0;   // seconds since 1970 (UTC)
};

// The platform's clock (a test clock set with platform::SetTestClock included).
class PlatformClock final : public ProgramClock {
 public:
  uint32_t TickMs() override;
  int64_t UnixNow() override;
};

struct ProgramSurface {
  platform::Window window;      // the chat window: its display, its connection, the messages posted to it
  IniFile settings;             // the settings file
  ProgramClock& clock;
  SoundReceiver& sounds;
  QuestionAnswerer& questions;
  CompanionPrograms& companions;
};
