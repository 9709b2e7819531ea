#pragma once
// Code pages of the text shown in the displays.

namespace platform {

// The system's ANSI code page (1252 on Western systems; the native build says 1252).
unsigned AnsiCodePage();
// True when the system can convert text of code page `codePage`.
bool IsKnownCodePage(unsigned codePage);

}  // namespace platform
