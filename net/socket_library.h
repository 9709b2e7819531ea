#pragma once
// Starting and releasing the platform's socket library.
#include <functional>

// With `start` set asks for version 2.2 and, when that fails, for 1.1; when
// both fail the box "WSAStartup() failed" (title "Corvelle") is shown and the
// program goes on without network. With `start` clear releases the library if
// it was started.
void StartSockets(bool start);
// True between a successful StartSockets(true) and StartSockets(false).
bool SocketsStarted();

// Tests: answers the library's start requests (major, minor) instead of the
// platform. An empty function restores the platform.
void SetSocketStartupForTests(std::function<bool(int major, int minor)> startup);
