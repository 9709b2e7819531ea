#include "core/url_codec.h"

#include "core/chars.h"
#include "core/numbers.h"
#include "core/strings.h"

namespace {

constexpr char kReserved[] = ":\\\"#%<>&+=-?";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes the encoded form of `c` (1 or 3 bytes) to `out`; returns its length.
size_t EncodeByte(unsigned char c, bool spaceAsPlus, char* out) {
  if (c == ' ' && spaceAsPlus) {
    out[0] = '+';
    return 1;
  }
  if (IsPrintable(c) && !StrChr(kReserved, c)) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  out[0] = '%';
  out[1] = kHexDigits[c >> 4];
  out[2] = kHexDigits[c & 15];
  return 3;
}

// The byte a "%XY" escape at `at` stands for, or -1 when `text` has none there.
// `keepZero` refuses "%00".
int EscapeAt(std::string_view text, size_t at, bool keepZero) {
  if (text[at] != '%' || at + 2 >= text.size() || !IsHexDigit(text[at + 1]) || !IsHexDigit(text[at + 2]))
    return -1;
  int value = HexDigitValue(text[at + 1]) * 16 + HexDigitValue(text[at + 2]);
  return value == 0 && keepZero ? -1 : value;
}

// The one decoding loop: writes to `out` (which may be `text` itself, the
// output never being longer than the input) and returns the length.
size_t DecodeInto(std::string_view text, char* out, bool keepZero) {
  size_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int escaped = EscapeAt(text, i, keepZero);
    if (escaped >= 0) {
      out[length++] = static_cast<char>(escaped);
      i += 2;
    } else {
      out[length++] = text[i] == '+' ? ' ' : text[i];
    }
  }
  return length;
}

}  // namespace

size_t UrlEncode(char* out, const char* text, size_t capacity, bool spaceAsPlus) {
  if (!capacity) return 0;
  size_t length = 0;
  for (; *text && capacity - length >= 4; ++text)
    length += EncodeByte(static_cast<unsigned char>(*text), spaceAsPlus, out + length);
  out[length] = 0;
  return length;
}

std::string UrlEncode(std::string_view text, bool spaceAsPlus) {
  std::string out;
  char piece[3];
  for (char c : text) out.append(piece, EncodeByte(static_cast<unsigned char>(c), spaceAsPlus, piece));
  return out;
}

size_t UrlDecode(char* text) {
  size_t length = DecodeInto(text, text, true);
  text[length] = 0;
  return length;
}

std::string UrlDecode(std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(DecodeInto(text, out.data(), false));
  return out;
}
