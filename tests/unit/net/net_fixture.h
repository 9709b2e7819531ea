#pragma once
// The program state for network tests: the heap, an application record, a
// settings file, the socket library, a fake chat window and a fake main
// window, and recorders for everything the network layer tells the rest of
// the program (its notices and progress, "PROXY" debug lines, posted messages,
// pauses). No notice may be lost: both windows have the recording receiver.
// Pauses of the retry schedules are recorded, not slept, unless a test asks
// for real sleeping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/debug_log.h"
#include "core/status_line.h"
#include "net/connection_slots.h"
#include "net/net_activity.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_notices.h"
#include "tests/support/tcp_test_server.h"
#include "tests/support/test_recorder.h"

class NetTest : public AppTest {
 protected:
  using Post = TestRecorder::Post;

  void SetUp() override {
    AppTest::SetUp();
    library_ = std::make_unique<SocketLibraryForTest>();
    App().debugFlags = 1 << kDebugProxy;
    App().proxy.timeoutSeconds = 5;
    App().mainWindow = reinterpret_cast<platform::Window>(static_cast<uintptr_t>(0x4D41494E));
    recorder_ = std::make_unique<TestRecorder>();
    notices_.reset(new RecordingNotices{Window(), App().mainWindow.load()});
    notices_->AlsoTellProgress([](const std::string& line) { ShowStatus(line); });
    TakeActivity(true);  // as a new main window does: an earlier test's message was never taken
    TakeActivity(false);
  }

  void TearDown() override {
    EXPECT_EQ(notices_->Lost(), 0u) << "a notice found no receiver";
    notices_.reset();
    recorder_.reset();
    library_.reset();
    AppTest::TearDown();
  }

  platform::Window Window() const { return display_.Window(); }
  // The notices recorded (RecordingNotices' form), in order; Take also forgets them.
  std::vector<std::string> Notices() const { return notices_->Notices(); }
  std::vector<std::string> TakeNotices() { return notices_->Take(); }
  // The questions asked (answered NO).
  std::vector<std::string> Questions() const { return notices_->Questions(); }

  // Progress and pauses, in the order they happened ("status: <progress>", "sleep: N").
  std::vector<std::string> Events() const { return recorder_->Events(); }
  std::vector<std::string> StatusTexts() const { return notices_->Progress(); }
  std::vector<unsigned> Sleeps() const { return recorder_->Sleeps(); }
  // Debug lines as "TAG: text".
  std::vector<std::string> DebugLines() const { return recorder_->DebugLines(); }
  std::vector<Post> Posts() const { return recorder_->Posts(); }
  // Runs on every recorded pause (after it is recorded).
  void OnSleep(std::function<void(unsigned)> fn) { recorder_->OnSleep(std::move(fn)); }
  // Pauses really sleep again.
  void SleepForReal() { recorder_->SleepForReal(); }

  MemoryDisplay display_;

 private:
  std::unique_ptr<SocketLibraryForTest> library_;
  std::unique_ptr<TestRecorder> recorder_;
  std::unique_ptr<RecordingNotices> notices_;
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
