#pragma once
// Helpers of the markup tests: escapes written readably and in-place
// conversions run in a buffer of an exact capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The text with each ESC shown as "^", so that expected lines read
// "^[1mbold^[x1m".
inline std::string Visible(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\x1B', '^');
  return out;
}

// The text with each "^" turned into ESC: the inverse of Visible for inputs.
inline std::string Esc(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '^', '\x1B');
  return out;
}

// Runs `convert(buffer, capacity)` over `text` in a heap buffer of exactly
// `capacity` bytes, so that the sanitizer reports any byte written or read
// past it, and returns the text it left. The text must stay terminated.
template <typename Convert>
std::string InBuffer(std::string_view text, size_t capacity, Convert convert) {
  std::vector<char> buffer(capacity);
  size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(buffer.data(), text.data(), length);
  buffer[length] = 0;
  convert(buffer.data(), capacity);
  auto end = std::find(buffer.begin(), buffer.end(), '\0');
  EXPECT_NE(end, buffer.end()) << "the text lost its terminator";
  return std::string(buffer.begin(), end);
}
