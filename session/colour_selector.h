#pragma once
// The colours of the user's own text: the standard colour selector (the
// main window's colour drop-down) and the custom colour.
#include <cstdint>
#include <string>
#include <string_view>

// Entries of the selector; index 0 means no colour.
inline constexpr int kStandardColourCount = 16;

// The code sent as ESC "[" code "m" for selector index 1..15: a basic colour
// digit pair ("30".."39") or "#" and six hexadecimal digits. Empty for index 0
// and for an index out of range.
std::string_view StandardColourCode(int index);

// ESC "[" code "m" of the selector index, or empty when it names no colour.
std::string StandardColourEscape(int index);

// The escape of the custom colour (0x00BBGGRR): ESC "[#" rrggbb "m".
std::string CustomColourEscape(uint32_t colour);
