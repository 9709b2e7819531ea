/*
 * Runs a group ignore reload on a worker and lets one window follow it. Start builds the shared
 * object, attaches the watcher, and then gives the worker its own shared_ptr on the heap, so the
 * object lives while either side holds it. Work runs the filters' reload, queueing each status
 * through Tell and marking the end through End. Both post the watcher's message under lock_, and
 * the window answers with Take, which drains the queue.
 */
#include "session/group_ignore_reload.h"

#include <new>
#include <utility>

#include "net/workers.h"
#include "session/chat_filters.h"

std::shared_ptr<GroupIgnoreReload> GroupIgnoreReload::Start(Request request, platform::Window watcher,
                                                            unsigned message) {
  std::shared_ptr<GroupIgnoreReload> reload(new GroupIgnoreReload(std::move(request), message));
  // The watcher is set before the worker exists, so no status can arrive before it.
  reload->Watch(watcher);
  // The worker's own share, handed over through the start argument.
  auto* share = new (std::nothrow) std::shared_ptr<GroupIgnoreReload>(reload);
  // An allocation failure returns null instead of throwing, and reload is freed as this function
  // returns.
  if (!share) return nullptr;
  if (!StartWorker(Work, share)) {
    // The worker never took its share, so it is freed here.
    delete share;
    return nullptr;
  }
  return reload;
}

GroupIgnoreReload::GroupIgnoreReload(Request request, unsigned message)
    : request_(std::move(request)), message_(message) {}

void GroupIgnoreReload::Work(void* argument) {
  auto* share = static_cast<std::shared_ptr<GroupIgnoreReload>*>(argument);
  // self keeps the object alive until Work returns, even after the window has dropped its pointer.
  std::shared_ptr<GroupIgnoreReload> self = std::move(*share);
  delete share;
  const Request& request = self->request_;
  request.filters->ReloadGroupIgnores(request.reportWindow, request.sources, request.days,
                                      [&self](const std::string& status) { self->Tell(status); });
  self->End();
}

void GroupIgnoreReload::Watch(platform::Window watcher) {
  std::lock_guard<std::mutex> lock(lock_);
  watcher_ = watcher;
  // A new watcher starts with no message waiting, so the backlog below can be posted.
  posted_.Taken();
  if (ended_ || !statuses_.empty()) NotifyLocked();
}

GroupIgnoreReload::Progress GroupIgnoreReload::Take() {
  std::lock_guard<std::mutex> lock(lock_);
  posted_.Taken();
  Progress progress;
  progress.statuses = std::move(statuses_);
  // A moved-from vector is valid but unspecified, so it is emptied explicitly.
  statuses_.clear();
  progress.ended = ended_;
  return progress;
}

bool GroupIgnoreReload::Running() const {
  std::lock_guard<std::mutex> lock(lock_);
  return !ended_;
}

std::string GroupIgnoreReload::LastStatus() const {
  std::lock_guard<std::mutex> lock(lock_);
  return last_;
}

void GroupIgnoreReload::Tell(const std::string& status) {
  std::lock_guard<std::mutex> lock(lock_);
  statuses_.push_back(status);
  last_ = status;
  NotifyLocked();
}

void GroupIgnoreReload::End() {
  std::lock_guard<std::mutex> lock(lock_);
  ended_ = true;
  NotifyLocked();
}

void GroupIgnoreReload::NotifyLocked() {
  // Without a watcher nothing is posted, but statuses still queue for a later Watch or Take.
  if (watcher_) posted_.Post(watcher_, message_);
}
