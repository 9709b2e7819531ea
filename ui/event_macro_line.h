#pragma once
// The event macros of a chat window on the wire: the text of an event's macro
// goes to the command interpreter, which runs a command or sends anything
// else to the current room as room text, without expanding it again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/post.h"
#include "session/event_macros.h"

// Posted to the window with a command line of an event macro: lParam is a
// std::string made with new, which the receiver routes (LineSource::EventMacro)
// and deletes. WM_USER + 102.
inline constexpr unsigned kEventMacroCommandMessage = 0x0400 + 102;

// The interpreter for event macro lines of `window`, on any thread: a
// `command` line is posted to the window, whose thread routes it through the
// command table (the block is freed here when the post fails); other text is
// converted from the code page in force to UTF-8 and sent as room text to the
// current room on the window's connection (a line that does not fit is
// dropped).
void InterpretEventMacroLine(platform::Window window, std::string_view line, bool command);
// The line a kEventMacroCommandMessage carries, taken over by the caller.
std::unique_ptr<std::string> TakeEventMacroCommand(intptr_t lParam);

// Sends `event`'s macro for `window` (SendEventMacro with
// InterpretEventMacroLine) while the window is connected. Any thread. True
// when a line was handed on.
bool SendWindowEventMacro(platform::Window window, MacroEvent event, bool anonymous, const ReplacementList& list,
                          MacroSources& sources);
