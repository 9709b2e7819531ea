#pragma once
// What the main window does with a line typed into its input line (or sent
// by another program through WM_COPYDATA): the decisions, free of windows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/markup_style.h"
#include "session/outgoing_line.h"

// A line that begins with "/" is a command. Commands are kept for the
// command interpreter; until it exists such a line is not sent.
bool IsCommandLine(std::string_view line);
// The line shown for a command line while commands cannot be run.
std::string CommandsNotAvailableLine(std::string_view line);

// The input history of the input line's drop-down: newest on top, at most
// kInputHistoryDepth lines, and a line equal to the top one is not added
// again.
inline constexpr int kInputHistoryDepth = 200;
bool HistoryTakes(std::string_view top, std::string_view line);

// The tool bar's state as the composer needs it: the three mode buttons, the
// five text-style buttons and the colour list.
struct TypedLineButtons {
  bool think = false;  // "THINK" pressed
  bool emote = false;  // "EMOTE" pressed (else "SPEAK")
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool colour = false;  // "Color": the custom colour instead of the list's
  bool fade = false;    // "Fade": the rainbow
  int colourIndex = 0;  // the colour list's selection, 0 = no colour
};
LineKind KindOf(const TypedLineButtons& buttons);

// The composer's context for the buttons and the settings: the Style word,
// the custom colour (0x00BBGGRR) and, with the Preface option on, the user
// selected in the user list. No blender, font tag or tattoo yet: the rainbow,
// the chat font and the tattoo are later parts of the program.
ComposeContext ComposeContextFor(const TypedLineButtons& buttons, uint32_t style, uint32_t customColour,
                                 std::string_view prefaceName);

// The name a double click in the user list puts into the input line: the
// text with the name appended after one blank (none when the text is empty or
// already ends in a blank).
std::string TextWithName(std::string_view text, std::string_view name);
