#pragma once
// Character classes and case folding of single-byte (ANSI) text. Besides A to Z
// the folding knows the German umlauts: a-umlaut 228 <-> 196, o-umlaut
// 246 <-> 214, u-umlaut 252 <-> 220. Every function takes a byte value, so a
// plain (possibly signed) char can be passed as it is.
#include <string>
#include <string_view>

// Space and the bytes 8 to 13 (backspace, tab, LF, VT, FF, CR).
bool IsBlank(unsigned char c);
// '0' to '9'.
bool IsDigit(unsigned char c);
// '0' to '9', 'a' to 'f', 'A' to 'F'.
bool IsHexDigit(unsigned char c);
// 0 to 31 and 127.
bool IsControl(unsigned char c);
// 32 to 126.
bool IsPrintable(unsigned char c);
// 'a' to 'z', 'A' to 'Z' and the six umlauts.
bool IsLetter(unsigned char c);
// IsLetter or IsDigit.
bool IsLetterOrDigit(unsigned char c);
// Neither letter, digit nor blank: punctuation, but also control bytes, the
// zero byte and every byte above 127 except the umlauts.
bool IsPunct(unsigned char c);
// 'A' to 'Z' and the three upper-case umlauts.
bool IsUpper(unsigned char c);
// 'a' to 'z' and the three lower-case umlauts.
bool IsLower(unsigned char c);

// The upper-case form through the folding table: 'a'..'z' and the lower-case
// umlauts are raised, every other byte maps to itself. All case-insensitive
// searches compare bytes through this function.
unsigned char ToUpper(unsigned char c);
// The lower-case form: 'A'..'Z' and the upper-case umlauts, plus 32.
unsigned char ToLower(unsigned char c);

// Apply ToUpper / ToLower to every byte of the zero-terminated `s` in place and
// return `s`.
char* StrUpper(char* s);
char* StrLower(char* s);

// Copies of `text` through ToUpper / ToLower.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// True when `a` and `b` are equal through ToUpper.
bool EqualsNoCase(std::string_view a, std::string_view b);
