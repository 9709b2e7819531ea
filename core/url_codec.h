#pragma once
// Percent-encoding of text for addresses and form bodies, and its decoding.
#include <cstddef>
#include <string>
#include <string_view>

// Encodes the zero-terminated `text` into `out`, which holds `capacity` bytes.
// A printable byte (32..126) is copied unless it is one of : \ " # % < > & + = - ?
// a space becomes '+' when `spaceAsPlus` is set (else it is copied as it is);
// every other byte becomes '%' and two upper-case hexadecimal digits.
// Encoding stops when fewer than four bytes of `capacity` remain, so the
// output always fits and is always terminated (a capacity of 0 writes
// nothing). Returns the length written.
size_t UrlEncode(char* out, const char* text, size_t capacity, bool spaceAsPlus);
// The same for any bytes, with no length limit.
std::string UrlEncode(std::string_view text, bool spaceAsPlus);

// Decodes `text` in place: '%' followed by two hexadecimal digits becomes that
// byte, '+' becomes a space, every other byte (a '%' without two hexadecimal
// digits after it included) stays. "%00" also stays as it is: a zero byte
// would silently cut the text short. Returns the decoded length.
size_t UrlDecode(char* text);
// The same over a view; here "%00" decodes to a zero byte like any other.
std::string UrlDecode(std::string_view text);
