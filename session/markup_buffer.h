#pragma once
// In-place editing of a zero-terminated text in a caller's buffer of fixed
// capacity (the capacity counts the terminating zero). No edit writes past the
// capacity: one that would not fit is refused and leaves the text as it was.
// The incoming conversions work this way, without allocating.
#include <cstddef>
#include <optional>
#include <string_view>

class MarkupBuffer {
 public:
  // The text in `data`. When no terminator lies within `capacity` bytes the
  // text is cut at capacity - 1. A capacity of 0 holds no text at all.
  MarkupBuffer(char* data, size_t capacity);

  std::string_view view() const { return {data_, size_}; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // Replaces the `length` bytes at `at` (both within the text) by `with`;
  // false, changing nothing, when the result and its terminator would not fit.
  bool Replace(size_t at, size_t length, std::string_view with);
  // Removes the `length` bytes at `at`.
  void Erase(size_t at, size_t length);
  // Cuts the text to `length` bytes (nothing happens when it is shorter).
  void Truncate(size_t length);

 private:
  char* data_;
  size_t capacity_;
  size_t size_ = 0;
};

// A stretch of text: its start and length.
struct TextMatch {
  size_t at = 0;
  size_t length = 0;
};

// The patterns below are the program's own tags, plain ASCII: they are
// compared with 'A'..'Z' folded to 'a'..'z', which for such a pattern is the
// same as comparing through the folding table.

// `text` has `prefix` at `at`, compared without regard to case.
bool HasNoCaseAt(std::string_view text, size_t at, std::string_view prefix);
// The first `pattern` at or after `from`, compared without regard to case,
// or npos.
size_t FindNoCaseFrom(std::string_view text, size_t from, std::string_view pattern);

// The tag pattern head "*" tail: the first `head` at or after `from`
// (compared without regard to case), stretched to the end of the first `tail`
// after it; with an empty tail the head alone. Nothing when the head is not
// there or no tail follows it.
std::optional<TextMatch> FindTag(std::string_view text, size_t from, std::string_view head,
                                 std::string_view tail = {});

// Replaces every FindTag match from left to right by `with`; the search goes
// on behind each inserted text, so inserted text is not searched again. Stops
// at the first replacement that would not fit. Returns the number replaced.
int ReplaceTags(MarkupBuffer& text, std::string_view head, std::string_view tail, std::string_view with);
