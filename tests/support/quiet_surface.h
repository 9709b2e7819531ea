#pragma once
// A surface for the program's graph in fuzz targets and benchmarks, where
// nobody listens: sounds are dropped, every question is cancelled (a text
// question too), no companion program runs, and the clock is the platform's.
#include "session/program_surface.h"

struct QuietSurface final : SoundReceiver, QuestionAnswerer, CompanionPrograms {
  void Play(int) override {}
  void Beep() override {}
  platform::Answer Ask(const std::string&, const std::string&, unsigned) override { return platform::Answer::Cancel; }
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool UploaderRunning(std::string_view) override { return false; }

  ProgramSurface For(platform::Window window) { return ProgramSurface{window, MainIni(), clock, *this, *this, *this}; }
  PlatformClock clock;
};
