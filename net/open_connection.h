#pragma once
// The one call every network client connects with.
#include "platform/post.h"
#include "platform/sockets.h"

// Connects to host:port by the route the proxy settings choose
// (ChooseProxyRoute): SOCKS 4/4a/5, the HTTP tunnel, the HTTP proxy itself in
// classic mode (only when `isHttp`; the caller then writes an absolute URL,
// see HttpProxyPrefix) or directly. A failed attempt is tried again up to
// [Options] RetryConnect times (0: one attempt only) after a pause of 100 ms,
// doubling each time up to 10000 ms; the pause is spent in 100 ms steps. Each
// attempt takes one snapshot of the proxy settings. When the attempt is called
// off (ConnectStopped: the program is closing, or a disconnect of the chat
// connection being set up, `remember`) it ends at once and quietly, without
// another attempt. Each route decision and its outcome is logged under
// "PROXY". Returns the socket or -1; failures are reported in `window` by the
// route taken.
platform::Socket OpenConnection(platform::Window window, const char* host, int port, bool isHttp, const char* action,
                                bool remember);
