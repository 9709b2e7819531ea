#pragma once
// The program state for network tests: the heap, an application record, a
// settings file, the socket library, a memory display attached to a fake chat
// window, and recorders for everything the network layer tells the rest of the
// program (status texts, "PROXY" debug lines, posted messages, sound events,
// pauses). Pauses of the retry schedules are recorded, not slept, unless a
// test asks for real sleeping.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "net/connection_slots.h"
#include "platform/threads.h"
#include "platform/post.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/tcp_test_server.h"

class NetTest : public AppTest {
 protected:
  struct Post {
    platform::Window window;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
  };

  void SetUp() override {
    AppTest::SetUp();
    library_ = std::make_unique<SocketLibraryForTest>();
    App().debugFlags = 1 << kDebugProxy;
    App().proxy.timeoutSeconds = 5;
    App().mainWindow = reinterpret_cast<platform::Window>(static_cast<uintptr_t>(0x4D41494E));
    SetStatusSink([this](std::string_view text) { Record("status: " + std::string(text)); });
    SetDebugSink([this](std::string_view tag, std::string_view text) {
      std::lock_guard<std::mutex> lock(lock_);
      debug_.push_back(std::string(tag) + ": " + std::string(text));
    });
    SetSoundEventSink([this](int event) {
      std::lock_guard<std::mutex> lock(lock_);
      sounds_.push_back(event);
    });
    platform::SetPostSink([this](platform::Window w, unsigned m, uintptr_t wp, intptr_t lp) {
      std::lock_guard<std::mutex> lock(lock_);
      posts_.push_back({w, m, wp, lp});
      return true;
    });
    platform::SetSleepHook([this](unsigned ms) {
      Record("sleep: " + std::to_string(ms));
      if (onSleep_) onSleep_(ms);
    });
  }

  void TearDown() override {
    platform::SetSleepHook(nullptr);
    platform::SetPostSink(nullptr);
    SetSoundEventSink(nullptr);
    SetDebugSink(nullptr);
    SetStatusSink(nullptr);
    library_.reset();
    AppTest::TearDown();
  }

  platform::Window Window() const { return display_.Window(); }
  std::vector<std::string> Lines() const { return display_.Lines(); }
  std::string Text() const { return display_.Text(); }

  // Status texts and pauses, in the order they happened ("status: ...", "sleep: N").
  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(lock_);
    return events_;
  }
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const std::string& e : Events())
      if (e.rfind("status: ", 0) == 0) texts.push_back(e.substr(8));
    return texts;
  }
  std::vector<unsigned> Sleeps() const {
    std::vector<unsigned> sleeps;
    for (const std::string& e : Events())
      if (e.rfind("sleep: ", 0) == 0) sleeps.push_back(static_cast<unsigned>(std::stoul(e.substr(7))));
    return sleeps;
  }
  std::vector<std::string> DebugLines() const {
    std::lock_guard<std::mutex> lock(lock_);
    return debug_;
  }
  std::vector<Post> Posts() const {
    std::lock_guard<std::mutex> lock(lock_);
    return posts_;
  }
  std::vector<int> Sounds() const {
    std::lock_guard<std::mutex> lock(lock_);
    return sounds_;
  }
  // Runs on every recorded pause (after it is recorded).
  void OnSleep(std::function<void(unsigned)> fn) { onSleep_ = std::move(fn); }
  // Pauses really sleep again.
  void SleepForReal() { platform::SetSleepHook(nullptr); }

  MemoryDisplay display_;

 private:
  void Record(std::string event) {
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back(std::move(event));
  }

  std::unique_ptr<SocketLibraryForTest> library_;
  mutable std::mutex lock_;
  std::vector<std::string> events_;
  std::vector<std::string> debug_;
  std::vector<Post> posts_;
  std::vector<int> sounds_;
  std::function<void(unsigned)> onSleep_;
};

// NetTest whose window carries a connection slot record, so that it can hold
// a connection.
class WindowConnectionTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    AttachConnectionSlots(Window());
  }
  void TearDown() override {
    DetachConnectionSlots(Window());
    NetTest::TearDown();
  }
  // A client socket connected to `server`.
  static platform::Socket ConnectTo(const TestTcpServer& server) {
    platform::Socket s = platform::OpenTcpSocket();
    EXPECT_TRUE(platform::ConnectSocket(s, LoopbackAddress(), server.Port()));
    return s;
  }
};

// Contains-matcher helper for debug lines.
inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}
