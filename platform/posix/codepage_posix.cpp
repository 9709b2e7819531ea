#include "platform/codepage.h"

namespace platform {

unsigned AnsiCodePage() { return 1252; }

// The single-byte Windows and DOS code pages and UTF-8.
bool IsKnownCodePage(unsigned codePage) {
  return (codePage >= 1250 && codePage <= 1258) || codePage == 437 || codePage == 850 || codePage == 866 ||
         codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         (codePage >= 28591 && codePage <= 28605) || codePage == 65001;
}

}  // namespace platform

namespace platform {

namespace {

// Decodes one UTF-8 sequence at `i`; -1 when it is not valid (overlong forms,
// surrogates and values past U+10FFFF included).
long DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return -1;
  long value = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return -1;
    value = value << 6 | (d & 0x3F);
  }
  static const long kMin[] = {0, 0x80, 0x800, 0x10000};
  if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  i += static_cast<size_t>(extra) + 1;
  return value;
}

// The characters of Windows-1252 at 0x80..0x9F (0: unassigned).
const unsigned short k1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

// The native build converts to Windows-1252 and ISO-8859-1 (and UTF-8 itself).
bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out) {
  if (codePage != 1252 && codePage != 28591 && codePage != 65001) return false;
  std::string converted;
  for (size_t i = 0; i < utf8.size();) {
    long c = DecodeUtf8(utf8, i);
    if (c < 0) return false;
    if (codePage == 65001) continue;
    char byte = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (codePage == 28591 && c <= 0xFF)) {
      byte = static_cast<char>(c);
    } else {
      for (int k = 0; k < 32; ++k)
        if (k1252High[k] == c) byte = static_cast<char>(0x80 + k);
    }
    converted += byte;
  }
  *out = codePage == 65001 ? std::string(utf8) : std::move(converted);
  return true;
}

}  // namespace platform
