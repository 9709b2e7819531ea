#pragma once
// The escaped form of INI values, which keeps control bytes, backslashes, blanks
// at either end and quotes intact through a file whose reader trims values,
// strips a pair of quotes around them and splits lines.
#include <string>
#include <string_view>

// CR, FF, BEL, TAB, LF and VT as \r \f \a \t \n \v; a backslash doubled; a space
// that ends the value as "\040"; a space or a quote (" or ') that starts it
// with a backslash before it; any other unprintable byte as a backslash and
// exactly three octal digits; printable bytes as they are.
std::string EscapeIniValue(std::string_view value);

// Reverses EscapeIniValue and yields at most `maxBytes` bytes. A backslash and a
// digit 0..7 start an octal escape of three characters (cut short at the end of
// the value); a backslash and any other character yield that character; a
// backslash at the very end yields nothing.
std::string UnescapeIniValue(std::string_view text, size_t maxBytes);

// Older files hold plain paths with single backslashes: a value is taken as
// escaped only when two consecutive backslashes appear after its first byte.
bool LooksEscaped(std::string_view text);
