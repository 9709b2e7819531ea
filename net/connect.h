#pragma once
// Plain (direct) connections and the pending chat socket.
#include "platform/post.h"
#include "platform/sockets.h"

// Resolves `host` (ResolveHost, with `action`), creates a TCP socket and
// connects to port `port`. With `remember` set the new socket is also kept as
// the pending chat socket until it is stored in a window, so that a disconnect
// from the main thread can close it while the connect (or a proxy exchange)
// is still in progress. A failure writes "*** Could not <action>" and
// "*** socket(<host>) / connect(<host>) failed because ...", shows
// "<action> failed", closes the socket and returns -1. Success shows
// "Connected" and returns the socket. A port outside 1..65535 fails as a
// connect to an address that cannot be called (CheckPort).
platform::Socket PlainConnect(platform::Window window, const char* host, int port, const char* action,
                              bool remember);

// True for a port in 1..65535 (a port from a damaged setting must never wrap
// onto another one); otherwise sets the error 10049, reports the connect
// failure as PlainConnect does and returns false.
bool CheckPort(platform::Window window, const char* action, const char* host, int port);

// The pending chat socket, or -1.
platform::Socket PendingChatSocket();
// Closes the pending chat socket, if there is one (the main thread's
// disconnect); the thread that opened it then fails and leaves it alone.
void ClosePendingChatSocket();
// `socket` has found its owner (a window): it is no longer pending.
void ForgetPendingChatSocket(platform::Socket socket);
// Closes a socket the caller opened with `remember` as given, unless a
// disconnect has closed it already. Returns -1.
platform::Socket DropConnection(platform::Socket socket, bool remember);
