#include "tests/support/test_recorder.h"

#include "core/debug_log.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "platform/threads.h"

TestRecorder::TestRecorder() {
  SetSoundEventSink([this](int event) {
    std::lock_guard<std::mutex> lock(lock_);
    sounds_.push_back(event);
  });
  SetDebugSink([this](std::string_view tag, std::string_view text) {
    std::lock_guard<std::mutex> lock(lock_);
    debugLines_.push_back(std::string(tag) + ": " + std::string(text));
  });
  SetStatusSink([this](std::string_view text) {
    std::lock_guard<std::mutex> lock(lock_);
    statusTexts_.emplace_back(text);
    events_.push_back("status: " + std::string(text));
  });
  platform::SetPostSink([this](platform::Window window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(lock_);
    posts_.push_back({window, message, wParam, lParam});
    return postResult_;
  });
  platform::SetSleepHook([this](unsigned ms) {
    std::function<void(unsigned)> action;
    {
      std::lock_guard<std::mutex> lock(lock_);
      sleeps_.push_back(ms);
      events_.push_back("sleep: " + std::to_string(ms));
      action = onSleep_;
    }
    if (action) action(ms);
  });
}

TestRecorder::~TestRecorder() {
  SetSoundEventSink({});
  SetDebugSink({});
  SetStatusSink({});
  platform::SetPostSink({});
  platform::SetSleepHook({});
}

std::vector<int> TestRecorder::Sounds() const {
  std::lock_guard<std::mutex> lock(lock_);
  return sounds_;
}

std::vector<std::string> TestRecorder::DebugLines() const {
  std::lock_guard<std::mutex> lock(lock_);
  return debugLines_;
}

std::vector<std::string> TestRecorder::StatusTexts() const {
  std::lock_guard<std::mutex> lock(lock_);
  return statusTexts_;
}

std::vector<TestRecorder::Post> TestRecorder::Posts() const {
  std::lock_guard<std::mutex> lock(lock_);
  return posts_;
}

std::vector<unsigned> TestRecorder::Sleeps() const {
  std::lock_guard<std::mutex> lock(lock_);
  return sleeps_;
}

std::vector<std::string> TestRecorder::Events() const {
  std::lock_guard<std::mutex> lock(lock_);
  return events_;
}

void TestRecorder::SleepForReal() { platform::SetSleepHook({}); }

void TestRecorder::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  events_.clear();
  sounds_.clear();
  debugLines_.clear();
  statusTexts_.clear();
  posts_.clear();
  sleeps_.clear();
}

void TestRecorder::OnSleep(std::function<void(unsigned)> action) {
  std::lock_guard<std::mutex> lock(lock_);
  onSleep_ = std::move(action);
}

void TestRecorder::SetPostResult(bool result) {
  std::lock_guard<std::mutex> lock(lock_);
  postResult_ = result;
}
