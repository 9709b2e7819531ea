#pragma once
// Recording receivers of the lists' notices and change reports, and a test
// clock, for the user-list and buddy-list tests.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "session/list_observers.h"

class RecordedNotices : public ListNotices {
 public:
  void SystemLine(std::string_view text) override {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.emplace_back(text);
  }
  void Marquee(std::string_view text) override {
    std::lock_guard<std::mutex> guard(lock_);
    marquee_.emplace_back(text);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
  }
  std::vector<std::string> MarqueeTexts() const {
    std::lock_guard<std::mutex> guard(lock_);
    return marquee_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<std::string> marquee_;
};

class CountingView : public ListView {
 public:
  void ListChanged() override { ++changes; }
  std::atomic<int> changes{0};
};

// Sets the program's clock for the life of the object.
class ClockAt {
 public:
  explicit ClockAt(uint32_t tick) { Set(tick); }
  ~ClockAt() { platform::SetTestClock(nullptr); }
  void Set(uint32_t tick) {
    clock_.tickMs = tick;
    platform::SetTestClock(&clock_);
  }

 private:
  platform::TestClock clock_;
};
