#pragma once
// A fixed-capacity text field that one thread may rewrite while others read it
// (an option text that a dialog changes while the session thread consults it).
// Readers get a copy taken under the field's own lock; a writer replaces the
// whole text under it. There is deliberately no view into the buffer: a view
// could be torn by the next write.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "core/fixed_text.h"

template <size_t Capacity>
class LockedText {
 public:
  LockedText() = default;
  explicit LockedText(std::string_view text) : text_(text) {}
  LockedText(const LockedText&) = delete;
  LockedText& operator=(const LockedText&) = delete;

  // Longer text is cut at capacity - 1 bytes.
  LockedText& operator=(std::string_view text) {
    std::lock_guard<std::mutex> lock(lock_);
    text_ = text;
    return *this;
  }
  std::string str() const {
    std::lock_guard<std::mutex> lock(lock_);
    return text_.str();
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(lock_);
    return text_.empty();
  }
  bool operator==(std::string_view other) const {
    std::lock_guard<std::mutex> lock(lock_);
    return text_.view() == other;
  }
  static constexpr size_t capacity() { return Capacity; }

 private:
  mutable std::mutex lock_;
  FixedText<Capacity> text_;
};
