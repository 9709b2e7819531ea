/*
 * Starts the platform socket library at most once, asking for 2.2 and then 1.1, unless a test hook
 * answers instead. g_platformStarted records whether the platform itself was started, so a release
 * calls the platform cleanup only in that case. The exchanges make repeated releases clean up only
 * once.
 */
#include "net/socket_library.h"

#include <atomic>

#include "platform/hook.h"
#include "platform/sockets.h"

namespace {
Hook<bool(int, int)> g_startup;
std::atomic<bool> g_started{false};
std::atomic<bool> g_platformStarted{false};  // false when a test answered

bool AskForVersion(int major, int minor) {
  if (auto answer = g_startup.Call(major, minor)) return *answer;
  bool ok = platform::SocketsStartup(major, minor);
  g_platformStarted.store(ok);
  return ok;
}
}  // namespace

void SetSocketStartupForTests(std::function<bool(int, int)> startup) { g_startup.Set(std::move(startup)); }

bool SocketsStarted() { return g_started.load(); }

bool StartSockets(bool start) {
  if (start) {
    if (g_started.load()) return true;
    if (!AskForVersion(2, 2) && !AskForVersion(1, 1)) return false;
    g_started.store(true);
    return true;
  }
  if (g_started.exchange(false) && g_platformStarted.exchange(false)) platform::SocketsCleanup();
  return true;
}
