/*
 * Installs one receiver for each outlet the program reports through (sounds, debug lines, status
 * texts, posts and sleeps). Each receiver appends to a shared Records under its lock. The
 * accessors return copies taken under that lock. Status texts and sleeps are also written to one
 * events list, which keeps their order relative to each other.
 */
#include "tests/support/test_recorder.h"

#include "core/debug_log.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "platform/threads.h"

TestRecorder::TestRecorder() {
  // Each receiver holds the records, not the recorder.
  SetSoundEventSink([r = records_](int event) {
    std::lock_guard<std::mutex> lock(r->lock);
    r->sounds.push_back(event);
  });
  SetDebugSink([r = records_](std::string_view tag, std::string_view text) {
    std::lock_guard<std::mutex> lock(r->lock);
    r->debugLines.push_back(std::string(tag) + ": " + std::string(text));
  });
  SetStatusSink([r = records_](std::string_view text) {
    std::lock_guard<std::mutex> lock(r->lock);
    r->statusTexts.emplace_back(text);
    // Also added to events, which puts status texts and sleeps into one ordered timeline.
    r->events.push_back("status: " + std::string(text));
  });
  platform::SetPostSink([r = records_](platform::Window window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> lock(r->lock);
    r->posts.push_back({window, message, wParam, lParam});
    // Read under the same lock as the post is recorded, so SetPostResult takes effect for the next
    // post.
    return r->postResult;
  });
  platform::SetSleepHook([r = records_](unsigned ms) {
    std::function<void(unsigned)> action;
    {
      std::lock_guard<std::mutex> lock(r->lock);
      r->sleeps.push_back(ms);
      r->events.push_back("sleep: " + std::to_string(ms));
      // The action is copied under the lock and run after the lock is released. This lets it call
      // back into the recorder (Clear, OnSleep, the accessors) without deadlocking.
      action = r->onSleep;
    }
    if (action) action(ms);
  });
}

TestRecorder::~TestRecorder() {
  // An empty function removes each receiver, so the next test starts with none installed.
  SetSoundEventSink({});
  SetDebugSink({});
  SetStatusSink({});
  platform::SetPostSink({});
  platform::SetSleepHook({});
}

std::vector<int> TestRecorder::Sounds() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->sounds;
}

std::vector<std::string> TestRecorder::DebugLines() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->debugLines;
}

std::vector<std::string> TestRecorder::StatusTexts() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->statusTexts;
}

std::vector<TestRecorder::Post> TestRecorder::Posts() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->posts;
}

std::vector<unsigned> TestRecorder::Sleeps() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->sleeps;
}

std::vector<std::string> TestRecorder::Events() const {
  std::lock_guard<std::mutex> lock(records_->lock);
  return records_->events;
}

// Only the sleep hook is removed. The onSleep action never runs again, while the other receivers
// stay installed.
void TestRecorder::SleepForReal() { platform::SetSleepHook({}); }

// The onSleep action and the post result are kept. Only the recorded lists are emptied.
void TestRecorder::Clear() {
  std::lock_guard<std::mutex> lock(records_->lock);
  records_->events.clear();
  records_->sounds.clear();
  records_->debugLines.clear();
  records_->statusTexts.clear();
  records_->posts.clear();
  records_->sleeps.clear();
}

void TestRecorder::OnSleep(std::function<void(unsigned)> action) {
  std::lock_guard<std::mutex> lock(records_->lock);
  records_->onSleep = std::move(action);
}

void TestRecorder::SetPostResult(bool result) {
  std::lock_guard<std::mutex> lock(records_->lock);
  records_->postResult = result;
}
