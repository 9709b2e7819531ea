#include "net/net_activity.h"

#include <atomic>

#include "core/app_record.h"

namespace {

struct Counter {
  std::atomic<int> calls{0};
  platform::OneWaitingMessage message;
  std::atomic<bool> startedSinceTaken{false};
};
Counter g_receives;
Counter g_sends;

Counter& Of(bool receive) { return receive ? g_receives : g_sends; }

// A change while a message waits folds into that message.
void Signal(bool receive, bool started) {
  Counter& counter = Of(receive);
  if (started) counter.startedSinceTaken = true;
  if (AppRecordExists()) counter.message.Post(App().mainWindow, kActivityMessage, receive ? 1 : 0, started ? 1 : 0);
}

}  // namespace

int ReceivesInProgress() { return g_receives.calls.load(); }
int SendsInProgress() { return g_sends.calls.load(); }

// The message is taken first: a change after this point posts anew, and one
// before it shows in what is read here.
ActivitySince TakeActivity(bool receive) {
  Counter& counter = Of(receive);
  counter.message.Taken();
  ActivitySince since;
  since.started = counter.startedSinceTaken.exchange(false);
  since.idle = counter.calls.load() == 0;
  return since;
}

ActivityScope::ActivityScope(bool receive) : receive_(receive) {
  if (Of(receive).calls.fetch_add(1) == 0) Signal(receive, true);
}

ActivityScope::~ActivityScope() {
  if (Of(receive_).calls.fetch_sub(1) == 1) Signal(receive_, false);
}
