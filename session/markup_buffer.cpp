/*
 * Edits a caller-owned zero-terminated char array in place, keeping size_ and the terminator in
 * step. Replace refuses any edit whose result would leave no room for the terminator. The free
 * functions search with ASCII case folding: FindTag stretches a head match to the first tail after
 * it, and ReplaceTags loops FindTag and Replace over the buffer.
 */
#include "session/markup_buffer.h"

#include <cstring>


MarkupBuffer::MarkupBuffer(char* data, size_t capacity) : data_(data), capacity_(capacity) {
  if (capacity == 0) return;
  const void* terminator = std::memchr(data, 0, capacity);
  // With no zero inside the capacity, the last byte is overwritten by the terminator: capacity 8
  // gives size 7 and data[7] = 0.
  size_ = terminator ? size_t(static_cast<const char*>(terminator) - data) : capacity - 1;
  data_[size_] = 0;
}

bool MarkupBuffer::Replace(size_t at, size_t length, std::string_view with) {
  // Size 10 with 3 bytes replaced by 5 gives 12, which needs a capacity of at least 13.
  size_t newSize = size_ - length + with.size();
  if (newSize >= capacity_) return false;
  // The tail moves first, terminator included (the + 1), and memmove handles both the growing and
  // the shrinking overlap.
  std::memmove(data_ + at + with.size(), data_ + at + length, size_ - at - length + 1);
  if (!with.empty()) std::memcpy(data_ + at, with.data(), with.size());
  size_ = newSize;
  return true;
}

void MarkupBuffer::Erase(size_t at, size_t length) {
  std::memmove(data_ + at, data_ + at + length, size_ - at - length + 1);
  size_ -= length;
}

void MarkupBuffer::Truncate(size_t length) {
  // Only shrinks; a longer length leaves the text alone.
  if (length >= size_) return;
  size_ = length;
  data_[size_] = 0;
}

namespace {

constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

bool HasNoCaseAt(std::string_view text, size_t at, std::string_view prefix) {
  if (at > text.size() || text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (FoldAscii(text[at + i]) != FoldAscii(prefix[i])) return false;
  return true;
}

size_t FindNoCaseFrom(std::string_view text, size_t from, std::string_view pattern) {
  // A pattern longer than the rest of the text gives npos; an empty pattern matches at `from`.
  if (from > text.size() || text.size() - from < pattern.size()) return std::string_view::npos;
  if (pattern.empty()) return from;
  const char first = FoldAscii(pattern[0]);
  const bool letter = first >= 'a' && first <= 'z';
  const size_t last = text.size() - pattern.size();  // the last place a match can start
  for (size_t at = from; at <= last; ++at) {
    // A first character that is not a letter needs no folding, so memchr can jump to the
    // candidates; a letter is tried at each position.
    if (!letter) {
      // Tags begin with "<", " " or ESC: let memchr find the candidates.
      const void* hit = std::memchr(text.data() + at, first, last + 1 - at);
      if (!hit) break;
      at = size_t(static_cast<const char*>(hit) - text.data());
    }
    if (HasNoCaseAt(text, at, pattern)) return at;
  }
  return std::string_view::npos;
}

std::optional<TextMatch> FindTag(std::string_view text, size_t from, std::string_view head, std::string_view tail) {
  if (head.empty()) return std::nullopt;
  size_t at = FindNoCaseFrom(text, from, head);
  if (at == std::string_view::npos) return std::nullopt;
  size_t end = at + head.size();
  if (!tail.empty()) {
    size_t found = FindNoCaseFrom(text, end, tail);
    if (found == std::string_view::npos) return std::nullopt;
    end = found + tail.size();
  }
  return TextMatch{at, end - at};
}

int ReplaceTags(MarkupBuffer& text, std::string_view head, std::string_view tail, std::string_view with) {
  int replaced = 0;
  size_t from = 0;
  while (auto match = FindTag(text.view(), from, head, tail)) {
    if (!text.Replace(match->at, match->length, with)) break;
    // The search goes on behind the inserted text. A refused replacement ends the loop, and the
    // replacements before it stay.
    from = match->at + with.size();
    ++replaced;
  }
  return replaced;
}
