#pragma once
// The chat-events receiver of each window that holds a chat connection (the
// window's chat client). The window registers its receiver when it creates it
// and removes it before destroying it; the session it starts and the requests
// made on its connection from the user-interface thread find it here. The
// receiver must outlive every session thread started for the window.
#include <functional>

#include "platform/post.h"
#include "protocol/chat_events.h"

// Registers `events` for `window` (nullptr removes the window's entry).
void SetWindowChatEvents(platform::Window window, ChatEvents* events);
// The window's receiver, or nullptr when it registered none.
ChatEvents* WindowChatEvents(platform::Window window);

struct ChatConnection;
// Runs `request` on the window's own chat connection: its socket slot, the
// program's session state and its registered receiver. False (and nothing
// run) when the window registered no receiver.
bool OnWindowConnection(platform::Window window, const std::function<void(ChatConnection&)>& request);
