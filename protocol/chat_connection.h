#pragma once
// One chat connection as the protocol sees it: the window whose display takes
// its system lines, the transport that carries its bytes, and the session
// state its requests and handlers read and change.
#include "platform/post.h"
#include "protocol/chat_session.h"
#include "protocol/chat_transport.h"

struct ChatConnection {
  platform::Window window;
  ChatTransport& transport;
  ChatSession& session;
};
