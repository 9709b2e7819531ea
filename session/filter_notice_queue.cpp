#include "session/filter_notice_queue.h"

bool FilterNoticeQueue::MarkWaiting() {
  if (woken_) return false;
  woken_ = true;
  return true;
}

void FilterNoticeQueue::Wake() {
  if (wake_ && wake_()) return;
  std::lock_guard<std::mutex> lock(lock_);
  woken_ = false;
}

void FilterNoticeQueue::IgnoreCount(size_t count) {
  bool wake;
  {
    std::lock_guard<std::mutex> lock(lock_);
    pending_.ignoreCount = count;
    wake = MarkWaiting();
  }
  if (wake) Wake();
}

void FilterNoticeQueue::CountDropped(size_t bytes) {
  droppedLines_.fetch_add(1);
  droppedBytes_.fetch_add(bytes);
}

void FilterNoticeQueue::ManualIgnore(const std::string& name, const std::string& duration) {
  std::lock_guard<std::mutex> lock(lock_);
  lastUser_ = name;
  lastDays_ = duration;
}

void FilterNoticeQueue::IgnoreMacro(const std::string& name) {
  bool wake;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (pending_.macros.size() >= kMaxWaitingIgnoreMacros) return;
    // ManualIgnore told this ignore's duration just before.
    pending_.macros.push_back({name, name == lastUser_ ? lastDays_ : std::string()});
    wake = MarkWaiting();
  }
  if (wake) Wake();
}

FilterNoticeQueue::Pending FilterNoticeQueue::TakePending() {
  std::lock_guard<std::mutex> lock(lock_);
  Pending taken = std::move(pending_);
  pending_ = Pending();
  woken_ = false;
  return taken;
}

std::string FilterNoticeQueue::LastIgnoreDays() const {
  std::lock_guard<std::mutex> lock(lock_);
  return lastDays_;
}

std::string FilterNoticeQueue::LastIgnoredUser() const {
  std::lock_guard<std::mutex> lock(lock_);
  return lastUser_;
}
