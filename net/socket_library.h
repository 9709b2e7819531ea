#pragma once
// Starting and releasing the platform's socket library.
#include <functional>

// With `start` set asks for version 2.2 and, when that fails, for 1.1, and
// returns false when both fail (the program goes on without network; its
// start-up tells the user). With `start` clear releases the library if it was
// started and returns true.
bool StartSockets(bool start);
// True between a successful StartSockets(true) and StartSockets(false).
bool SocketsStarted();

// Tests: answers the library's start requests (major, minor) instead of the
// platform. An empty function restores the platform.
void SetSocketStartupForTests(std::function<bool(int major, int minor)> startup);
