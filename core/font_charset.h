#pragma once
// The font character set that goes with a code page: what a rich text font
// table names so that the reader turns the bytes into the code page's
// characters.
#include <cstdint>

// The character set of code page `codePage` (1251 gives 204, Russian); 0, the
// ANSI character set, for 1252 and for a code page without one of its own.
uint8_t FontCharsetOfCodePage(unsigned codePage);
