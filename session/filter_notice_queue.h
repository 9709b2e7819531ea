#pragma once
// The filters' notices that the user-interface thread acts on: the ignore
// count for the "Ignore (%d)" caption, the dropped-line statistics (the
// filtered-lines meter), the last manual ignore for "%IDAY%" and "%IUSR%",
// and the "ignore" event macros waiting to be sent. Any thread may notify:
// each notice is stored under the lock, and when something new waits the
// `wake` function is called (with the lock released) to ask the
// user-interface thread to call TakePending. Wakes are coalesced: one is
// asked for until TakePending has run, or until a wake that answers false
// (its post failed), so that the next notice asks again.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/post.h"
#include "session/chat_filters.h"

// At most this many "ignore" macros wait at once; later ones are dropped.
inline constexpr size_t kMaxWaitingIgnoreMacros = 16;

class FilterNoticeQueue : public FilterNotices {
 public:
  explicit FilterNoticeQueue(std::function<bool()> wake) : wake_(std::move(wake)) {}

  void IgnoreCount(size_t count) override;
  void CountDropped(size_t bytes) override;
  void ManualIgnore(const std::string& name, const std::string& duration) override;
  void IgnoreMacro(const std::string& name) override;

  // An "ignore" macro to send: the user and the duration text of that
  // ignore (what "%IUSR%" and "%IDAY%" stand for while it is expanded).
  struct IgnoreMacroRequest {
    std::string name;
    std::string duration;
    bool operator==(const IgnoreMacroRequest&) const = default;
  };
  // What waits for the user-interface thread, taken away.
  struct Pending {
    std::optional<size_t> ignoreCount;  // the latest count, when it was told
    std::vector<IgnoreMacroRequest> macros;  // oldest first
  };
  Pending TakePending();

  // The lines dropped so far and their bytes.
  uint64_t DroppedLines() const { return droppedLines_.load(); }
  uint64_t DroppedBytes() const { return droppedBytes_.load(); }
  // The last manual ignore's duration text ("3 days.") and name; empty before one.
  std::string LastIgnoreDays() const;
  std::string LastIgnoredUser() const;

 private:
  // Asks for a wake unless one waits (no lock held).
  void Wake() {
    woken_.Ask([this] { return wake_ && wake_(); });
  }

  std::function<bool()> wake_;
  platform::OneWaitingMessage woken_;
  std::atomic<uint64_t> droppedLines_{0};
  std::atomic<uint64_t> droppedBytes_{0};
  mutable std::mutex lock_;  // the fields below
  Pending pending_;
  std::string lastDays_;
  std::string lastUser_;
};
