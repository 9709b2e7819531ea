/*
 * Connects a client to a host by the route the proxy settings pick, and tries again with a growing
 * pause when that fails. OpenConnection loops over Attempt, which takes a fresh settings snapshot
 * each time. Attempt logs the route, calls the direct, SOCKS, tunnel or classic-HTTP connector,
 * and logs the outcome. Between attempts, Pause sleeps in short steps and checks ConnectStopped,
 * so a disconnect or shutdown cuts the wait short.
 */
#include "net/open_connection.h"

#include <algorithm>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "core/text_format.h"
#include "net/connect.h"
#include "net/http_tunnel.h"
#include "platform/threads.h"
#include "net/proxy_config.h"
#include "net/proxy_target.h"
#include "net/socks4.h"
#include "net/socks5.h"

namespace {

constexpr unsigned kFirstPauseMs = 100;
constexpr unsigned kLongestPauseMs = 10000;
constexpr unsigned kPauseStepMs = 100;

// Direct breaks out to the shared return, so a value outside the listed cases also reads as
// DIRECT.
const char* RouteName(ProxyRoute route) {
  switch (route) {
    case ProxyRoute::Socks:
      return "SOCKS";
    case ProxyRoute::HttpTunnel:
      return "HTTPTUNNEL";
    case ProxyRoute::HttpClassic:
      return "HTTPCLASSIC";
    case ProxyRoute::Direct:
      break;
  }
  return "DIRECT";
}

platform::Socket Attempt(const ProxySettings& proxy, platform::Window window, const char* host, int port,
                         bool isHttp, const char* action, bool remember) {
  ProxyRoute route = ChooseProxyRoute(proxy, isHttp);
  platform::Socket socket = platform::kNoSocket;
  switch (route) {
    case ProxyRoute::Direct:
      ProxyDebug(FormatString("DIRECT connection to %s", host));
      socket = PlainConnect(window, host, port, action, remember);
      break;
    case ProxyRoute::Socks:
      ProxyDebug(FormatString("%s connection to %s via %s:%d", RouteName(route), host, proxy.sockHost.c_str(),
                              proxy.sockPort));
      socket = proxy.SocksVersion5() ? Socks5Connect(proxy, window, host, port, action, remember)
                                     : Socks4Connect(proxy, window, host, port, action, remember);
      break;
    case ProxyRoute::HttpTunnel:
      ProxyDebug(FormatString("%s connection to %s via %s:%d", RouteName(route), host, proxy.httpHost.c_str(),
                              proxy.httpPort));
      socket = HttpTunnelConnect(proxy, window, host, port, action, remember);
      break;
    case ProxyRoute::HttpClassic:
      ProxyDebug(FormatString("%s connection to %s via %s:%d", RouteName(route), host, proxy.httpHost.c_str(),
                              proxy.httpPort));
      // Classic mode connects to the proxy itself, not to host; the caller's request line then
      // names the target as an absolute URL.
      socket = PlainConnect(window, proxy.httpHost.c_str(), proxy.httpPort, action, remember);
      break;
  }
  ProxyDebug(FormatString("%s connect handoff (%s)", RouteName(route), socket == platform::kNoSocket ? "FAIL" : "OK"));
  return socket;
}

// False when the attempt was called off during the pause (ConnectStopped).
bool Pause(unsigned milliseconds, bool remember) {
  // The stop is checked before each 100 ms step, so a stop ends the pause within one step. The
  // last step is not cut to the remainder: a 250 ms pause sleeps at 0, 100 and 200, 300 ms in all.
  for (unsigned slept = 0; slept < milliseconds; slept += kPauseStepMs) {
    if (ConnectStopped(remember)) return false;
    platform::SleepMs(kPauseStepMs);
  }
  return !ConnectStopped(remember);
}

}  // namespace

platform::Socket OpenConnection(platform::Window window, const char* host, int port, bool isHttp, const char* action,
                                bool remember) {
  // A negative RetryConnect counts as 0, which means one attempt only.
  int retries = std::max<int>(0, App().options.RetryConnect);
  unsigned pause = kFirstPauseMs;
  for (int attempt = 0;; ++attempt) {
    platform::Socket socket = Attempt(ProxySnapshot(), window, host, port, isHttp, action, remember);
    // Success, the last allowed attempt or a stop returns at once. With RetryConnect 2, attempts
    // 0, 1 and 2 run, three in all.
    if (socket != platform::kNoSocket || attempt >= retries || ConnectStopped(remember)) return socket;
    if (!Pause(pause, remember)) return platform::kNoSocket;
    // The pauses run 100, 200, 400, 800, 1600, 3200 and 6400 ms. From then on they stay at 10000
    // ms, because the doubled 12800 is capped.
    pause = std::min(pause * 2, kLongestPauseMs);
  }
}
