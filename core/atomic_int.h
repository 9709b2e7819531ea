#pragma once
// An integer field that one thread may rewrite while others read it: a setting
// that a dialog or a command changes on the user-interface thread and that the
// session thread and workers follow. Every read and write is one atomic access
// and a compound assignment is one atomic step, so no reader ever sees a torn
// or half-updated value. It reads and assigns like the int32_t it stands for
// and copies by value, so a record of such fields can still be reset at once.
#include <atomic>
#include <cstdint>

class AtomicInt {
 public:
  constexpr explicit AtomicInt(int32_t value = 0) noexcept : value_(value) {}
  AtomicInt(const AtomicInt& other) noexcept : value_(other.load()) {}
  AtomicInt& operator=(const AtomicInt& other) noexcept {
    store(other.load());
    return *this;
  }
  AtomicInt& operator=(int32_t value) noexcept {
    store(value);
    return *this;
  }

  operator int32_t() const noexcept { return load(); }  // NOLINT: reads as the plain value
  int32_t load() const noexcept { return value_.load(); }
  void store(int32_t value) noexcept { value_.store(value); }

  AtomicInt& operator|=(int32_t bits) noexcept {
    value_.fetch_or(bits);
    return *this;
  }
  AtomicInt& operator&=(int32_t bits) noexcept {
    value_.fetch_and(bits);
    return *this;
  }
  AtomicInt& operator^=(int32_t bits) noexcept {
    value_.fetch_xor(bits);
    return *this;
  }
  AtomicInt& operator+=(int32_t n) noexcept {
    value_.fetch_add(n);
    return *this;
  }
  AtomicInt& operator-=(int32_t n) noexcept {
    value_.fetch_sub(n);
    return *this;
  }
  // The new value.
  int32_t operator++() noexcept { return value_.fetch_add(1) + 1; }
  int32_t operator--() noexcept { return value_.fetch_sub(1) - 1; }

 private:
  std::atomic<int32_t> value_;
};
