// The HTTP client's reply reading over a real socket with any reply, and the
// check for a reply cut short. The client sends its request whole and reads
// exactly what the server sent up to the size bound, saying whether the bound
// ended the reading; a reply whose header announces more body than came is
// cut, one that announces as much or less (or nothing) is not.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "core/strings.h"
#include "protocol/http_client.h"
#include "tests/fuzz/proxy_fuzz_support.h"

namespace {

// The server's side of one exchange: `reply` waits in the socket, then the
// server stops sending.
void CheckExchange(const std::string& request, const std::string& reply, size_t limit) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::abort();
  if (!reply.empty() && write(pair[1], reply.data(), reply.size()) != ssize_t(reply.size())) std::abort();
  shutdown(pair[1], SHUT_WR);
  HttpReply got = ExchangeHttp(nullptr, pair[0], request, limit, "Fuzz", 5000);
  std::string arrived(request.size() + 1, '\0');
  ssize_t n = recv(pair[1], arrived.data(), arrived.size(), MSG_DONTWAIT);
  close(pair[0]);
  close(pair[1]);
  if (got.outcome != HttpOutcome::Replied) std::abort();
  if (n != ssize_t(request.size()) || arrived.compare(0, request.size(), request) != 0) std::abort();
  if (got.text != reply.substr(0, limit)) std::abort();
  if (got.bounded != (got.text.size() >= limit)) std::abort();
}

// A reply with a Content-Length line among other header lines and a body.
void CheckCut(FuzzedDataProvider& in) {
  std::string header = "HTTP/1.0 200 OK";
  for (int lines = in.ConsumeIntegralInRange<int>(0, 3); lines > 0; --lines) {
    std::string line = in.ConsumeRandomLengthString(40);
    if (line.empty() || line.find('\r') != std::string::npos || line.find('\n') != std::string::npos ||
        FindNoCase(line, "content-length:") != std::string_view::npos)
      continue;
    header += "\r\n" + line;
  }
  const bool announced = in.ConsumeBool();
  const size_t declared = in.ConsumeIntegralInRange<size_t>(0, 999999999999);
  if (announced) {
    std::string name = in.ConsumeBool() ? "Content-Length:" : "content-LENGTH:";
    header += "\r\n" + name + std::string(in.ConsumeIntegralInRange<size_t>(0, 3), ' ') + std::to_string(declared);
  }
  const std::string body = in.ConsumeRandomLengthString(300);
  const std::string reply = header + "\r\n\r\n" + body;
  if (HttpReplyCut(reply) != (announced && declared > body.size())) std::abort();
  // Without its blank line a header announces nothing.
  if (HttpReplyCut(header + "\r\n")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartProgramStateOnce();
  FuzzedDataProvider in(data, size);
  const size_t limit = in.ConsumeIntegralInRange<size_t>(1, 9000);
  const std::string request = "GET /" + in.ConsumeRandomLengthString(200) + " HTTP/1.0\r\n\r\n";
  CheckCut(in);
  const std::string reply = in.ConsumeRemainingBytesAsString();
  HttpReplyCut(reply);
  CheckExchange(request, reply, limit);
  return 0;
}
