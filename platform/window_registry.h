#pragma once
// What each window registered of one kind (its chat-events receiver, its
// login outlets, ...), found by window handle from any thread. The registry
// keeps pointers only: a registered object must outlive every use of it that
// may find it.
#include <map>
#include <mutex>

#include "platform/post.h"

template <typename T>
class WindowRegistry {
 public:
  // Registers `value` for `window`; nullptr removes the window's entry.
  void Set(platform::Window window, T* value) {
    std::lock_guard<std::mutex> lock(lock_);
    if (value)
      entries_[window] = value;
    else
      entries_.erase(window);
  }
  // The window's entry, or nullptr.
  T* Find(platform::Window window) const {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = entries_.find(window);
    return it == entries_.end() ? nullptr : it->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<platform::Window, T*> entries_;
};
