/*
 * Maps each window to its chat-events receiver. OnWindowConnection looks the receiver up and, only
 * when one is found, runs the request on a connection built around it.
 */
#include "protocol/window_events.h"

#include "platform/window_registry.h"
#include "protocol/chat_connection.h"
#include "protocol/socket_transport.h"

namespace {
WindowRegistry<ChatEvents> g_receivers;
}  // namespace

void SetWindowChatEvents(platform::Window window, ChatEvents* events) { g_receivers.Set(window, events); }

ChatEvents* WindowChatEvents(platform::Window window) { return g_receivers.Find(window); }

bool OnWindowConnection(platform::Window window, const std::function<void(ChatConnection&)>& request) {
  ChatEvents* events = WindowChatEvents(window);
  if (!events) return false;
  // The transport and connection are locals, so they end when the request returns.
  SocketTransport transport(window);
  ChatConnection connection{window, transport, ProgramChatSession(), *events};
  request(connection);
  return true;
}
