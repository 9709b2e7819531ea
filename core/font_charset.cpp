#include "core/font_charset.h"

namespace {

struct CodePageCharset {
  unsigned codePage;
  uint8_t charset;
};

constexpr CodePageCharset kCharsets[] = {
    {1250, 238},  // Central European
    {1251, 204},  // Russian
    {1252, 0},    // Western (ANSI)
    {1253, 161},  // Greek
    {1254, 162},  // Turkish
    {1255, 177},  // Hebrew
    {1256, 178},  // Arabic
    {1257, 186},  // Baltic
    {1258, 163},  // Vietnamese
    {874, 222},   // Thai
    {932, 128},   // Shift-JIS
    {936, 134},   // GB2312
    {949, 129},   // Hangul
    {950, 136},   // Big5
};

}  // namespace

uint8_t FontCharsetOfCodePage(unsigned codePage) {
  for (const CodePageCharset& entry : kCharsets)
    if (entry.codePage == codePage) return entry.charset;
  return 0;
}
