#pragma once
// How network failures are reported: as notices to the window the call was
// made for (net_notices.h), and progress for the status ticker.
#include <string_view>

#include "platform/post.h"

// Reports a failed transfer on the window's connection or a worker's socket.
// When `fromReader` is clear and the window has no socket any more (the
// program itself closed the connection): if the close state (slot 7) is 1 it
// becomes 2 (in one step, so of calls failing together only one does this)
// and the notice is ConnectionClosed; otherwise NotConnected; nothing more.
// Otherwise, when a socket error is pending, TransferFailed with `action`,
// `detail` and the error.
void ReportFailure(platform::Window window, bool fromReader, const char* action, const char* detail);

// CouldNot with `action`, `call`, `host` and the last socket error, and the
// progress Failed with `action`.
void ReportCouldNot(platform::Window window, const char* action, const char* call, const char* host);

// ProxyError with `text` (one "*** " line, without the line end).
void ReportProxyError(platform::Window window, std::string_view text);
