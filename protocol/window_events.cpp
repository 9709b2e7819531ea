#include "protocol/window_events.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_lock;
std::map<platform::Window, ChatEvents*> g_receivers;
}  // namespace

void SetWindowChatEvents(platform::Window window, ChatEvents* events) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (events)
    g_receivers[window] = events;
  else
    g_receivers.erase(window);
}

ChatEvents* WindowChatEvents(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_receivers.find(window);
  return it == g_receivers.end() ? nullptr : it->second;
}
