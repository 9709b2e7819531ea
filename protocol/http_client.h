#pragma once
// Sending one HTTP/1.0 request and reading its reply on a blocking socket,
// with a bound on the reply's size and on the time it may take.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/service_hosts.h"
#include "platform/post.h"
#include "platform/sockets.h"
#include "protocol/http_request.h"

enum class HttpOutcome {
  Replied,        // the server closed, or the size bound was reached
  ConnectFailed,  // reported by the connection
  SendFailed,     // reported as TransferFailed ("sending data")
  ReceiveFailed,  // reported as TransferFailed ("receiving data")
  TimedOut,       // reported as ReplyTimedOut
};

struct HttpReply {
  HttpOutcome outcome = HttpOutcome::Replied;
  std::string text;       // what arrived (also when the exchange failed)
  bool bounded = false;   // the size bound ended the reading, not the server
};

// The longest a reply may take, from the request to the server's close: the
// proxy time-out of [Proxy] ProxTimeout (at least 15 seconds).
int HttpReplyTimeoutMs();

// Sends `request` (logged under "HTTPRQST") on `socket` and reads the reply in
// pieces of at most 2048 bytes until the server closes, `limit` bytes have
// arrived or `timeoutMs` milliseconds have passed since the request went out
// (logged under "HTTPRPLY"). Failures are reported in `window` with `action`.
// The socket stays open.
HttpReply ExchangeHttp(platform::Window window, platform::Socket socket, std::string_view request, size_t limit,
                       const char* action, int timeoutMs);

// The shared GET (or any other) client: connects to `host` (OpenConnection,
// as an HTTP client, with `action`), builds the request from the program's
// settings, runs ExchangeHttp with HttpReplyTimeoutMs() and closes.
HttpReply FetchHttp(platform::Window window, const ServiceHost& host, const HttpRequest& request, size_t limit,
                    const char* action);

// True when the reply's header announces a "Content-Length:" (name in any case,
// leading spaces skipped) larger than the body that came: the server stopped
// in the middle of its reply.
bool HttpReplyCut(std::string_view reply);
