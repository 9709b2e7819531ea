/*
 * Stores the filter notices under lock_ for the user-interface thread, while the dropped-line
 * counters sit in atomics outside the lock. Notices that TakePending hands over call Wake after
 * the lock is released. ManualIgnore only records its state and asks for no wake.
 */
#include "session/filter_notice_queue.h"

void FilterNoticeQueue::IgnoreCount(size_t count) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    pending_.ignoreCount = count;
  }
  Wake();
}

void FilterNoticeQueue::CountDropped(size_t bytes) {
  // The two adds are separate, so a reader may see a line count and a byte count from different
  // moments.
  droppedLines_.fetch_add(1);
  droppedBytes_.fetch_add(bytes);
}

void FilterNoticeQueue::ManualIgnore(const std::string& name, const std::string& duration) {
  std::lock_guard<std::mutex> lock(lock_);
  lastUser_ = name;
  lastDays_ = duration;
}

void FilterNoticeQueue::IgnoreMacro(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // When 16 macros are already waiting, a new one is dropped and no wake is asked for.
    if (pending_.macros.size() >= kMaxWaitingIgnoreMacros) return;
    // ManualIgnore told this ignore's duration just before.
    pending_.macros.push_back({name, name == lastUser_ ? lastDays_ : std::string()});
  }
  Wake();
}

FilterNoticeQueue::Pending FilterNoticeQueue::TakePending() {
  // Taken runs before the swap, so a notice stored after it asks for a fresh wake rather than
  // waiting unseen.
  woken_.Taken();
  std::lock_guard<std::mutex> lock(lock_);
  Pending taken = std::move(pending_);
  pending_ = Pending();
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
