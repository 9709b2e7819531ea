#pragma once
// Code pages of the text shown in the displays.

namespace platform {

// The system's ANSI code page (1252 on Western systems; the native build says 1252).
unsigned AnsiCodePage();
// True when the system can convert text of code page `codePage`.
bool IsKnownCodePage(unsigned codePage);

}  // namespace platform

#include <string>
#include <string_view>

namespace platform {

// Converts `utf8` to the single- or double-byte code page `codePage` into
// `out`. False, with `out` untouched, when `utf8` is not valid UTF-8 or the
// system cannot convert. Characters the code page lacks become "?" (on Windows
// through the system's best-fit mapping first).
bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out);

}  // namespace platform
