#pragma once
// Plain (direct) connections and the chat connection being set up.
#include <functional>

#include "platform/post.h"
#include "platform/sockets.h"

// Resolves `host` (ResolveHost, with `action`), creates a TCP socket and
// connects to port `port`. With `remember` set the new socket is the pending
// chat socket until it is handed to a window (SetWindowSocket). The connect
// waits in short steps and ends at once, quietly, when ConnectStopped says so.
// A failure reports CouldNot (call "socket" or "connect") and the progress
// Failed <action>, closes the socket and returns -1. Success reports the
// progress Connected and returns the socket. A
// port outside 1..65535 fails as a connect to an address that cannot be
// called (CheckPort).
platform::Socket PlainConnect(platform::Window window, const char* host, int port, const char* action,
                              bool remember);

// True for a port in 1..65535 (a port from a damaged setting must never wrap
// onto another one); otherwise sets the error 10049, reports the connect
// failure as PlainConnect does and returns false.
bool CheckPort(platform::Window window, const char* action, const char* host, int port);

// The chat connection being set up. Its socket belongs to the thread that
// opened it until the hand-over to a window: no other thread closes it, so its
// handle is never reused under a call still running on it. A disconnect
// meanwhile only asks the attempt to stop; every wait of the attempt (the
// connect, each proxy reply, the pause before another try) notices within a
// fraction of a second.
//
// Starts a new chat connection: forgets an earlier disconnect. StartChat calls
// it on the user-interface thread before the session thread starts.
void ArmChatConnect();
// The user's disconnect before the chat window holds its connection: the
// attempt ends quietly, without another try and without the question about
// the other servers; its thread closes the socket. When the attempt has just
// been handed to its window, that window's connection is closed instead
// (CloseWindowConnection). Any thread may call it.
void ClosePendingChatSocket();
// True after ClosePendingChatSocket, until the next ArmChatConnect.
bool ChatConnectCancelled();
// True when an attempt should stop now: the program is closing, or (for the
// chat connection, `remember`) the user disconnected.
bool ConnectStopped(bool remember);
// The pending chat socket, or -1.
platform::Socket PendingChatSocket();
// Closes a socket the caller opened with `remember` as given (forgetting it as
// the pending chat socket). Returns -1.
platform::Socket DropConnection(platform::Socket socket, bool remember);

// For SetWindowSocket: hands `socket` over with `store` (which stores it in
// `window` and tells whether the window had a record). A socket that is not
// the pending chat socket is simply stored.
enum class HandOver { Stored, Stopped, NoWindow };
HandOver HandOverPendingSocket(platform::Socket socket, platform::Window window, const std::function<bool()>& store);
