/*
 * Converts text between UTF-8 and a few single-byte code pages by way of Unicode code points.
 * CharOf maps each byte to a code point, and the reverse direction searches the high bytes for a
 * code point. IsKnownCodePage accepts a wider list of numbers than HasTable, which names the only
 * pages the two converters accept besides UTF-8 (65001). Invalid UTF-8 makes Utf8ToCodePage fail,
 * while CodePageToUtf8 replaces it with U+FFFD.
 */
#include "platform/codepage.h"

namespace platform {

// The native build reports 1252 whatever the locale.
unsigned AnsiCodePage() { return 1252; }

// The single-byte Windows and DOS code pages and UTF-8.
bool IsKnownCodePage(unsigned codePage) {
  return (codePage >= 1250 && codePage <= 1258) || codePage == 437 || codePage == 850 || codePage == 866 ||
         codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         (codePage >= 28591 && codePage <= 28605) || codePage == 65001;
}

std::vector<unsigned> InstalledCodePages() {
  std::vector<unsigned> pages;
  // Scans every number up to 65001, so the list comes out in ascending order.
  for (unsigned page = 1; page <= 65001; ++page)
    if (IsKnownCodePage(page)) pages.push_back(page);
  return pages;
}

namespace {

// Decodes one UTF-8 sequence at `i`; -1 when it is not valid (overlong forms,
// surrogates and values past U+10FFFF included).
long DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
  // two, 11110xxx three. Anything else, such as a stray continuation byte, fails.
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // A sequence cut off by the end of the input also fails. On failure `i` is left unchanged, so
  // callers must step past the byte themselves.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return -1;
  // 0x3F >> extra keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
  // three continuation bytes.
  long value = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return -1;
    value = value << 6 | (d & 0x3F);
  }
  static const long kMin[] = {0, 0x80, 0x800, 0x10000};
  // The minimum for each length rejects overlong forms: C0 80 decodes to 0, which is below 0x80,
  // so it fails.
  if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  i += static_cast<size_t>(extra) + 1;
  return value;
}

// Writes the shortest form of one to four bytes. Callers pass only decoded or table values, all at
// most 0x10FFFF.
void AppendUtf8(long c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of Windows-1252 at 0x80..0x9F (0: unassigned); 0xA0..0xFF
// are those of ISO-8859-1.
const unsigned short k1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The characters of Windows-1251 at 0x80..0xFF (0: unassigned).
const unsigned short k1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415,
    0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431,
    0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F};

// The native build knows Windows-1252, Windows-1251 and ISO-8859-1 (and
// UTF-8 itself).
bool HasTable(unsigned codePage) { return codePage == 1252 || codePage == 1251 || codePage == 28591; }

// The character of `byte` in one of those code pages; an unassigned byte is
// the control character of its value.
long CharOf(unsigned char byte, unsigned codePage) {
  // ISO-8859-1 maps every byte to the code point of the same value, and ASCII bytes do so in every
  // page.
  if (byte < 0x80 || codePage == 28591) return byte;
  unsigned short c = 0;
  if (codePage == 1251) c = k1251High[byte - 0x80];
  else c = byte >= 0xA0 ? byte : k1252High[byte - 0x80];
  return c ? c : byte;
}

}  // namespace

bool Utf8ToCodePage(std::string_view utf8, unsigned codePage, std::string* out) {
  if (!HasTable(codePage) && codePage != 65001) return false;
  std::string converted;
  // Converting to 65001 only validates the input, which is copied unchanged at the end.
  for (size_t i = 0; i < utf8.size();) {
    long c = DecodeUtf8(utf8, i);
    if (c < 0) return false;
    if (codePage == 65001) continue;
    char byte = c < 0x80 ? static_cast<char>(c) : '?';
    // Looks up the reverse mapping by scanning bytes 0x80..0xFF and taking the first match; a code
    // point with no byte becomes '?'. Because unassigned bytes map to their own value, U+0081
    // converts to byte 0x81 in 1252.
    for (unsigned b = 0x80; c >= 0x80 && b < 256; ++b) {
      if (CharOf(static_cast<unsigned char>(b), codePage) == c) {
        byte = static_cast<char>(b);
        break;
      }
    }
    converted += byte;
  }
  *out = codePage == 65001 ? std::string(utf8) : std::move(converted);
  return true;
}

bool CodePageToUtf8(std::string_view text, unsigned codePage, std::string* out) {
  if (!HasTable(codePage) && codePage != 65001) return false;
  std::string converted;
  for (size_t i = 0; i < text.size();) {
    long c = 0;
    if (codePage == 65001) {
      c = DecodeUtf8(text, i);
      if (c < 0) {
        // An invalid sequence becomes U+FFFD and only its first byte is consumed, so decoding
        // resumes at the next byte and the result is always valid UTF-8.
        c = 0xFFFD;
        ++i;
      }
    } else {
      c = CharOf(static_cast<unsigned char>(text[i++]), codePage);
    }
    AppendUtf8(c, converted);
  }
  *out = std::move(converted);
  return true;
}

}  // namespace platform
