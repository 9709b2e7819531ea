/*
 * Runs one blocking HTTP exchange. FetchHttp opens the socket, builds the request text with
 * BuildHttpRequest, passes both to ExchangeHttp and closes the socket after it returns.
 * ExchangeHttp sends the whole request and then appends received pieces to the reply until the
 * server closes, the size bound is met, the deadline passes or a wait or receive fails; what
 * arrived is kept in every case. HttpReplyCut checks a finished reply's declared length against
 * its body.
 */
#include "protocol/http_client.h"

#include <algorithm>

#include "core/debug_log.h"
#include "core/shared_settings.h"
#include "core/strings.h"
#include "net/open_connection.h"
#include "net/report.h"
#include "net/transfer.h"
#include "platform/clock.h"
#include "protocol/protocol_notices.h"

namespace {
constexpr int kPiece = 2048;
}

// Settings of zero or below are raised to one second, giving 1000 ms.
int HttpReplyTimeoutMs() { return std::max(1, ProxySnapshot().timeoutSeconds) * 1000; }

HttpReply ExchangeHttp(platform::Window window, platform::Socket socket, std::string_view request, size_t limit,
                       const char* action, int timeoutMs) {
  HttpReply reply;
  DebugLine(kDebugAlways, "HTTPRQST", request);
  if (!SendAllReported(window, socket, request.data(), static_cast<int>(request.size()), action)) {
    reply.outcome = HttpOutcome::SendFailed;
    return reply;
  }
  // The deadline counts from after the send; the unsigned tick difference stays correct across a
  // tick counter wrap.
  const uint32_t start = platform::TickMs();
  char piece[kPiece];
  while (reply.text.size() < limit) {
    const int waited = static_cast<int>(platform::TickMs() - start);
    // The wait shrinks on each pass: with timeoutMs 15000 and 4000 ms gone, it waits at most 11000
    // ms. A negative result (a failed wait) falls to the receive-failure branch below.
    const int ready = waited >= timeoutMs ? 0 : platform::WaitSocketReadable(socket, timeoutMs - waited);
    if (ready == 0) {
      // The notice rounds up to whole seconds: 1500 ms is reported as 2.
      Notify(window,
             {.kind = ProtocolNotice::Kind::ReplyTimedOut, .subject = action, .number = (timeoutMs + 999) / 1000});
      reply.outcome = HttpOutcome::TimedOut;
      break;
    }
    // Asking for no more than the room left keeps the text within `limit`: with limit 5000 and
    // 4000 bytes read, at most 1000 are requested.
    const int want = static_cast<int>(std::min<size_t>(kPiece, limit - reply.text.size()));
    const int n = ready < 0 ? -1 : RecvSome(socket, piece, want);
    if (n < 0) {
      ReportFailure(window, true, action, "receiving data");
      reply.outcome = HttpOutcome::ReceiveFailed;
      break;
    }
    // A zero-byte read means the server closed; the outcome stays Replied.
    if (n == 0) break;
    reply.text.append(piece, static_cast<size_t>(n));
  }
  reply.bounded = reply.text.size() >= limit;
  DebugLine(kDebugAlways, "HTTPRPLY", reply.text);
  return reply;
}

HttpReply FetchHttp(platform::Window window, const ServiceHost& host, const HttpRequest& request, size_t limit,
                    const char* action) {
  platform::Socket socket = OpenConnection(window, host.name.c_str(), host.port, true, action, false);
  if (socket == platform::kNoSocket) return {HttpOutcome::ConnectFailed, {}};
  std::string text = BuildHttpRequest(request, host, CurrentHttpContext(host));
  HttpReply reply = ExchangeHttp(window, socket, text, limit, action, HttpReplyTimeoutMs());
  // The socket is closed whatever the exchange's outcome.
  CloseQuiet(socket);
  return reply;
}

bool HttpReplyCut(std::string_view reply) {
  const size_t headerEnd = reply.find("\r\n\r\n");
  if (headerEnd == std::string_view::npos) return false;
  const std::string_view header = reply.substr(0, headerEnd);
  const size_t body = reply.size() - (headerEnd + 4);
  constexpr std::string_view kName = "\nContent-Length:";
  // The leading "\n" makes the name match only at the start of a header line.
  const size_t at = FindNoCase(header, kName);
  if (at == std::string_view::npos) return false;
  std::string_view value = header.substr(at + kName.size());
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  size_t declared = 0, digits = 0;
  // At most 12 digits are taken. "Content-Length: 500" with 300 body bytes gives true; a header
  // without digits, or a reply without its blank line, gives false.
  for (; digits < value.size() && value[digits] >= '0' && value[digits] <= '9' && digits < 12; ++digits)
    declared = declared * 10 + static_cast<size_t>(value[digits] - '0');
  return digits > 0 && declared > body;
}
