#include "session/markup_buffer.h"

#include <cstring>

#include "core/chars.h"
#include "core/strings.h"

MarkupBuffer::MarkupBuffer(char* data, size_t capacity) : data_(data), capacity_(capacity) {
  if (capacity == 0) return;
  const void* terminator = std::memchr(data, 0, capacity);
  size_ = terminator ? size_t(static_cast<const char*>(terminator) - data) : capacity - 1;
  data_[size_] = 0;
}

bool MarkupBuffer::Replace(size_t at, size_t length, std::string_view with) {
  size_t newSize = size_ - length + with.size();
  if (newSize >= capacity_) return false;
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
  if (length >= size_) return;
  size_ = length;
  data_[size_] = 0;
}

bool HasNoCaseAt(std::string_view text, size_t at, std::string_view prefix) {
  if (at > text.size() || text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (ToUpper(static_cast<unsigned char>(text[at + i])) != ToUpper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::optional<TextMatch> FindTag(std::string_view text, size_t from, std::string_view head, std::string_view tail) {
  if (from > text.size() || head.empty()) return std::nullopt;
  size_t at = FindNoCase(text.substr(from), head);
  if (at == std::string_view::npos) return std::nullopt;
  at += from;
  size_t end = at + head.size();
  if (!tail.empty()) {
    size_t found = FindNoCase(text.substr(end), tail);
    if (found == std::string_view::npos) return std::nullopt;
    end += found + tail.size();
  }
  return TextMatch{at, end - at};
}

int ReplaceTags(MarkupBuffer& text, std::string_view head, std::string_view tail, std::string_view with) {
  int replaced = 0;
  size_t from = 0;
  while (auto match = FindTag(text.view(), from, head, tail)) {
    if (!text.Replace(match->at, match->length, with)) break;
    from = match->at + with.size();
    ++replaced;
  }
  return replaced;
}
