#include "net/net_activity.h"

#include <atomic>

#include "core/app_record.h"

namespace {
std::atomic<int> g_receives{0};
std::atomic<int> g_sends{0};

void Signal(bool receive, bool started) {
  if (!AppRecordExists()) return;
  platform::PostToWindow(App().mainWindow, kActivityMessage, receive ? 1 : 0, started ? 1 : 0);
}
}  // namespace

int ReceivesInProgress() { return g_receives.load(); }
int SendsInProgress() { return g_sends.load(); }

ActivityScope::ActivityScope(bool receive) : receive_(receive) {
  if ((receive ? g_receives : g_sends).fetch_add(1) == 0) Signal(receive, true);
}

ActivityScope::~ActivityScope() {
  if ((receive_ ? g_receives : g_sends).fetch_sub(1) == 1) Signal(receive_, false);
}
