#pragma once
// One chat connection as the protocol sees it: the window whose display takes
// its system lines, the transport that carries its bytes, the session state
// its requests and handlers read and change (the protocol in force among
// them), and the events interface its handlers report to.
#include "platform/post.h"
#include "protocol/chat_events.h"
#include "protocol/chat_session.h"
#include "protocol/chat_transport.h"

struct ChatConnection {
  platform::Window window;
  ChatTransport& transport;
  ChatSession& session;
  ChatEvents& events;

  Protocol protocol() const { return session.protocol(); }
  bool ycht() const { return session.protocol() == Protocol::Ycht; }
};
