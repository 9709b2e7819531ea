/*
 * Encodes each whole three-byte group into four digits, then writes any one- or two-byte tail with
 * padding. The C-string form copies the result together with its terminating zero.
 */
#include "core/base64.h"

#include <cstring>

std::string Base64(std::string_view bytes, const char* alphabet) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(v >> shift) & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest) {
    // A one-byte tail gives two digits and two pads ("M" becomes "TQ=="); a two-byte tail gives
    // three digits and one pad.
    unsigned v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0u);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (rest == 2) out += alphabet[(v >> 6) & 63];
    while (out.size() % 4) out += alphabet[64];
  }
  return out;
}

size_t Base64Encode(char* out, const char* text, const char* alphabet) {
  std::string encoded = Base64(text, alphabet);
  std::memcpy(out, encoded.c_str(), encoded.size() + 1);
  // An empty text writes only the zero and returns 0.
  return encoded.size() / 4;
}
