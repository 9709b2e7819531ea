#pragma once
// Starting and stopping the main window's chat connection.
#include <functional>

#include "platform/post.h"
#include "protocol/session_thread.h"

// Starts the chat session for the window (StartChat of the session thread).
// Without a login cookie nothing starts and `openLogin` runs instead (the
// "&Login..." command).
StartChatResult StartMainChat(platform::Window window, const std::function<void()>& openLogin);

// Ends the window's chat connection. With a socket: marks it as closing
// (slot 7 = 1), sends the logout when the YMSG protocol is in force, shuts
// the socket down and calls `startCloseTimer` so that FinishSocketClose runs
// one second later. Without one: closes the pending socket of a connect in
// progress. Returns whether a connection existed.
bool StopChat(platform::Window window, const std::function<void()>& startCloseTimer);

// The close timer's tick: closes the pending socket and the window's socket
// for good, clears slot 7 and waits 50 ms.
void FinishSocketClose(platform::Window window);
