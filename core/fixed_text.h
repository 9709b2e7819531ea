#pragma once
// A byte string of fixed capacity (the capacity counts the terminating zero).
// Assigning longer text cuts it at capacity - 1 bytes, so a value from the
// settings file or the network can never overrun the buffer.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

template <size_t Capacity>
class FixedText {
  static_assert(Capacity >= 1);

 public:
  FixedText() { data_[0] = 0; }
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose

  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  void Assign(std::string_view text) {
    size_t n = text.size() < Capacity ? text.size() : Capacity - 1;
    if (n) std::memmove(data_, text.data(), n);
    data_[n] = 0;
    size_ = n;
  }
  void Clear() { Assign({}); }

  const char* c_str() const { return data_; }
  std::string_view view() const { return {data_, size_}; }
  std::string str() const { return std::string(data_, size_); }
  operator std::string_view() const { return view(); }  // NOLINT
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  static constexpr size_t capacity() { return Capacity; }

  bool operator==(std::string_view other) const { return view() == other; }

 private:
  char data_[Capacity];
  size_t size_ = 0;
};
