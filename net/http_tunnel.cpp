/*
 * Opens a tunnel through the configured HTTP proxy with a CONNECT request. HttpTunnelConnect
 * checks the port and the host, resolves the target and passes HttpTunnelHandshake to
 * ConnectThroughProxy, which runs it on the proxy connection. The handshake sends the request,
 * reads a fixed 13-byte status under one deadline, then reads the rest of the header one byte at a
 * time, so no byte of the tunnelled stream is consumed. Non-zero received bytes are kept for the
 * debug log.
 */
#include "net/http_tunnel.h"

#include <string>

#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/addresses.h"
#include "net/connect.h"
#include "net/proxy_handshake.h"
#include "net/proxy_reply.h"
#include "net/report.h"

namespace {

constexpr const char kName[] = "HTTP";
constexpr const char kProxyAction[] = "proxy HTTP";
constexpr const char kReplyAction[] = "read HTTP proxy reply";
constexpr const char kErrorPrefix[] = "*** HTTP proxy ";
// Covers "HTTP/", three version bytes and " 200 " at offsets 8..12.
constexpr size_t kStatusBytes = 13;
constexpr size_t kLoggedBytes = 2047;   // of the header, for the debug view
constexpr size_t kRefusalBytes = 2046;  // of a refusal, for the debug view

bool IsOkStatus(const uint8_t* status, size_t length) {
  // A shorter read, such as a reply cut off early, counts as a refusal.
  if (length < kStatusBytes) return false;
  static const char kHttp[] = "HTTP/";
  for (int i = 0; i < 5; ++i) {
    uint8_t c = status[i];
    // Only lowercase letters are folded, so "http/" matches as well.
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c != static_cast<uint8_t>(kHttp[i])) return false;
  }
  // Bytes 5..7 are not checked.
  return std::string_view(reinterpret_cast<const char*>(status) + 8, 5) == " 200 ";
}

void LogReceived(const std::string& kept) {
  ProxyDebug(FormatString("%s received BEGIN-->%s<--END", kName, kept.c_str()));
}

void Keep(std::string& kept, const uint8_t* bytes, size_t length, size_t limit) {
  for (size_t i = 0; i < length && kept.size() < limit; ++i)
    if (bytes[i]) kept += static_cast<char>(bytes[i]);  // a zero byte would cut the log line short
}

// After a refusal: takes what is waiting, without waiting for more, for the log.
void LogRefusal(ProxyChannel& channel, std::string& kept) {
  int waiting = channel.Waiting();
  // Keeps `kept` within kRefusalBytes; with 13 status bytes kept, room is 2033.
  size_t room = kRefusalBytes > kept.size() ? kRefusalBytes - kept.size() : 0;
  // When Waiting gives 0 or less, nothing is read, so the log never waits for more data.
  size_t take = waiting > 0 ? (static_cast<size_t>(waiting) < room ? static_cast<size_t>(waiting) : room) : 0;
  if (take > 0) {
    uint8_t buffer[kRefusalBytes];
    int n = channel.ReadSome(buffer, take);
    if (n > 0) Keep(kept, buffer, static_cast<size_t>(n), kRefusalBytes);
  }
  LogReceived(kept);
}

void RefuseHost(platform::Window window) {
  ReportProxyError(window, FormatString("%sconnect refused: the host name holds blanks or control characters.",
                                        kErrorPrefix));
}

}  // namespace

bool HostFitsRequest(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  return true;
}

bool HttpTunnelHandshake(ProxyChannel& channel, platform::Window window, const char* host, uint16_t port,
                         const ProxyTarget& target, const ProxySettings& proxy) {
  if (!HostFitsRequest(host)) {
    RefuseHost(window);
    return false;
  }
  // With `remote` the proxy gets the name to resolve; otherwise it gets the dotted address
  // resolved here.
  std::string where = target.remote ? std::string(host) : DottedAddress(target.address);
  // No line break is added after authHeader; when it is empty, the final "\r\n" is the blank line
  // that ends the request.
  std::string request = FormatString("CONNECT %s:%d HTTP/1.0\r\nHost: %s\r\n%s\r\n", where.c_str(),
                                     static_cast<int>(port), host, proxy.authHeader.c_str());
  ProxyDebug(FormatString("%s sending BEGIN-->%s<--END", kName, request.c_str()));
  if (!channel.SendAll(request.data(), request.size())) {
    ReportFailure(window, true, kProxyAction, "sending data");
    return false;
  }

  // A single deadline covers the status and the rest of the header.
  ReplyDeadline deadline(proxy.timeoutSeconds);
  uint8_t status[kStatusBytes];
  size_t got = 0;
  ReplyRead result = ReadReplyBytes(channel, status, kStatusBytes, deadline, &got);
  // Closed and Done go on to the status check, where fewer than 13 bytes fail IsOkStatus.
  if (result == ReplyRead::TimedOut || result == ReplyRead::Failed || result == ReplyRead::Stopped) {
    ReportReplyProblem(result, window, kReplyAction, deadline);
    return false;
  }
  std::string kept;
  Keep(kept, status, got, kLoggedBytes);
  if (!IsOkStatus(status, got)) {
    LogRefusal(channel, kept);
    ReportProxyError(window, FormatString("%sfailed connect to %s.", kErrorPrefix, host));
    return false;
  }

  HeaderEndCounter end;
  // The status bytes are fed first so the counter's state carries on into the byte-wise loop.
  for (size_t i = 0; i < got; ++i) end.Take(status[i]);
  for (size_t length = got;; ++length) {
    uint8_t byte;
    size_t one = 0;
    // Once the header reaches kMaxTunnelHeader bytes it is treated as Closed and reported as a
    // connect error.
    result = length < kMaxTunnelHeader ? ReadReplyBytes(channel, &byte, 1, deadline, &one) : ReplyRead::Closed;
    if (result != ReplyRead::Done) {
      LogReceived(kept);
      // Failed and Closed, the over-long case included, give the "connect error" line instead of
      // the time-out line.
      if (result == ReplyRead::TimedOut || result == ReplyRead::Stopped)
        ReportReplyProblem(result, window, kReplyAction, deadline);
      else
        ReportProxyError(window, FormatString("%sconnect error to %s.", kErrorPrefix, host));
      return false;
    }
    Keep(kept, &byte, 1, kLoggedBytes);
    if (end.Take(byte)) break;
  }
  LogReceived(kept);
  return true;
}

platform::Socket HttpTunnelConnect(platform::Window window, const char* host, int port, const char* action,
                                   bool remember) {
  // Uses a snapshot of the current proxy settings.
  return HttpTunnelConnect(ProxySnapshot(), window, host, port, action, remember);
}

platform::Socket HttpTunnelConnect(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                                   const char* action, bool remember) {
  // Port and host are checked before resolution, so nothing is opened for a refused request.
  if (!CheckPort(window, action, host, port)) return platform::kNoSocket;
  if (!HostFitsRequest(host)) {
    RefuseHost(window);
    return platform::kNoSocket;
  }
  ProxyTarget target;
  if (!ResolveProxyTarget(window, host, action, kName, proxy.nameEnab, target)) return platform::kNoSocket;
  return ConnectThroughProxy(window, proxy.httpHost.c_str(), proxy.httpPort, kProxyAction, remember, HttpTunnelHandshake, host, port, target,
                             proxy);
}
