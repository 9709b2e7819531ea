/*
 * Keeps the per-window table of notice receivers and the count of lost notices, and hands each
 * notice to the receiver that NoticeReceiver finds, which counts a miss. The kind names come from
 * net_notices.def expanded twice, once for each kind family, so each name table lines up with its
 * enum.
 */
#include "net/net_notices.h"

#include <atomic>

#include "core/app_record.h"

namespace {
WindowRegistry<NetNotices> g_receivers;
std::atomic<uint64_t> g_lost{0};

#define NET_NOTICE(name) #name,
#define NET_PROGRESS(name)
// Only the NET_NOTICE entries expand to strings here, so entry i is the name of NetNotice::Kind
// value i.
constexpr const char* kNoticeNames[] = {
#include "net/net_notices.def"
};
#undef NET_PROGRESS
#undef NET_NOTICE

#define NET_NOTICE(name)
#define NET_PROGRESS(name) #name,
constexpr const char* kProgressNames[] = {
#include "net/net_notices.def"
};
#undef NET_PROGRESS
#undef NET_NOTICE
}  // namespace

void SetWindowNetNotices(platform::Window window, NetNotices* notices) { g_receivers.Set(window, notices); }

NetNotices* WindowNetNotices(platform::Window window) { return g_receivers.Find(window); }

void Notify(platform::Window window, const NetNotice& notice) {
  if (NetNotices* notices = NoticeReceiver(g_receivers, window)) notices->Notice(notice);
}

void NotifyProgress(const NetProgress& progress) {
  if (NetNotices* notices = NoticeReceiver(g_receivers, App().mainWindow.load())) notices->Progress(progress);
}

const char* KindName(NetNotice::Kind kind) { return KindNameAt(kNoticeNames, static_cast<size_t>(kind)); }

const char* KindName(NetProgress::Kind kind) { return KindNameAt(kProgressNames, static_cast<size_t>(kind)); }

uint64_t LostNotices() { return g_lost.load(); }

void CountLostNotice() { g_lost.fetch_add(1); }
