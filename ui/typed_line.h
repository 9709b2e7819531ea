#pragma once
// What the main window gives the typed line's route, free of windows: the
// settings a line is composed with, and a name put into the input line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "session/typed_line_router.h"

// An event macro's line that begins with "/" is a command.
bool IsCommandLine(std::string_view line);

// The key beside the tool bar's buttons that keeps the "Color" button's
// custom colour: [ColorButtons] Custom (0x00BBGGRR, default 0).
uint32_t ReadCustomColour();

// The program's line settings: the Style word, Preface and History as the
// program holds them now (read at start-up, changed by the menus and
// commands), the code page in force, the custom colour it was given and
// anonymous mode as `anonymous` answers.
class ProgramLineSettings final : public LineSettingsSource {
 public:
  ProgramLineSettings(uint32_t customColour, std::function<bool()> anonymous);
  LineSettings Current() override;
  void SetCustomColour(uint32_t colour) { customColour_ = colour; }

 private:
  uint32_t customColour_;
  std::function<bool()> anonymous_;
};

// The name a double click in the user list puts into the input line: the
// text with the name appended after one blank (none when the text is empty or
// already ends in a blank).
std::string TextWithName(std::string_view text, std::string_view name);
