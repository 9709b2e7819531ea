#pragma once
// Writing whole lines of the protocol into a chat display.
#include <string_view>

#include "core/display.h"

// Writes `text` and CR LF in `style`.
void WriteLine(platform::Window window, LineStyle style, std::string_view text);
// A system line ("*** ..."): the Error style, where every such line goes.
void WriteSystemLine(platform::Window window, std::string_view text);
// A progress line in the Text style, written only while the verbose-status
// setting is on (Outlets().verboseStatus).
void WriteVerboseLine(platform::Window window, std::string_view text);
