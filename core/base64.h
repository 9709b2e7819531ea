#pragma once
// Base64 in the two alphabets the program uses. An alphabet is 65 characters:
// the 64 digits in value order, then the pad character.
#include <cstddef>
#include <string>
#include <string_view>

// "...+/" with pad "=": HTTP Basic authorisation.
inline constexpr char kBase64Standard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// "..._" with value 62 ".", 63 "_" and pad "-": the YMSG challenge response.
inline constexpr char kBase64NameSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";

// Encodes the zero-terminated `text` into `out` (room for 4 * ceil(n / 3) + 1
// bytes) and returns the number of four-character groups written.
size_t Base64Encode(char* out, const char* text, const char* alphabet);

// The same for any bytes (zeros included), as a string.
std::string Base64(std::string_view bytes, const char* alphabet);
