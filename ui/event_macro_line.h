#pragma once
// The event macros of a chat window on the wire: the text of an event's macro
// goes to the command interpreter, which runs a command or sends anything
// else to the current room as room text, without expanding it again.
#include <string_view>

#include "platform/post.h"
#include "session/event_macros.h"

// The interpreter for event macro lines of `window`: a command line shows the
// line saying commands are not available yet (the window's command table is
// not reached from the session thread); other text is converted from the code
// page in force to UTF-8 and sent as room text to the current room on the
// window's connection (a line that does not fit is dropped).
void InterpretEventMacroLine(platform::Window window, std::string_view line);

// Sends `event`'s macro for `window` (SendEventMacro with
// InterpretEventMacroLine) while the window is connected. Any thread. True
// when a line was handed on.
bool SendWindowEventMacro(platform::Window window, MacroEvent event, bool anonymous, const ReplacementList& list,
                          MacroSources& sources);
