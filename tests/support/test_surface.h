#pragma once
// A surface for the program's graph (session/program_surface.h) in tests: the
// sounds it plays are recorded, its questions are answered from a script and
// recorded, the companion programs answer what the test sets, and the clock
// is the platform's (set it with platform::SetTestClock). A question beyond
// the script fails the test: a test says what the user answers.
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/program_surface.h"

class RecordedSounds final : public SoundReceiver {
 public:
  void Play(int event) override;
  void Beep() override;
  std::vector<int> Played() const;
  int Beeps() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  std::vector<int> played_;
  int beeps_ = 0;
};

class ScriptedQuestions final : public QuestionAnswerer {
 public:
  // A question asked, with the answer it got.
  struct Asked {
    std::string text;
    std::string title;
    unsigned style = 0;  // 0 for a text question
  };
  void Answer(platform::Answer answer);
  // The next text question is answered with `text` (nothing: cancelled).
  void AnswerText(std::optional<std::string> text);

  platform::Answer Ask(const std::string& text, const std::string& title, unsigned style) override;
  std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                     const std::string& preset) override;
  std::vector<Asked> Questions() const;

 private:
  mutable std::mutex lock_;
  std::deque<platform::Answer> answers_;
  std::deque<std::optional<std::string>> texts_;
  std::vector<Asked> asked_;
};

class SetCompanions final : public CompanionPrograms {
 public:
  std::atomic<bool> uploaderRunning{false};
  bool UploaderRunning(std::string_view) override { return uploaderRunning.load(); }
};

struct TestSurface {
  RecordedSounds sounds;
  ScriptedQuestions questions;
  SetCompanions companions;
  PlatformClock clock;

  // The surface of a graph for `window` over the program's settings file.
  ProgramSurface For(platform::Window window);
};
