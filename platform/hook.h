#pragma once
// A replaceable callback shared by threads: a subsystem (or a test) installs
// the receiver of some kind of event; callers fire it without knowing who
// listens. The receiver runs outside the lock, so it may take its own locks.
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

template <typename Signature>
class Hook;

template <typename R, typename... Params>
class Hook<R(Params...)> {
 public:
  void Set(std::function<R(Params...)> fn) {
    std::lock_guard<std::mutex> lock(lock_);
    fn_ = std::move(fn);
  }

  // Calls the receiver; false when none is installed.
  template <typename... Args>
  bool Fire(Args&&... args) const {
    auto fn = Current();
    if (!fn) return false;
    fn(std::forward<Args>(args)...);
    return true;
  }

  // Calls the receiver and returns its result; nothing when none is installed.
  template <typename... Args>
  std::optional<R> Call(Args&&... args) const requires(!std::is_void_v<R>) {
    auto fn = Current();
    if (!fn) return std::nullopt;
    return fn(std::forward<Args>(args)...);
  }

 private:
  std::function<R(Params...)> Current() const {
    std::lock_guard<std::mutex> lock(lock_);
    return fn_;
  }
  mutable std::mutex lock_;
  std::function<R(Params...)> fn_;
};
