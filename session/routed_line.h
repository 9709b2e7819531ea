#pragma once
// A line on its way from the user (or from a program acting for the user)
// to the room: where it came from and the tool bar as it stood.
#include <string_view>

#include "protocol/line_kind.h"

// Where a line comes from.
enum class LineSource {
  Typed,      // Enter in the input line
  CopyData,   // another program's WM_COPYDATA "WM_Corvelle"
  Button,     // a user button that sends at once
  PlayFile,   // the next line of a play file
  Extension,  // the extension window's text with its send mark
  EventMacro, // a command line of an event macro (on the window's thread)
  Automatic,  // a line the program sends by itself (a timed paste's piece, a message of the
              // day): never a command, never kept in the history
};

// True for the lines whose macros were expanded before they came (an event
// macro's): their commands never expand them again, so that a name or a room
// a variable brought in is taken as it stands.
inline bool ComesExpanded(LineSource source) { return source == LineSource::EventMacro; }

// The tool bar's state as a line needs it: the three mode buttons, the five
// text-style buttons and the colour list.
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

// The kind the mode buttons choose.
LineKind KindOf(const TypedLineButtons& buttons);

struct RoutedLine {
  std::string_view text;
  LineSource source;
  TypedLineButtons buttons;        // the tool bar when the line was given
  std::string_view selectedUser;   // the user list's selection, "" for none
};
