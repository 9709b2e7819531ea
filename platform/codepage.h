#pragma once
// Code pages: the text shown in the displays and the text typed by the user
// are single-byte (or double-byte) code-page text; the wire carries UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system's ANSI code page (1252 on Western systems; the native build says 1252).
unsigned AnsiCodePage();
// True when the system can convert text of code page `codePage`.
bool IsKnownCodePage(unsigned codePage);
// The code pages installed on the system, in ascending order.
std::vector<unsigned> InstalledCodePages();

// Converts `utf8` to the single- or double-byte code page `codePage` into
// `out`. False, with `out` untouched, when `utf8` is not valid UTF-8 or the
// system cannot convert. Characters the code page lacks become "?" (on Windows
// through the system's best-fit mapping first).
bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out);

// Converts `text` of code page `codePage` to UTF-8 into `out`. Every byte
// sequence has a reading: a byte the code page leaves unassigned stands for
// the control character of the same value, and with code page 65001 a
// sequence that is not UTF-8 becomes U+FFFD. False, with `out` untouched,
// only when the system cannot convert the code page.
bool CodePageToUtf8(std::string_view text, unsigned codePage, std::string* out);

}  // namespace platform
