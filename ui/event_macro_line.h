#pragma once
// The event macros of a chat window on the wire: the text of an event's macro
// goes to the command interpreter, which runs a command or sends anything
// else to the current room as room text, without expanding it again.
#include <string_view>

#include "platform/post.h"
#include "session/event_macros.h"

// The interpreter for event macro lines of `window`: a command line shows the
// line saying commands are not available yet (there is no command
// interpreter yet); other text is sent as room text to the current room on
// the window's connection.
void InterpretEventMacroLine(platform::Window window, std::string_view line);

// Sends `event`'s macro for `window` (SendEventMacro with
// InterpretEventMacroLine) while the window is connected. Any thread. True
// when a line was handed on.
bool SendWindowEventMacro(platform::Window window, MacroEvent event, bool anonymous, const ReplacementList& list,
                          MacroSources& sources);
