#pragma once
// Writing whole lines of the protocol into a chat display.
#include <string_view>

#include "core/display.h"

// Writes `text` and CR LF in `style`.
void WriteLine(platform::Window window, LineStyle style, std::string_view text);
// A system line ("*** ..."): the Error style, where every such line goes.
void WriteSystemLine(platform::Window window, std::string_view text);
