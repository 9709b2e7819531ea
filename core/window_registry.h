#pragma once
// A receiver per window, found by window handle from any thread. The window
// registers its receiver when it makes it and removes it before it destroys
// it; a caller that looks a window up gets the receiver registered then, or
// nullptr.
#include <map>
#include <mutex>

#include "platform/post.h"

template <typename Receiver>
class WindowRegistry {
 public:
  // Registers `receiver` for `window` (nullptr removes the window's entry).
  void Set(platform::Window window, Receiver* receiver) {
    std::lock_guard<std::mutex> lock(lock_);
    if (receiver)
      receivers_[window] = receiver;
    else
      receivers_.erase(window);
  }
  Receiver* Find(platform::Window window) const {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = receivers_.find(window);
    return it == receivers_.end() ? nullptr : it->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<platform::Window, Receiver*> receivers_;
};
