// Status texts come from any thread while their receivers come and go: the
// receiver a thread is still running when it is replaced must not reach the
// state of its former owner.
#include "core/status_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/test_recorder.h"

namespace {

// A thread that shows status texts until it is stopped.
class StatusFlood {
 public:
  StatusFlood()
      : thread_([this] {
          while (!stop_.load()) ShowStatus("Loading a long list of names from a slow server");
        }) {}
  ~StatusFlood() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

constexpr unsigned kTickerMessage = 0x0464;
platform::Window WindowNumber(uintptr_t n) { return reinterpret_cast<platform::Window>(n); }

TEST(StatusTicker, TellsItsWindowOnceUntilTheWindowReadsAndNothingOnceClosed) {
  TestRecorder recorder;
  auto ticker = std::make_shared<StatusTicker>(WindowNumber(0x1234), kTickerMessage);
  SetStatusTicker(ticker);
  ShowStatus("Finding Host chat.example");
  ShowStatus("Connected");
  ASSERT_EQ(recorder.Posts().size(), 1u) << "one message waits for both texts";
  EXPECT_EQ(recorder.Posts()[0].window, WindowNumber(0x1234));
  EXPECT_EQ(recorder.Posts()[0].message, kTickerMessage);
  EXPECT_EQ(ticker->Text(), "Connected");
  EXPECT_TRUE(recorder.StatusTexts().empty()) << "the ticker took the texts";

  ShowStatus("*ping*");
  EXPECT_EQ(recorder.Posts().size(), 2u) << "read, so the next text is posted";
  EXPECT_EQ(ticker->Text(), "*ping*");

  recorder.SetPostResult(false);
  ShowStatus("Socket closed");
  recorder.SetPostResult(true);
  ShowStatus("Finding Host chat.example");
  EXPECT_EQ(recorder.Posts().size(), 4u) << "a post that failed leaves nothing waiting";

  ticker->Text();
  ticker->Close();
  ShowStatus("Socket closed");
  EXPECT_EQ(ticker->Text(), "Socket closed");
  EXPECT_EQ(recorder.Posts().size(), 4u) << "a closed ticker posts nothing";
  SetStatusSink({});
}

// The window's teardown: the sink is replaced, the ticker closed and the
// window's hold on it dropped while a thread is still inside the sink.
TEST(StatusTicker, WindowsComeAndGoWhileAThreadShowsTexts) {
  TestRecorder recorder;
  StatusFlood flood;
  for (uintptr_t round = 1; round <= 2000; ++round) {
    auto ticker = std::make_shared<StatusTicker>(WindowNumber(round), kTickerMessage);
    SetStatusTicker(ticker);
    while (ticker->Text().empty()) std::this_thread::yield();
    SetStatusSink({});
    ticker->Close();
  }
  SetStatusSink({});
}

TEST(StatusLine, RecordersComeAndGoWhileAThreadShowsTexts) {
  StatusFlood flood;
  for (int round = 0; round < 2000; ++round) {
    auto recorder = std::make_unique<TestRecorder>();
    while (recorder->StatusTexts().empty()) std::this_thread::yield();
    recorder.reset();
  }
}

}  // namespace
