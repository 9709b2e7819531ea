#pragma once
// Writing whole lines of the protocol into a chat display.
#include <string_view>

#include "core/display.h"

// Writes `text` and CR LF in `style`.
void WriteLine(platform::Window window, LineStyle style, std::string_view text);
// A system line ("*** ..."): the Error style, where every such line goes.
void WriteSystemLine(platform::Window window, std::string_view text);
// The verbose-status switch (off until the user turns it on): the progress
// lines of the chat session and the login are shown only while it is on. Any
// thread may read it.
bool VerboseStatus();
void SetVerboseStatus(bool on);
// A progress line in the Text style, written only while VerboseStatus() is on.
void WriteVerboseLine(platform::Window window, std::string_view text);
