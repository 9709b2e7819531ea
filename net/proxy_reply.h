#pragma once
// Reading a proxy's replies. Each reply as a whole is bounded by [Proxy]
// ProxTimeout (ReplyDeadline), and nothing is ever read past the caller's
// buffer.
#include <cstddef>
#include <cstdint>

#include "net/proxy_channel.h"
#include "platform/post.h"
#include "platform/sockets.h"

// The seconds a proxy reply may take (the setting in force).
int ProxyTimeoutSeconds();

enum class ReplyRead { Done, TimedOut, Closed, Failed, Stopped };

// Reads exactly `length` bytes before the deadline; `*got` tells how many
// arrived. Reports nothing.
ReplyRead ReadReplyBytes(ProxyChannel& channel, uint8_t* buffer, size_t length, const ReplyDeadline& deadline,
                         size_t* got);

// The line for a reply that did not come (`problem` is not Done):
//   TimedOut: "*** <action> failed because the connection timed out after
//             waiting <seconds> seconds for reply from proxy server."
//   Closed:   "*** <action> failed while reading proxy reply because the proxy
//             server closed the connection."
//   Failed:   ReportFailure(..., "reading proxy reply"): "*** <action> failed
//             while reading proxy reply because <socket error>".
//   Stopped:  nothing (the user disconnected, or the program is closing).
void ReportReplyProblem(ReplyRead problem, platform::Window window, const char* action, const ReplyDeadline& deadline);

// Reads the first byte and compares it with `expectedVersion`, then the
// remaining `length - 1` bytes, all before the deadline. A wrong version writes
// "*** <action> failed because the proxy server returned version <v>, instead
// of expected version <e>."; other problems as above. Returns 1 on success, 0
// on failure after reporting.
int ReadProxyReplyFrom(ProxyChannel& channel, int expectedVersion, platform::Window window, uint8_t* buffer,
                       size_t length, const char* action, const ReplyDeadline& deadline);
// The same on a socket, with ProxTimeout from now.
int ReadProxyReply(int expectedVersion, platform::Window window, platform::Socket socket, void* buffer, int length,
                   const char* action);
