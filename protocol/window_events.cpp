#include "protocol/window_events.h"

#include <map>
#include <mutex>

#include "protocol/chat_connection.h"
#include "protocol/socket_transport.h"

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

bool OnWindowConnection(platform::Window window, const std::function<void(ChatConnection&)>& request) {
  ChatEvents* events = WindowChatEvents(window);
  if (!events) return false;
  SocketTransport transport(window);
  ChatConnection connection{window, transport, ProgramChatSession(), *events};
  request(connection);
  return true;
}
