#include "net/net_notices.h"

#include <atomic>
#include <iterator>

#include "core/app_record.h"
#include "core/window_registry.h"

namespace {
WindowRegistry<NetNotices> g_receivers;
std::atomic<uint64_t> g_lost{0};

// The window's receiver; nullptr for no window, and a lost notice for a
// window without one.
NetNotices* ReceiverOf(platform::Window window) {
  if (!window) return nullptr;
  NetNotices* notices = g_receivers.Find(window);
  if (!notices) CountLostNotice();
  return notices;
}
}  // namespace

void SetWindowNetNotices(platform::Window window, NetNotices* notices) { g_receivers.Set(window, notices); }

NetNotices* WindowNetNotices(platform::Window window) { return g_receivers.Find(window); }

void Notify(platform::Window window, const NetNotice& notice) {
  if (NetNotices* notices = ReceiverOf(window)) notices->Notice(notice);
}

void NotifyProgress(const NetProgress& progress) {
  if (NetNotices* notices = ReceiverOf(App().mainWindow.load())) notices->Progress(progress);
}

const char* KindName(NetNotice::Kind kind) {
  static const char* const kNames[] = {
#define NET_NOTICE(name) #name,
#define NET_PROGRESS(name)
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
  };
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "?";
}

const char* KindName(NetProgress::Kind kind) {
  static const char* const kNames[] = {
#define NET_NOTICE(name)
#define NET_PROGRESS(name) #name,
#include "net/net_notices.def"
#undef NET_PROGRESS
#undef NET_NOTICE
  };
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "?";
}

uint64_t LostNotices() { return g_lost.load(); }

void CountLostNotice() { g_lost.fetch_add(1); }
