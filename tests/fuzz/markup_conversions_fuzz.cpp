// Others' chat text through every incoming markup conversion. The first two
// bytes choose the Style word and the colour depth, the third the buffer's
// spare room; the rest is the text. Each conversion stays terminated within
// its capacity, the removals never grow the text and leave nothing they
// remove, and removing escapes leaves none, also where a removal joins one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "session/incoming_markup.h"

namespace {

// The text of `line` in a heap buffer of exactly `capacity` bytes.
std::vector<char> Buffer(const std::string& line, size_t capacity) {
  std::vector<char> buffer(capacity);
  size_t length = std::min(line.size(), capacity - 1);
  std::memcpy(buffer.data(), line.data(), length);
  buffer[length] = 0;
  return buffer;
}

size_t TerminatedLength(const std::vector<char>& buffer) {
  const void* zero = std::memchr(buffer.data(), 0, buffer.size());
  if (!zero) std::abort();
  return size_t(static_cast<const char*>(zero) - buffer.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 3 * kIncomingTextLimit) return 0;
  const uint32_t style = uint32_t(data[0]) | uint32_t(data[1] & 0x3) << 8;
  const int depth = data[1] >> 4;
  const size_t spare = data[2] % 64;
  std::string line(reinterpret_cast<const char*>(data + 3), size - 3);
  line = line.substr(0, line.find('\0'));
  const size_t capacity = std::min(line.size(), kIncomingTextLimit) + 1 + spare;

  std::vector<char> text = Buffer(line, capacity);
  ConvertIncomingTags(text.data(), capacity, style);
  TerminatedLength(text);
  RenderIncomingFade(text.data(), capacity, depth);
  TerminatedLength(text);

  std::vector<char> fonts = Buffer(line, capacity);
  size_t before = TerminatedLength(fonts);
  ConvertFontTags(fonts.data());
  if (TerminatedLength(fonts) > before) std::abort();

  std::vector<char> stripped = Buffer(line, capacity);
  StripMarkup(stripped.data(), data[0] & kMarkupAll);
  size_t strippedLength = TerminatedLength(stripped);
  if (strippedLength > before) std::abort();
  std::string once(stripped.data(), strippedLength);
  StripMarkup(stripped.data(), data[0] & kMarkupAll);
  if (once != stripped.data()) std::abort();

  StripBig(stripped.data());
  int counted = StripEscapes(stripped.data(), false);
  if (StripEscapes(stripped.data(), true) < counted || StripEscapes(stripped.data(), false) != 0) std::abort();
  return 0;
}
